/*
 * Finds the window of a started program over XCB and works out when all of it has been drawn.
 * Events taken with next are meant for watch, which asks for damage reports on each new top-level
 * window, picks the mapped one that carries the program's process id, and then adds its damage to
 * a Coverage, a bitmap of one bit a pixel. The constructor subscribes to the root window, so a
 * program spawned afterwards cannot create its window unseen.
 */
#include "bench/x_display.h"

#include <xcb/damage.h>

#include <poll.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

extern char **environ;

namespace bench {

// Does not return, so callers go on without handling the failed case.
void fail(const std::string &why)
{
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
    std::exit(2);
}

xcb_atom_t atom(xcb_connection_t *x, const char *name)
{
    auto found = reply(xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr));
    return found ? found->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Rows are rounded up to whole 64-bit words: a width of 327 takes (327 + 63) / 64 = 6 words.
Coverage::Coverage(xcb_rectangle_t area)
    : area(area)
    , missing(long{area.width} * area.height)
    , wordsPerRow((area.width + 63u) / 64u)
    , drawn(wordsPerRow * area.height, 0)
{
    if (missing == 0)
        missing = 1; // nothing to wait for yet
}

// Clips the rectangle to the area, then sets its bits row by row, a word at a time. Columns 60 to
// 69, for example, become bits 60 to 63 of word 0 and bits 0 to 5 of word 1.
void Coverage::add(const xcb_rectangle_t &r)
{
    const int left = std::max<int>(r.x, area.x) - area.x;
    const int top = std::max<int>(r.y, area.y) - area.y;
    const int right = std::min(r.x + r.width, area.x + area.width) - area.x;
    const int bottom = std::min(r.y + r.height, area.y + area.height) - area.y;
    // A rectangle left of the area can give right = -10, which still reaches word 0 below, as the
    // division rounds towards zero, and would shift by a negative count.
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y) {
        std::uint64_t *row = drawn.data() + static_cast<std::size_t>(y) * wordsPerRow;
        for (int word = left / 64; word <= (right - 1) / 64; ++word) {
            const int from = std::max(left - word * 64, 0);
            const int to = std::min(right - word * 64, 64);
            // A full word is set apart because shifting a 64-bit value by 64 is undefined.
            const std::uint64_t bits = (to - from == 64 ? ~std::uint64_t{0} : ((std::uint64_t{1} << (to - from)) - 1))
                << from;
            // Only bits not yet set are subtracted, so overlapping rectangles count each pixel
            // once.
            missing -= std::popcount(bits & ~row[word]);
            row[word] |= bits;
        }
    }
}

Display::Display()
    : x(xcb_connect(nullptr, nullptr))
{
    if (xcb_connection_has_error(x))
        fail("cannot open the X display");
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    // DAMAGE wants its version negotiated before other requests; the reply itself is not needed.
    std::free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    damageNotify = damage->first_event + XCB_DAMAGE_NOTIFY;
    rootWindow = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    pidAtom = atom(x, "_NET_WM_PID");
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, rootWindow, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);
}

Display::~Display()
{
    xcb_disconnect(x);
}

bool Display::isDamage(const xcb_generic_event_t &event) const
{
    // The top bit marks events sent by another client and is masked off.
    return (event.response_type & 0x7f) == damageNotify;
}

std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> Display::next(Clock::time_point deadline)
{
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        // Asked before the socket is polled, since XCB may have queued events while it read a
        // reply. A queued event is returned even past the deadline.
        if (xcb_generic_event_t *event = xcb_poll_for_event(x))
            return {event, &std::free};
        if (xcb_connection_has_error(x))
            fail("lost the X connection");
        // Rounded up, so that a remaining 0.3 ms is waited for as 1 ms and not taken as over.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return {nullptr, &std::free};
        poll(&fd, 1, static_cast<int>(std::min<long long>(left, 50)));
    }
}

pid_t Display::spawn(char **argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The program's output must not mix with the lines printed by the probe.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail(std::string("cannot start ") + argv[0] + ": " + std::strerror(error));
    return pid;
}

bool Display::watch(const xcb_generic_event_t &event, pid_t pid, xcb_window_t &window, Coverage &coverage)
{
    const std::uint8_t type = event.response_type & 0x7f;
    if (type == XCB_CREATE_NOTIFY) {
        const auto &created = reinterpret_cast<const xcb_create_notify_event_t &>(event);
        if (created.parent != rootWindow)
            return false;
        // Watched from creation on, so that no drawing can come before the watch.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(x, created.window, XCB_CW_EVENT_MASK, &mask);
        // Raw rectangles are reported for every drawing, so the damage never has to be subtracted
        // to get further reports.
        xcb_damage_create(x, xcb_generate_id(x), created.window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        xcb_flush(x);
        watched.push_back(created.window);
    } else if (type == XCB_MAP_NOTIFY) {
        const auto &mapped = reinterpret_cast<const xcb_map_notify_event_t &>(event);
        // Both the root's mask and the window's own report a mapping; only the window's own copy
        // is taken, and only until a window has been chosen.
        if (window != XCB_WINDOW_NONE || mapped.event != mapped.window
            || std::ranges::find(watched, mapped.window) == watched.end())
            return false;
        auto property = reply(xcb_get_property_reply(
            x, xcb_get_property(x, 0, mapped.window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        if (!property || xcb_get_property_value_length(property.get()) != 4
            || static_cast<pid_t>(*static_cast<const std::uint32_t *>(xcb_get_property_value(property.get()))) != pid)
            return false;
        auto geometry = reply(xcb_get_geometry_reply(x, xcb_get_geometry(x, mapped.window), nullptr));
        if (!geometry)
            return false;
        window = mapped.window;
        coverage = Coverage({0, 0, geometry->width, geometry->height});
    } else if (isDamage(event)) {
        const auto &damage = reinterpret_cast<const xcb_damage_notify_event_t &>(event);
        // Also drops damage that comes before a window is chosen.
        if (damage.drawable != window)
            return false;
        coverage.add(damage.area);
        return coverage.complete();
    }
    return false;
}

} // namespace bench

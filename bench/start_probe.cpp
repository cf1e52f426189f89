// Starts a program on the X display and measures it from outside, with no
// hook in the program: the time until its top-level window is mapped and
// wholly painted (seen through the DAMAGE extension), its resident and
// proportional memory two seconds after the start and, when IDLE_SECONDS is
// more than 0, its CPU time over the idle seconds that follow. Prints one line:
//   start_ms rss_kib pss_kib [cpu_percent]

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Prints the reason to stderr and exits with status 2, so that stdout carries nothing but the
// result line.
[[noreturn]] void fail(const std::string &why)
{
    std::fprintf(stderr, "start_probe: %s\n", why.c_str());
    std::exit(2);
}

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Takes ownership of a reply that xcb allocated with malloc. It is null when the request failed,
// so callers test it before use.
template <class T>
Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

// Waits for a round trip to the server. The 0 has the atom created if it does not exist yet, so
// NONE comes back only when the request fails.
xcb_atom_t atom(xcb_connection_t *x, const char *name)
{
    auto found = reply(xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr));
    return found ? found->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads the process id stored on a window, or gives 0 when the property is missing or not four
// bytes long. No started program has the id 0, so such a window matches none.
pid_t windowPid(xcb_connection_t *x, xcb_window_t window, xcb_atom_t pidAtom)
{
    auto property =
        reply(xcb_get_property_reply(x, xcb_get_property(x, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!property || xcb_get_property_value_length(property.get()) != 4)
        return 0;
    return static_cast<pid_t>(*static_cast<const std::uint32_t *>(xcb_get_property_value(property.get())));
}

// Which pixels of the window have been drawn since it was mapped.
class Coverage {
public:
    void reset(int w, int h)
    {
        width = w;
        height = h;
        drawn.assign(static_cast<std::size_t>(w * h), false);
        missing = w * h;
    }

    // Rectangles may overlap or reach past the window: pixels outside it or already drawn are
    // skipped, so missing drops once per pixel. On a 4 by 2 window, a first rectangle at x 3, y 0,
    // of width 3 and height 1 lowers missing from 8 to 7.
    void add(const xcb_rectangle_t &r)
    {
        for (int y = r.y; y < r.y + r.height && y < height; ++y)
            for (int x = r.x; x < r.x + r.width && x < width; ++x) {
                if (x < 0 || y < 0 || drawn[static_cast<std::size_t>(y * width + x)])
                    continue;
                drawn[static_cast<std::size_t>(y * width + x)] = true;
                --missing;
            }
    }

    // The width test keeps this false until reset has given a size.
    bool complete() const { return width > 0 && missing == 0; }

private:
    int width = 0;
    int height = 0;
    int missing = 1;
    std::vector<bool> drawn;
};

// Starts the program with its stdout sent to /dev/null, so that nothing it prints mixes with the
// probe's own line. The program must be given as a path, since posix_spawn does not search PATH.
pid_t spawn(char **argv)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The error number is the return value, not errno. Passing environ gives the program this
    // process's environment, DISPLAY included.
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        fail(std::string("cannot start ") + argv[0] + ": " + std::strerror(error));
    return pid;
}

// Waits for the program's window to be mapped and then drawn all over.
Clock::duration timeToPainted(xcb_connection_t *x, pid_t pid, Clock::time_point start, std::uint8_t damageEvent)
{
    const xcb_atom_t pidAtom = atom(x, "_NET_WM_PID");
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    std::set<xcb_window_t> watched;
    // Becomes the first mapped window that belongs to pid, and does not change after that.
    xcb_window_t target = XCB_WINDOW_NONE;
    Coverage coverage;
    // Counted from the start of the program, not from this call.
    const Clock::time_point deadline = start + std::chrono::seconds(20);

    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    while (Clock::now() < deadline) {
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event(xcb_poll_for_event(x), &std::free);
        if (!event) {
            if (xcb_connection_has_error(x))
                fail("lost the X connection");
            // Sleeps until the server sends something, but at most 50 ms, so that the deadline is
            // still checked when no event comes.
            poll(&fd, 1, 50);
            continue;
        }
        // The top bit marks events that a client sent with SendEvent; it is cleared so that the
        // type compares equal to the plain event code.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            const auto *created = reinterpret_cast<const xcb_create_notify_event_t *>(event.get());
            if (created->parent != root)
                continue;
            // Watched from creation on, so that no drawing can come before the watch.
            const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_change_window_attributes(x, created->window, XCB_CW_EVENT_MASK, &mask);
            // At the raw level each drawing is reported with its own rectangle, and the damage
            // need not be subtracted between events.
            xcb_damage_create(x, xcb_generate_id(x), created->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(x);
            watched.insert(created->window);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto *mapped = reinterpret_cast<const xcb_map_notify_event_t *>(event.get());
            // A map is reported both through the root's selection and through the window's own;
            // only the second has event equal to window. The process id is asked for last, since
            // it costs a round trip.
            if (target != XCB_WINDOW_NONE || mapped->event != mapped->window || !watched.contains(mapped->window)
                || windowPid(x, mapped->window, pidAtom) != pid)
                continue;
            auto geometry = reply(xcb_get_geometry_reply(x, xcb_get_geometry(x, mapped->window), nullptr));
            if (!geometry)
                continue;
            // Damage that arrives during the round trips above stays queued behind this event, so
            // it is still counted once the target is set.
            target = mapped->window;
            coverage.reset(geometry->width, geometry->height);
        } else if (type == damageEvent) {
            const auto *damage = reinterpret_cast<const xcb_damage_notify_event_t *>(event.get());
            if (damage->drawable != target)
                continue;
            coverage.add(damage->area);
            if (coverage.complete())
                return Clock::now() - start;
        }
    }
    fail("no window of the program was mapped and painted within 20 seconds");
}

// Reads a field such as Rss, in KiB: stol skips the padding and stops at the unit, so "Rss:
// 5120 kB" gives 5120. The colon in the match keeps Pss from matching a longer name such as
// Pss_Anon.
long smapsField(pid_t pid, const std::string &field)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line))
        if (line.starts_with(field + ":"))
            return std::stol(line.substr(field.size() + 1));
    fail("no " + field + " in smaps_rollup of " + std::to_string(pid));
}

// The time all the program's threads have run, in nanoseconds, as the
// scheduler counts it (finer than the clock ticks of /proc/PID/stat).
long long cpuNanoseconds(pid_t pid)
{
    long long total = 0;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream schedstat(task.path() / "schedstat");
        long long onCpu = 0;
        // The first number in schedstat is the time on the CPU. A thread that ends between the
        // listing and the read gives none and is left out.
        if (schedstat >> onCpu)
            total += onCpu;
    }
    return total;
}

// With WNOHANG, waitpid gives 0 while the child still runs; any other result means that it has
// ended or cannot be waited for.
void requireAlive(pid_t pid)
{
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) != 0)
        fail("the program ended while being measured");
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
        fail("usage: start_probe IDLE_SECONDS PROGRAM [ARGUMENT...]");
    const int idleSeconds = std::atoi(argv[1]);
    if (idleSeconds < 0)
        fail("IDLE_SECONDS must be 0 or more");

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    // xcb_connect returns a connection object even when it fails, so the error is asked of that
    // object.
    if (xcb_connection_has_error(x))
        fail("cannot open the X display");
    const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
    if (!damage || !damage->present)
        fail("the X server has no DAMAGE extension");
    // DAMAGE wants the version agreed before its other requests are used; the reply's content is
    // not needed.
    free(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    // Asks to hear of windows created under the root. It is flushed before the program is started,
    // so that the creation of its window is reported.
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    const Clock::time_point start = Clock::now();
    // argv + 2 begins at the program's path and keeps the closing null that posix_spawn needs.
    const pid_t pid = spawn(argv + 2);
    // The server assigns an extension's event codes when it runs, so the code is worked out from
    // first_event.
    const Clock::duration painted = timeToPainted(x, pid, start, damage->first_event + XCB_DAMAGE_NOTIFY);

    std::this_thread::sleep_until(start + std::chrono::seconds(2));
    requireAlive(pid);
    const long rss = smapsField(pid, "Rss");
    const long pss = smapsField(pid, "Pss");
    // Subtracted from the later reading, so that the work of starting up does not count as idle
    // time.
    const long long cpuBefore = cpuNanoseconds(pid);
    std::this_thread::sleep_until(start + std::chrono::seconds(2 + idleSeconds));
    requireAlive(pid);
    const long long idleCpu = cpuNanoseconds(pid) - cpuBefore;

    kill(pid, SIGTERM);
    // Waits until the program has really ended, so that it no longer runs when the result is
    // printed.
    waitpid(pid, nullptr, 0);
    xcb_disconnect(x);

    const double startMs = std::chrono::duration<double, std::milli>(painted).count();
    std::printf("%.2f %ld %ld", startMs, rss, pss);
    // A percentage of one core: 20,000,000 ns over 10 seconds is 100 * 0.02 / 10 = 0.2. Threads
    // running side by side can take it past 100.
    if (idleSeconds > 0)
        std::printf(" %.4f", 100.0 * static_cast<double>(idleCpu) / 1e9 / static_cast<double>(idleSeconds));
    std::printf("\n");
    return 0;
}

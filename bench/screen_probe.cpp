// Times the screens of a window as a user meets them, from outside the
// program: from an input event sent through the X server (XTEST) to the
// server's damage report that completes the screen's area (DAMAGE). The
// program is filled as a user fills it, a click into each box and a paste
// from a clipboard this probe holds, then judged and brought back in rounds:
// untouched, after the pointer crossed the boxes, after a click into the last
// box and after a key typed there. The floor, started with --judge, changes
// its label on each click instead. Prints one line a timed screen:
//   name milliseconds
// Usage: screen_probe program|floor LENGTH ROUNDS COMMAND [ARGUMENT...]
// LENGTH is each choice's length in characters, 0 for the bare words.

#include "bench/choices.h"
#include "bench/x_display.h"

#include <xcb/damage.h>
#include <xcb/xtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

using bench::Clock;
using bench::fail;
using namespace std::chrono_literals;

struct Place {
    int x, y, width, height;
    xcb_point_t centre() const
    {
        return {static_cast<std::int16_t>(x + width / 2), static_cast<std::int16_t>(y + height / 2)};
    }
};

// The program's controls at a scale of 1, in pixels of its client area.
constexpr Place topicBox{77, 19, 191, 18};
constexpr Place mascot{27, 267, 32, 32};
constexpr Place backButton{240, 283, 73, 21};
constexpr xcb_rectangle_t resultPanel{0, 0, 327, 313};
constexpr Place choiceBox(int index)
{
    return {40, 68 + 20 * index, 113, 18};
}
// On the input panel, away from every control.
constexpr xcb_point_t aside{310, 8};
// The floor's label, and a place on its window beside it.
constexpr xcb_rectangle_t floorLabel{40, 56, 242, 73};
constexpr Place floorSpot{150, 200, 10, 10};

constexpr xcb_keysym_t controlKey = 0xffe3;
constexpr xcb_keysym_t letterV = 0x76;
constexpr xcb_keysym_t letterX = 0x78;

double milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// One run of the window under test, driven as a user drives it.
class Session {
public:
    Session(bench::Display &display, char **command)
        : display(display)
        , x(display.connection())
        , pid(display.spawn(command))
    {
        // Pastes of 300 kB go out as one property, past the core request size.
        xcb_get_maximum_request_length(x);
        clipboard = bench::atom(x, "CLIPBOARD");
        targets = bench::atom(x, "TARGETS");
        utf8 = bench::atom(x, "UTF8_STRING");
        owner = xcb_generate_id(x);
        xcb_create_window(x, XCB_COPY_FROM_PARENT, owner, display.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        window = display.awaitPainted(pid, [this](const xcb_generic_event_t &event) { handle(event); }).window;
        auto origin = bench::reply(
            xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, display.root(), 0, 0), nullptr));
        if (!origin)
            fail("cannot place the window on the screen");
        left = origin->dst_x;
        top = origin->dst_y;
    }

    ~Session()
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        xcb_destroy_window(x, owner);
        xcb_flush(x);
    }

    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    // Handles events until the window has drawn nothing for that long: what
    // an input asked for is on the screen, as before a user's next input.
    void settle(std::chrono::milliseconds quiet = 100ms)
    {
        const Clock::time_point limit = Clock::now() + 10s;
        Clock::time_point last = Clock::now();
        while (auto event = display.next(last + quiet)) {
            if (isOurDamage(*event))
                last = Clock::now();
            else
                handle(*event);
            if (Clock::now() > limit)
                fail("the window never stopped drawing");
        }
    }

    void moveTo(xcb_point_t point)
    {
        fake(XCB_MOTION_NOTIFY, 0, point);
        xcb_flush(x);
        settle(20ms);
    }

    void click(const Place &place)
    {
        press(place);
        fake(XCB_BUTTON_RELEASE, 1, place.centre());
        xcb_flush(x);
        settle();
    }

    // The time from the button's release on the place, where a click counts,
    // until the area has been drawn all over.
    double timedClick(const Place &place, xcb_rectangle_t area)
    {
        press(place);
        fake(XCB_BUTTON_RELEASE, 1, place.centre());
        const double taken = timed(area);
        settle();
        return taken;
    }

    void type(xcb_keysym_t key, bool withControl = false)
    {
        if (withControl)
            fake(XCB_KEY_PRESS, keycode(controlKey), {});
        fake(XCB_KEY_PRESS, keycode(key), {});
        fake(XCB_KEY_RELEASE, keycode(key), {});
        if (withControl)
            fake(XCB_KEY_RELEASE, keycode(controlKey), {});
        xcb_flush(x);
        settle(150ms);
    }

    // What a paste gives from now on.
    void offer(std::string text)
    {
        pasted = std::move(text);
        xcb_set_selection_owner(x, owner, clipboard, XCB_CURRENT_TIME);
        xcb_flush(x);
    }

private:
    void press(const Place &place)
    {
        moveTo(place.centre());
        fake(XCB_BUTTON_PRESS, 1, place.centre());
        xcb_flush(x);
        settle(50ms);
    }

    // Sends what is queued and waits for the area to be drawn all over.
    double timed(xcb_rectangle_t area)
    {
        bench::Coverage coverage(area);
        const Clock::time_point start = Clock::now();
        xcb_flush(x);
        while (auto event = display.next(start + 5s)) {
            if (!isOurDamage(*event)) {
                handle(*event);
                continue;
            }
            coverage.add(reinterpret_cast<const xcb_damage_notify_event_t &>(*event).area);
            if (coverage.complete())
                return milliseconds(Clock::now() - start);
        }
        fail("the screen was not drawn within 5 seconds");
    }

    bool isOurDamage(const xcb_generic_event_t &event) const
    {
        return display.isDamage(event) && reinterpret_cast<const xcb_damage_notify_event_t &>(event).drawable == window;
    }

    void fake(std::uint8_t type, std::uint8_t detail, xcb_point_t point)
    {
        xcb_test_fake_input(x, type, detail, XCB_CURRENT_TIME, display.root(),
                            static_cast<std::int16_t>(left + point.x), static_cast<std::int16_t>(top + point.y), 0);
    }

    xcb_keycode_t keycode(xcb_keysym_t key)
    {
        const xcb_setup_t *setup = xcb_get_setup(x);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto map = bench::reply(xcb_get_keyboard_mapping_reply(
            x, xcb_get_keyboard_mapping(x, setup->min_keycode, static_cast<std::uint8_t>(count)), nullptr));
        if (!map)
            fail("cannot read the keyboard's map");
        const xcb_keysym_t *keys = xcb_get_keyboard_mapping_keysyms(map.get());
        for (int code = 0; code < count; ++code)
            if (keys[code * map->keysyms_per_keycode] == key)
                return static_cast<xcb_keycode_t>(setup->min_keycode + code);
        fail("no key on the keyboard gives keysym " + std::to_string(key));
    }

    // The clipboard's requests: what it offers, and the text.
    void handle(const xcb_generic_event_t &event)
    {
        if ((event.response_type & 0x7f) != XCB_SELECTION_REQUEST)
            return;
        const auto &request = reinterpret_cast<const xcb_selection_request_event_t &>(event);
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = request.property != XCB_NONE ? request.property : request.target;
        if (request.target == targets) {
            const std::array<xcb_atom_t, 2> offered{targets, utf8};
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, request.requestor, notify.property, XCB_ATOM_ATOM, 32,
                                offered.size(), offered.data());
        } else if (request.target == utf8) {
            xcb_change_property(x, XCB_PROP_MODE_REPLACE, request.requestor, notify.property, utf8, 8,
                                static_cast<std::uint32_t>(pasted.size()), pasted.data());
        } else {
            notify.property = XCB_NONE;
        }
        // An event goes out as 32 bytes.
        std::array<char, 32> sent{};
        std::memcpy(sent.data(), &notify, sizeof notify);
        xcb_send_event(x, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, sent.data());
        xcb_flush(x);
    }

    bench::Display &display;
    xcb_connection_t *x;
    pid_t pid;
    xcb_window_t window = XCB_WINDOW_NONE;
    xcb_window_t owner;
    xcb_atom_t clipboard, targets, utf8;
    std::string pasted;
    int left = 0;
    int top = 0;
};

void print(const char *name, double taken)
{
    std::printf("%s %.3f\n", name, taken);
}

void driveProgram(Session &session, std::size_t length, int rounds)
{
    session.moveTo(aside);
    session.settle(200ms);
    session.offer(std::string(bench::topic));
    session.click(topicBox);
    session.type(letterV, true);
    for (int i = 0; i < 7; ++i) {
        session.offer(bench::choice(static_cast<std::size_t>(i), length));
        session.click(choiceBox(i));
        session.type(letterV, true);
    }
    session.moveTo(aside);
    session.settle(200ms);
    print("first_verdict", session.timedClick(mascot, resultPanel));
    session.timedClick(backButton, resultPanel);

    const Place &last = choiceBox(6);
    const std::array<std::pair<const char *, std::function<void()>>, 4> uses{{
        {"return", [] {}},
        {"return_after_hover",
         [&session] {
             session.moveTo(topicBox.centre());
             for (int i = 0; i < 7; ++i)
                 session.moveTo(choiceBox(i).centre());
         }},
        {"return_after_click", [&session, &last] { session.click(last); }},
        {"return_after_key",
         [&session, &last] {
             session.click(last);
             session.type(letterX);
         }},
    }};
    for (int round = 0; round < rounds; ++round)
        for (const auto &[name, use] : uses) {
            use();
            print("verdict", session.timedClick(mascot, resultPanel));
            print(name, session.timedClick(backButton, resultPanel));
        }
}

void driveFloor(Session &session, int rounds)
{
    session.moveTo(floorSpot.centre());
    session.settle(200ms);
    print("first_verdict", session.timedClick(floorSpot, floorLabel));
    for (int turn = 0; turn < 4 * rounds; ++turn) {
        print("return", session.timedClick(floorSpot, floorLabel));
        print("verdict", session.timedClick(floorSpot, floorLabel));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 5 || (std::strcmp(argv[1], "program") != 0 && std::strcmp(argv[1], "floor") != 0))
        fail("usage: screen_probe program|floor LENGTH ROUNDS COMMAND [ARGUMENT...]");
    const std::size_t length = std::strtoul(argv[2], nullptr, 10);
    const int rounds = std::atoi(argv[3]);
    if (rounds < 1)
        fail("ROUNDS must be 1 or more");
    bench::Display display;
    Session session(display, argv + 4);
    if (std::strcmp(argv[1], "program") == 0)
        driveProgram(session, length, rounds);
    else
        driveFloor(session, rounds);
    return 0;
}

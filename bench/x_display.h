#pragma once

// What the bench's probes share: replies of the X connection, starting a
// program, and watching its window drawn through the DAMAGE extension, from
// outside the program, which carries no hook of its own.

#include <xcb/xcb.h>

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string &why);

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <class T>
Reply<T> reply(T *raw)
{
    return Reply<T>(raw, &std::free);
}

xcb_atom_t atom(xcb_connection_t *x, const char *name);

// Which pixels of an area have been drawn. A report is marked a word of 64
// pixels at a time: the probe's own work after the last report counts in the
// time, and must not grow with the area.
class Coverage {
public:
    explicit Coverage(xcb_rectangle_t area = {0, 0, 0, 0});
    void add(const xcb_rectangle_t &drawn);
    bool complete() const { return missing == 0; }

private:
    xcb_rectangle_t area;
    long missing;
    std::size_t wordsPerRow;
    std::vector<std::uint64_t> drawn;
};

// The display and its DAMAGE extension, with the root watched for new
// windows, each watched for drawing from its creation on.
class Display {
public:
    Display();
    ~Display();
    Display(const Display &) = delete;
    Display &operator=(const Display &) = delete;

    xcb_connection_t *connection() const { return x; }
    xcb_window_t root() const { return rootWindow; }
    bool isDamage(const xcb_generic_event_t &event) const;
    // The next event, or null once the deadline has passed.
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> next(Clock::time_point deadline);
    // Starts the program, its output to /dev/null.
    pid_t spawn(char **argv);
    // Handles events until the program's top-level window is mapped and
    // drawn all over, giving it and when that was; other events go to
    // `other`, as the probe's own requests may come meanwhile.
    struct Painted {
        xcb_window_t window;
        Clock::time_point at;
    };
    template <class Other>
    Painted awaitPainted(pid_t pid, Other &&other);

private:
    // Whether the event made the window wanted; fills `window` and `coverage`.
    bool watch(const xcb_generic_event_t &event, pid_t pid, xcb_window_t &window, Coverage &coverage);

    xcb_connection_t *x;
    xcb_window_t rootWindow;
    xcb_atom_t pidAtom;
    std::uint8_t damageNotify;
    std::vector<xcb_window_t> watched;
};

template <class Other>
Display::Painted Display::awaitPainted(pid_t pid, Other &&other)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(20);
    xcb_window_t window = XCB_WINDOW_NONE;
    Coverage coverage;
    while (auto event = next(deadline)) {
        if (watch(*event, pid, window, coverage))
            return {window, Clock::now()};
        other(*event);
    }
    fail("no window of the program was mapped and painted within 20 seconds");
}

} // namespace bench

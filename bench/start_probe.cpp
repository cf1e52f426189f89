// Starts a program on the X display and measures it from outside, with no
// hook in the program: the time until its top-level window is mapped and
// wholly painted (seen through the DAMAGE extension), its resident and
// proportional memory two seconds after the start and, when IDLE_SECONDS is
// more than 0, its CPU time over the idle seconds that follow. Prints one line:
//   start_ms rss_kib pss_kib [cpu_percent]

#include "bench/x_display.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

using bench::Clock;
using bench::fail;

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
        if (schedstat >> onCpu)
            total += onCpu;
    }
    return total;
}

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

    bench::Display display;
    const Clock::time_point start = Clock::now();
    const pid_t pid = display.spawn(argv + 2);
    const Clock::duration painted = display.awaitPainted(pid, [](const xcb_generic_event_t &) {}).at - start;

    std::this_thread::sleep_until(start + std::chrono::seconds(2));
    requireAlive(pid);
    const long rss = smapsField(pid, "Rss");
    const long pss = smapsField(pid, "Pss");
    const long long cpuBefore = cpuNanoseconds(pid);
    std::this_thread::sleep_until(start + std::chrono::seconds(2 + idleSeconds));
    requireAlive(pid);
    const long long idleCpu = cpuNanoseconds(pid) - cpuBefore;

    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);

    const double startMs = std::chrono::duration<double, std::milli>(painted).count();
    std::printf("%.2f %ld %ld", startMs, rss, pss);
    if (idleSeconds > 0)
        std::printf(" %.4f", 100.0 * static_cast<double>(idleCpu) / 1e9 / static_cast<double>(idleSeconds));
    std::printf("\n");
    return 0;
}

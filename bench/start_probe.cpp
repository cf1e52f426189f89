// Starts a program on the X display and measures it from outside, with no
// hook in the program: the time until its top-level window is mapped and
// wholly painted (seen through the DAMAGE extension), its resident and
// proportional memory two seconds after the start and, when IDLE_SECONDS is
// more than 0, its CPU time over the idle seconds that follow. Prints one line:
//   start_ms rss_kib pss_kib [cpu_percent]
// With --maps FILE first, it also appends to FILE the resident memory at two
// seconds by what is mapped, in KiB, one line a run: the binary, the heap,
// other anonymous memory, X shared memory, Qt's libraries, fonts, the rest.

#include "bench/x_display.h"

#include <signal.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

using bench::Clock;
using bench::fail;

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

// What the resident set is made of, each mapping by its path, in the order
// --maps writes it. The window's image is held either in anonymous memory or,
// with X shared memory, in a segment shared with the server: the two are told
// apart.
enum class Part : std::size_t { binary, heap, anonymous, xSharedMemory, qt, fonts, other };
constexpr std::size_t partCount = std::size_t(Part::other) + 1;

Part partOf(const std::string &path, const std::string &binary)
{
    if (path == binary)
        return Part::binary;
    if (path == "[heap]")
        return Part::heap;
    if (path.empty() || path.starts_with("["))
        return Part::anonymous;
    if (path.starts_with("/memfd:xorg") || path.starts_with("/SYSV"))
        return Part::xSharedMemory;
    if (path.find("/libQt6") != std::string::npos)
        return Part::qt;
    if (path.starts_with("/usr/share/fonts/") || path.ends_with(".ttf") || path.ends_with(".otf")
        || path.ends_with(".ttc"))
        return Part::fonts;
    return Part::other;
}

// The Rss of every mapping in /proc/PID/smaps, summed by part.
std::array<long, partCount> residentByPart(pid_t pid)
{
    const std::string proc = "/proc/" + std::to_string(pid);
    const std::string binary = std::filesystem::canonical(proc + "/exe").string();
    std::ifstream smaps(proc + "/smaps");
    std::array<long, partCount> resident{};
    Part part = Part::other;
    std::string line;
    while (std::getline(smaps, line)) {
        if (line.starts_with("Rss:")) {
            resident[std::size_t(part)] += std::stol(line.substr(4));
            continue;
        }
        // A mapping's first line: range, permissions, offset, device, inode, path.
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        if (fields >> range >> permissions >> offset >> device >> inode && range.find('-') != std::string::npos) {
            std::getline(fields >> std::ws, path);
            part = partOf(path, binary);
        }
    }
    return resident;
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
    const char *mapsFile = nullptr;
    if (argc > 2 && std::string_view(argv[1]) == "--maps") {
        mapsFile = argv[2];
        argc -= 2;
        argv += 2;
    }
    if (argc < 3)
        fail("usage: start_probe [--maps FILE] IDLE_SECONDS PROGRAM [ARGUMENT...]");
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
    if (mapsFile) {
        const auto parts = residentByPart(pid);
        std::ofstream maps(mapsFile, std::ios::app);
        for (std::size_t part = 0; part < parts.size(); ++part)
            maps << parts[part] << (part + 1 < parts.size() ? ' ' : '\n');
        if (!maps)
            fail(std::string("cannot write ") + mapsFile);
    }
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

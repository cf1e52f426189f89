#include "platform/random/clock_seeded_generator.h"

#include <chrono>
#include <utility>

namespace platform {

namespace {

// splitmix64's finaliser: every bit of the reading reaches every bit of the seed.
std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

} // namespace

ClockSeededGenerator::ClockSeededGenerator()
    : ClockSeededGenerator(&systemNanoseconds)
{
}

ClockSeededGenerator::ClockSeededGenerator(Clock clock)
    : clock(std::move(clock))
{
}

void ClockSeededGenerator::reseedFromClock()
{
    engine.seed(mix(clock()));
}

double ClockSeededGenerator::next()
{
    // The top 53 bits make every double in [0, 1) on a 2^-53 grid equally likely.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

std::uint64_t ClockSeededGenerator::systemNanoseconds()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

} // namespace platform

#pragma once

#include "core/uniform_source.h"

#include <cstdint>
#include <functional>
#include <random>

namespace platform {

// Re-seeded from a nanosecond clock before every draw. The reading is mixed
// first, so that seeds a few nanoseconds apart start unrelated sequences.
class ClockSeededGenerator final : public core::UniformSource {
public:
    using Clock = std::function<std::uint64_t()>;

    ClockSeededGenerator();
    explicit ClockSeededGenerator(Clock clock);

    void reseedFromClock() override;
    double next() override;

    static std::uint64_t systemNanoseconds();

private:
    Clock clock;
    std::mt19937_64 engine;
};

} // namespace platform

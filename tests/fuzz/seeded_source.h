#pragma once

#include "uniform_source.h"

#include <cstdint>
#include <random>

// Draws from the run's seed instead of the clock, so that a seed replays
// the same verdicts.
class SeededSource final : public nupo::UniformSource {
public:
    explicit SeededSource(std::uint64_t seed)
        : engine(seed)
    {
    }

    void reseedFromClock() override {}
    double next() override { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine;
};

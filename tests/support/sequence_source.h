#pragma once

#include "core/uniform_source.h"

#include <deque>
#include <string>
#include <utility>

// Hands out given values and records the calls, so a test can see that the
// generator was re-seeded before each draw, or never touched. Once the values
// are used up it draws 0.0, the first choice, for the window tests that judge
// without caring which choice wins.
class SequenceSource final : public core::UniformSource {
public:
    explicit SequenceSource(std::deque<double> values = {})
        : values(std::move(values))
    {
    }

    void reseedFromClock() override { calls += 'S'; }
    double next() override
    {
        calls += 'N';
        if (values.empty())
            return 0.0;
        const double u = values.front();
        values.pop_front();
        return u;
    }

    std::deque<double> values;
    std::string calls;
};

#pragma once

namespace core {

// The generator behind the draw; the program's seeds it from the clock,
// tests put a fixed sequence in its place.
class UniformSource {
public:
    virtual ~UniformSource() = default;
    virtual void reseedFromClock() = 0;
    // A value in [0, 1).
    virtual double next() = 0;
};

} // namespace core

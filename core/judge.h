#pragma once

#include "core/uniform_source.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

// UTF-16, as the toolkit holds text, so nothing typed is lost on the way.
using Text = std::u16string;

inline constexpr std::size_t choiceBoxCount = 7;
using Choices = std::array<Text, choiceBoxCount>;

// Choices in play: the first two always, then the boxes from the third
// down to the first empty one. A box of blanks is filled.
std::int16_t countChoices(const Choices &choices);

// floor(u * count) + 1, for u in [0, 1): a choice number in 1..count.
std::int16_t choiceNumber(double u, std::int16_t count);

// Draws a choice number among the choices in play, re-seeding before each draw.
class Judge final {
public:
    explicit Judge(UniformSource &source);

    void draw(const Choices &choices, std::int16_t &result);
    std::int16_t choiceCount() const { return count; }

private:
    UniformSource &source;
    std::int16_t count = 0;
};

} // namespace core

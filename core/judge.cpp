/*
 * Turns the filled choice boxes into a random pick counted from 1: the boxes in play are counted,
 * the source reseeded, then one value scaled.
 */
#include "core/judge.h"

#include <cmath>

namespace core {

std::int16_t countChoices(const Choices &choices)
{
    std::size_t count = 2;
    while (count < choices.size() && !choices[count].empty())
        ++count;
    return static_cast<std::int16_t>(count);
}

std::int16_t choiceNumber(double u, std::int16_t count)
{
    // With count 3, u = 0.5 gives floor(1.5) + 1 = 2.
    return static_cast<std::int16_t>(std::floor(u * count) + 1);
}

Judge::Judge(UniformSource &source)
    : source(source)
{
}

void Judge::draw(const Choices &choices, std::int16_t &result)
{
    result = 0;
    count = countChoices(choices);
    source.reseedFromClock();
    result = choiceNumber(source.next(), count);
}

} // namespace core

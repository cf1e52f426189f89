/*
 * Checks the draws of a clock-seeded generator from three sides. Two tests inject a clock, so
 * their readings, and with them the verdicts, repeat from run to run. The last takes the default
 * clock and draws through the judge, so it asserts only range and reach, not exact values.
 */
#include "core/judge.h"
#include "platform/random/clock_seeded_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

// Upper 0.1 % points of the chi-square distribution, by degrees of freedom.
constexpr std::array<double, 7> chiSquareBound = {0, 10.83, 13.82, 16.27, 18.47, 20.52, 22.46};

class Fairness : public testing::TestWithParam<int> {};

// Seeds one nanosecond apart, as quick clicks would give: every number must
// still come up equally often.
TEST_P(Fairness, ConsecutiveNanosecondSeedsDrawEveryNumberEquallyOften)
{
    const auto count = static_cast<std::int16_t>(GetParam());
    std::uint64_t now = 1'766'400'000'000'000'000ULL;
    platform::ClockSeededGenerator generator([&now] { return now++; });

    constexpr int draws = 70000;
    // Numbers index their slots directly; the sum below starts at 1 and skips slot 0.
    std::vector<int> seen(count + 1, 0);
    for (int i = 0; i < draws; ++i) {
        generator.reseedFromClock();
        const double u = generator.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        ++seen[core::choiceNumber(u, count)];
    }

    const double expected = static_cast<double>(draws) / count;
    double chiSquare = 0;
    for (int n = 1; n <= count; ++n)
        chiSquare += (seen[n] - expected) * (seen[n] - expected) / expected;
    // Degrees of freedom are one fewer than the numbers: count 2 reads index 1, 10.83.
    EXPECT_LT(chiSquare, chiSquareBound[count - 1]) << "count " << count;
}

// The range's end is exclusive, so counts run from 2 to 7; a larger count needs another entry in
// chiSquareBound.
INSTANTIATE_TEST_SUITE_P(Counts, Fairness, testing::Range(2, 8), testing::PrintToStringParamName());

TEST(Generator, SameReadingSameValueNextReadingUnrelated)
{
    std::uint64_t now = 42;
    platform::ClockSeededGenerator generator([&now] { return now; });
    generator.reseedFromClock();
    const double first = generator.next();
    generator.reseedFromClock();
    // Holds only if reseeding discards the state the first draw advanced.
    EXPECT_EQ(generator.next(), first);
    ++now;
    generator.reseedFromClock();
    EXPECT_NE(generator.next(), first);
}

TEST(Generator, TightLoopOnTheRealClockReachesEveryChoice)
{
    platform::ClockSeededGenerator generator;
    core::Judge judge(generator);
    const core::Choices choices = {u"1", u"2", u"3", u"4", u"5", u"6", u"7"};

    std::array<bool, 8> reached{};
    for (int i = 0; i < 2000; ++i) {
        std::int16_t number = 0;
        judge.draw(choices, number);
        ASSERT_GE(number, 1);
        ASSERT_LE(number, 7);
        reached[number] = true;
    }
    for (int n = 1; n <= 7; ++n)
        EXPECT_TRUE(reached[n]) << "choice " << n << " never drawn";
}

} // namespace

#include "core/judge.h"
#include "tests/support/sequence_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace {

// One character a box, from the first choice to the seventh: '.' empty,
// 'x' filled, '_' blanks only.
core::Choices choices(std::string_view pattern)
{
    core::Choices result;
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = pattern[i] == '.' ? u"" : pattern[i] == '_' ? u"  \u3000" : u"choice";
    return result;
}

struct CountCase {
    const char *pattern;
    int count;
};

void PrintTo(const CountCase &c, std::ostream *os)
{
    *os << '"' << c.pattern << "\" counts " << c.count;
}

// The pattern as a test's name may spell it: 'o' empty, 'b' blanks only.
std::string caseName(const testing::TestParamInfo<CountCase> &info)
{
    std::string name = info.param.pattern;
    for (char &c : name)
        c = c == '.' ? 'o' : c == '_' ? 'b' : c;
    return name;
}

class ChoiceCount : public testing::TestWithParam<CountCase> {};

TEST_P(ChoiceCount, CountsFromTheThirdBoxDownToTheFirstEmptyOne)
{
    EXPECT_EQ(core::countChoices(choices(GetParam().pattern)), GetParam().count);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ChoiceCount,
                         testing::Values(CountCase{"xx.....", 2}, CountCase{"xxx....", 3}, CountCase{"xxxx...", 4},
                                         CountCase{"xxxxx..", 5}, CountCase{"xxxxxx.", 6}, CountCase{"xxxxxxx", 7},
                                         // A gap ends the count; what lies below it is not in play.
                                         CountCase{"xx.xxxx", 2}, CountCase{"xxxx.x.", 4}, CountCase{"xxxxx.x", 5},
                                         // Blanks count as filled.
                                         CountCase{"xx__...", 4}, CountCase{"xx_____", 7},
                                         // The first two are never read: the judgement refuses before.
                                         CountCase{".......", 2}, CountCase{"..xxx..", 5}),
                         caseName);

class ChoiceNumberBounds : public testing::TestWithParam<int> {};

TEST_P(ChoiceNumberBounds, SpansOneToTheCountAndNoMore)
{
    const auto count = static_cast<std::int16_t>(GetParam());
    EXPECT_EQ(core::choiceNumber(0.0, count), 1);
    EXPECT_EQ(core::choiceNumber(std::nextafter(1.0, 0.0), count), count);
    // Each number owns an equal share of [0, 1).
    for (int n = 1; n <= count; ++n)
        EXPECT_EQ(core::choiceNumber((n - 0.5) / count, count), n);
}

INSTANTIATE_TEST_SUITE_P(Counts, ChoiceNumberBounds, testing::Range(2, 8), testing::PrintToStringParamName());

TEST(Judge, ReseedsBeforeEveryDrawAndOverwritesTheCount)
{
    SequenceSource source({0.99, 0.0});
    core::Judge judge(source);
    EXPECT_EQ(judge.choiceCount(), 0);

    std::int16_t number = -1;
    judge.draw(choices("xxxxxxx"), number);
    EXPECT_EQ(judge.choiceCount(), 7);
    EXPECT_EQ(number, 7);

    judge.draw(choices("xx.xxxx"), number);
    EXPECT_EQ(judge.choiceCount(), 2);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(source.calls, "SNSN");
}

} // namespace

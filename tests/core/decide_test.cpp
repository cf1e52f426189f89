/*
 * Checks how core::decide turns a topic, choices and a scripted draw into a warning or a verdict,
 * and when handRaisingWarning speaks up. Two tables of named cases each pass through a fresh
 * SequenceSource and Judge, and the outcome's kind, text and quotes are compared. The source's
 * record of calls tells whether a draw took place: empty for a warning, "SN" for a verdict.
 */
#include "core/judgement.h"
#include "tests/support/sequence_source.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using core::OutcomeKind;

// The texts the outcome's quotes mark out.
std::vector<std::u16string> quoted(const core::Outcome &outcome)
{
    std::vector<std::u16string> texts;
    // Positions count UTF-16 units, so an emoji takes two. In "昼ご飯は一に決まり！" start 0, length 3 gives
    // the topic and start 4, length 1 the choice. A start past the end throws and fails the test.
    for (const core::Quote &quote : outcome.quotes)
        texts.push_back(outcome.text.substr(quote.start, quote.length));
    return texts;
}

// Each case is named, in the test's name and wherever GoogleTest prints it.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case> &info)
{
    // GoogleTest accepts only letters, digits and underscores here, and each name must be unique
    // within its suite.
    return info.param.name;
}

struct WarningCase {
    const char *name;
    core::Choices choices;
    std::u16string warning;
};

void PrintTo(const WarningCase &c, std::ostream *os)
{
    *os << c.name;
}

class Warnings : public testing::TestWithParam<WarningCase> {};

TEST_P(Warnings, RefuseBeforeAnyDraw)
{
    SequenceSource source;
    core::Judge judge(source);
    const core::Outcome outcome = core::decide({u"topic", GetParam().choices}, judge);

    EXPECT_EQ(outcome.kind, OutcomeKind::Warning);
    EXPECT_EQ(outcome.text, GetParam().warning);
    const core::Choices &choices = GetParam().choices;
    // A filled first choice is the sole quote, even when a later box is filled too; with an empty
    // one nothing is quoted.
    EXPECT_EQ(quoted(outcome), choices[0].empty() ? std::vector<std::u16string>{} : std::vector{choices[0]});
    EXPECT_EQ(source.calls, "");
    EXPECT_EQ(judge.choiceCount(), 0);
}

const std::u16string fromTheTop = u"選択肢は上から入れてね。";

// Boxes left out of a list are empty. Blanks count as filled, so a blank first choice gets the
// warning about the second.
INSTANTIATE_TEST_SUITE_P(
    MissingChoices, Warnings,
    testing::Values(WarningCase{"AllEmpty", {}, fromTheTop},
                    WarningCase{"FirstEmptyOthersFilled", {u"", u"b", u"c", u"d", u"e", u"f", u"g"}, fromTheTop},
                    WarningCase{"SecondEmptyQuotesTheFirst", {u"A", u"", u"c"}, u"2個ないと、「A」に決まりだよ。"},
                    WarningCase{"BlanksAreQuotedAsTheyAre", {u" \u3000 "}, u"2個ないと、「 \u3000 」に決まりだよ。"},
                    WarningCase{"MarkupIsQuotedAsTyped", {u"<b>x</b>"}, u"2個ないと、「<b>x</b>」に決まりだよ。"}),
    caseName<WarningCase>);

// The source hands out u, from 0 up to but not including 1; chosen is the text expected in the
// second quote.
struct VerdictCase {
    const char *name;
    core::Entries entries;
    double u;
    std::u16string chosen;
    std::u16string verdict;
};

void PrintTo(const VerdictCase &c, std::ostream *os)
{
    *os << c.name;
}

class Verdicts : public testing::TestWithParam<VerdictCase> {};

TEST_P(Verdicts, JoinTopicAndDrawnChoiceWithNothingBetween)
{
    SequenceSource source({GetParam().u});
    core::Judge judge(source);
    const core::Outcome outcome = core::decide(GetParam().entries, judge);
    EXPECT_EQ(outcome.kind, OutcomeKind::Verdict);
    EXPECT_EQ(outcome.text, GetParam().verdict);
    EXPECT_EQ(quoted(outcome), (std::vector{GetParam().entries.topic, GetParam().chosen}));
    EXPECT_EQ(source.calls, "SN");
}

const core::Choices seven = {u"一", u"二", u"三", u"四", u"五", u"六", u"七"};

// Each choice in play owns an equal share of the range: 3.5 / 7 is the middle of the fourth share
// of seven, and 0.7 of two choices lies past 0.5, so it picks the second.
INSTANTIATE_TEST_SUITE_P(
    Draws, Verdicts,
    testing::Values(VerdictCase{"FirstOfSeven", {u"昼ご飯", seven}, 0.0, u"一", u"昼ご飯は一に決まり！"},
                    VerdictCase{"LastOfSeven", {u"昼ご飯", seven}, 0.999999, u"七", u"昼ご飯は七に決まり！"},
                    VerdictCase{"FourthOfSeven", {u"昼ご飯", seven}, 3.5 / 7, u"四", u"昼ご飯は四に決まり！"},
                    VerdictCase{"EmptyTopic", {u"", {u"a", u"b"}}, 0.7, u"b", u"はbに決まり！"},
                    // Below a gap nothing is in play: the top of the range names the second box.
                    VerdictCase{
                        "GapHidesTheBoxesBelow", {u"t", {u"a", u"b", u"", u"d"}}, 0.999, u"b", u"tはbに決まり！"},
                    VerdictCase{"TextPassesUnchanged",
                                {u" \u3000<i>", {u"😀e\u0301", u"x"}},
                                0.0,
                                u"😀e\u0301",
                                u" \u3000<i>は😀e\u0301に決まり！"}),
    caseName<VerdictCase>);

TEST(Verdict, LongChoiceIsUsedWhole)
{
    const std::u16string longChoice(100000, u'長');
    SequenceSource source({0.0});
    core::Judge judge(source);
    const core::Outcome outcome = core::decide({u"t", {longChoice, u"b"}}, judge);
    EXPECT_EQ(outcome.text, u"tは" + longChoice + u"に決まり！");
}

TEST(HandRaising, WarnsUnlessBothOptionsAreFilled)
{
    const std::u16string warning = u"決めたいことを入力してね。";
    EXPECT_EQ(core::handRaisingWarning(u"", u""), warning);
    EXPECT_EQ(core::handRaisingWarning(u"", u"b"), warning);
    EXPECT_EQ(core::handRaisingWarning(u"a", u""), warning);
    // Blanks count as filled here too, so no warning comes back.
    EXPECT_EQ(core::handRaisingWarning(u" ", u"\u3000"), std::nullopt);
}

} // namespace

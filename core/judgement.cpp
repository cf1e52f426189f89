/*
 * Builds the warning and verdict texts by appending pieces to one outcome and noting where typed
 * text falls. Both checks on the choices come before the draw, so a warning leaves the judge
 * untouched.
 */
#include "core/judgement.h"

#include <string_view>
#include <utility>

namespace core {

namespace {

// The program's words and the typed texts, joined with nothing between them.
class Joined final {
public:
    explicit Joined(OutcomeKind kind)
        : outcome{kind, {}, {}}
    {
    }

    Joined &word(std::u16string_view word)
    {
        outcome.text += word;
        return *this;
    }

    Joined &typed(const Text &typed)
    {
        // The size before the append is where the quote starts: after a topic of 3 units and は,
        // the choice starts at 4.
        outcome.quotes.push_back({outcome.text.size(), typed.size()});
        outcome.text += typed;
        return *this;
    }

    // Empties the builder, so it must be the last call.
    Outcome done() { return std::move(outcome); }

private:
    Outcome outcome;
};

} // namespace

Outcome decide(const Entries &entries, Judge &judge)
{
    const Choices &choices = entries.choices;
    if (choices[0].empty())
        return Joined(OutcomeKind::Warning).word(u"選択肢は上から入れてね。").done();
    if (choices[1].empty())
        return Joined(OutcomeKind::Warning).word(u"2個ないと、「").typed(choices[0]).word(u"」に決まりだよ。").done();

    std::int16_t number = 0;
    judge.draw(choices, number);
    // The drawn number counts from 1, the array from 0.
    return Joined(OutcomeKind::Verdict)
        .typed(entries.topic)
        .word(u"は")
        .typed(choices[number - 1])
        .word(u"に決まり！")
        .done();
}

std::optional<Text> handRaisingWarning(const Text &first, const Text &second)
{
    if (first.empty() || second.empty())
        return u"決めたいことを入力してね。";
    return std::nullopt;
}

} // namespace core

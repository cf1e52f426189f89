#include "core/judgement.h"

namespace core {

Outcome decide(const Entries &entries, Judge &judge)
{
    const Choices &choices = entries.choices;
    if (choices[0].empty())
        return {OutcomeKind::Warning, u"選択肢は上から入れてね。"};
    if (choices[1].empty())
        return {OutcomeKind::Warning, u"2個ないと、「" + choices[0] + u"」に決まりだよ。"};

    std::int16_t number = 0;
    judge.draw(choices, number);
    return {OutcomeKind::Verdict, entries.topic + u"は" + choices[number - 1] + u"に決まり！"};
}

std::optional<Text> handRaisingWarning(const Text &first, const Text &second)
{
    if (first.empty() || second.empty())
        return u"決めたいことを入力してね。";
    return std::nullopt;
}

} // namespace core

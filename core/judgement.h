#pragma once

#include "core/judge.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace core {

struct Entries {
    Text topic;
    Choices choices;
};

enum class OutcomeKind { Warning, Verdict };

// Where a typed text lies in the text built around it, in UTF-16 units: it is
// drawn apart from the program's words, which its direction must not turn.
struct Quote {
    std::size_t start;
    std::size_t length;
    bool operator==(const Quote &) const = default;
};

struct Outcome {
    OutcomeKind kind;
    Text text;
    std::vector<Quote> quotes;
    bool operator==(const Outcome &) const = default;
};

// A click on the mascot: a warning when the first or second choice is
// missing, otherwise a fresh draw and the verdict built from it.
Outcome decide(const Entries &entries, Judge &judge);

// The show of hands: a warning when either option is missing.
std::optional<Text> handRaisingWarning(const Text &first, const Text &second);

} // namespace core

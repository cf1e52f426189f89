#pragma once

#include "core/judge.h"

#include <optional>

namespace core {

struct Entries {
    Text topic;
    Choices choices;
};

enum class OutcomeKind { Warning, Verdict };

struct Outcome {
    OutcomeKind kind;
    Text text;
    bool operator==(const Outcome &) const = default;
};

// A click on the mascot: a warning when the first or second choice is
// missing, otherwise a fresh draw and the verdict built from it.
Outcome decide(const Entries &entries, Judge &judge);

// The show of hands: a warning when either option is missing.
std::optional<Text> handRaisingWarning(const Text &first, const Text &second);

} // namespace core

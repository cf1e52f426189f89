#pragma once

#include "core/judgement.h"

#include <QString>

#include <limits>
#include <vector>

namespace platform {

// How much of a quote a drawing shows: all of it unless cut.
struct QuoteBound {
    qsizetype characters = std::numeric_limits<qsizetype>::max();
    qsizetype lines = std::numeric_limits<qsizetype>::max();
};

// The text as it is drawn, the text itself kept as typed for everything
// else: a quote whose characters could turn the direction of the words
// around it is isolated (a right-to-left override typed in a choice ends
// with the choice), and a quote longer than the bound is cut short at a
// character's boundary, with an ellipsis.
QString drawnText(const QString &text, const std::vector<core::Quote> &quotes, QuoteBound bound = {});

// Right-to-left letters and numbers and the explicit controls: where none is,
// a text is left to right whatever lies around it.
bool turnsDirection(QChar::Direction direction);

} // namespace platform

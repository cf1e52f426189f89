#pragma once

#include "core/judgement.h"

#include <vector>

class QString;
class QWidget;

namespace platform {

// A box with the warning as its plain text and one button, titled, made wide
// enough for its title and kept at its size; modal: returns when the user
// has closed it, and the window refuses to close until then. The typed
// texts it quotes are each drawn in their own direction, and cut short where
// the box would not fit the screen; screen readers get the whole warning.
void showWarningBox(QWidget &window, const QString &title, const QString &warning,
                    const std::vector<core::Quote> &quotes);

} // namespace platform

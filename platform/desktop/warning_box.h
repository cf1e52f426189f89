#pragma once

class QString;
class QWidget;

namespace platform {

// A box with the warning as its plain text and one button, titled, made wide
// enough for its title and kept at its size; modal: returns when the user
// has closed it.
void showWarningBox(QWidget &window, const QString &title, const QString &warning);

} // namespace platform

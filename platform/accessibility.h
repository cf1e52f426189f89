#pragma once

#include <QObject>

namespace platform {

class CaptionLabel;

// Gives the platform's own controls, and the toolkit's text boxes, the
// accessible interfaces that screen readers need. Call once, after the
// application object is made (the toolkit asks the factory installed last
// first) and before the first control is created.
void installAccessibleInterfaces();

// Keeps GTK's accessibility bridge out of the program, where a platform theme
// built on GTK would load it beside the toolkit's own: the program would then
// appear twice to assistive technology, once with an empty tree. Call before
// the application object is made.
void keepGtkBridgeOut();

// Screen readers speak the label's caption each time the label comes into
// view: it is presented as a notification, since AT-SPI offers no other
// event that they speak for a control without the focus.
void announceWhenShown(CaptionLabel &label);
bool isAnnouncedWhenShown(const CaptionLabel &label);

// While it lives, a warning box that opens also gives its text as the
// description of its button. A screen reader that handles a mouse click only
// after the box it opened is up takes the box in quietly and reads just the
// focused button; the warning is then read with it.
class WarningReadWithButton final : public QObject {
public:
    WarningReadWithButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace platform

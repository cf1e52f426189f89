#include "platform/controls/push_button.h"

#include "platform/plain_paint.h"

namespace platform {

PushButton::PushButton(QWidget *parent)
    : QPushButton(parent)
{
}

void PushButton::mouseReleaseEvent(QMouseEvent *event)
{
    releaseUnpainted([this, event] { QPushButton::mouseReleaseEvent(event); });
}

// Space clicks on its release too.
void PushButton::keyReleaseEvent(QKeyEvent *event)
{
    releaseUnpainted([this, event] { QPushButton::keyReleaseEvent(event); });
}

// With updates off the toolkit's immediate repaint does nothing; turned on
// again, the button asks for its paint once more, which a button still shown
// gets in the next pass and a hidden one never needs.
template <class Release>
void PushButton::releaseUnpainted(Release release)
{
    if (plainPaint || !updatesEnabled()) {
        release();
        return;
    }
    setUpdatesEnabled(false);
    release();
    setUpdatesEnabled(true);
}

} // namespace platform

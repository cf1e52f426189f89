#include "platform/controls/image_box_accessible.h"

#include "platform/controls/covered_controls.h"
#include "platform/controls/image_box.h"

namespace platform {

ImageBoxAccessible::ImageBoxAccessible(ImageBox *box)
    : QAccessibleWidget(box)
{
}

QAccessible::Role ImageBoxAccessible::role() const
{
    return isPressable() ? QAccessible::Button : QAccessible::Graphic;
}

QAccessible::State ImageBoxAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = state.invisible || isOutOfSight(*widget());
    return state;
}

QStringList ImageBoxAccessible::actionNames() const
{
    return isPressable() ? QStringList{pressAction()} : QStringList{};
}

// The click comes after the call returns, as a button's does: a handler that
// opens a modal box would otherwise hold the screen reader's call until the
// box is closed.
void ImageBoxAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction() && isPressable())
        static_cast<ImageBox *>(widget())->click();
}

// No key clicks an image box.
QStringList ImageBoxAccessible::keyBindingsForAction(const QString &) const
{
    return {};
}

bool ImageBoxAccessible::isPressable() const
{
    return !widget()->accessibleName().isEmpty();
}

} // namespace platform

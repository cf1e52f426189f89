/*
 * Answers each query from the label's present state, so a new caption or announcement setting
 * needs no update here.
 */
#include "platform/controls/caption_label_accessible.h"

#include "platform/controls/caption_label.h"
#include "platform/controls/covered_controls.h"

namespace platform {

CaptionLabelAccessible::CaptionLabelAccessible(CaptionLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

QAccessible::Role CaptionLabelAccessible::role() const
{
    return static_cast<const CaptionLabel *>(widget())->announcedWhenShown() ? QAccessible::Notification
                                                                             : QAccessible::StaticText;
}

QAccessible::State CaptionLabelAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // A label the toolkit counts as shown is also invisible when a visible panel covers it whole
    // or it lies outside the client area.
    state.invisible = state.invisible || isOutOfSight(*widget());
    return state;
}

QString CaptionLabelAccessible::text(QAccessible::Text t) const
{
    // A name set on the widget wins over the caption.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<const CaptionLabel *>(widget())->text();
    return QAccessibleWidget::text(t);
}

} // namespace platform

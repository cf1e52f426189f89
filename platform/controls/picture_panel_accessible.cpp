/*
 * Adds being out of sight to the reasons the toolkit already has for calling a panel invisible; it
 * never clears the toolkit's own flag.
 */
#include "platform/controls/picture_panel_accessible.h"

#include "platform/controls/covered_controls.h"
#include "platform/controls/picture_panel.h"

namespace platform {

PicturePanelAccessible::PicturePanelAccessible(PicturePanel *panel)
    : QAccessibleWidget(panel)
{
}

QAccessible::State PicturePanelAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.invisible = state.invisible || isOutOfSight(*widget());
    return state;
}

} // namespace platform

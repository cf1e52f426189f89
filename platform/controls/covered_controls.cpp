#include "platform/controls/covered_controls.h"

#include "platform/controls/picture_panel.h"

#include <QAccessible>
#include <QWidget>

namespace platform {

namespace {

// The panel's sibling that holds the control, or the control itself.
const QWidget *holderBeside(const QWidget &panel, const QWidget &control)
{
    const QWidget *holder = &control;
    while (holder && holder->parentWidget() != panel.parentWidget())
        holder = holder->parentWidget();
    return holder;
}

// Whether the panel lies above the control and covers it whole, shown or not.
bool covers(const QWidget &panel, const QWidget &control)
{
    const QWidget *holder = holderBeside(panel, control);
    if (!holder || holder == &panel)
        return false;
    const QObjectList &siblings = panel.parentWidget()->children();
    return siblings.indexOf(holder) < siblings.indexOf(&panel)
        && panel.geometry().contains(QRect(control.mapTo(panel.parentWidget(), QPoint()), control.size()));
}

} // namespace

bool isWhollyCovered(const QWidget &control)
{
    for (const QWidget *widget = &control; !widget->isWindow(); widget = widget->parentWidget()) {
        for (const QObject *sibling : widget->parentWidget()->children()) {
            const auto *panel = qobject_cast<const PicturePanel *>(sibling);
            if (panel && panel->isVisible() && covers(*panel, control))
                return true;
        }
    }
    return false;
}

bool isOutOfSight(const QWidget &control)
{
    const QWidget &window = *control.window();
    // A window that a window manager forces larger shows its client area alone.
    const QSize client = window.minimumSize() == window.maximumSize() ? window.minimumSize() : window.size();
    const QRect place(control.mapTo(&window, QPoint()), control.size());
    return !QRect(QPoint(), client).intersects(place) || isWhollyCovered(control);
}

void announceCoverChange(const QWidget &panel)
{
    for (QWidget *control : panel.window()->findChildren<QWidget *>()) {
        if (!control->isVisible() || !covers(panel, *control))
            continue;
        QAccessibleEvent event(control, isWhollyCovered(*control) ? QAccessible::ObjectHide : QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace platform

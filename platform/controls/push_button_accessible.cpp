#include "platform/controls/push_button_accessible.h"

#include "platform/controls/covered_controls.h"

#include <QPushButton>

namespace platform {

PushButtonAccessible::PushButtonAccessible(QPushButton *button)
    : QAccessibleWidget(button, QAccessible::Button)
{
    addControllingSignal(QStringLiteral("clicked()"));
}

QPushButton *PushButtonAccessible::button() const
{
    return static_cast<QPushButton *>(widget());
}

QAccessible::State PushButtonAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.pressed = button()->isDown();
    state.defaultButton = button()->isDefault();
    state.invisible = state.invisible || isOutOfSight(*button());
    return state;
}

QString PushButtonAccessible::text(QAccessible::Text t) const
{
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return QString(button()->text()).remove(u'&');
    return QAccessibleWidget::text(t);
}

QStringList PushButtonAccessible::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (button()->isEnabled())
        names.prepend(pressAction());
    return names;
}

// The click comes after the call returns: a handler that opens a modal box
// would otherwise hold the screen reader's call until the box is closed.
void PushButtonAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction() && button()->isEnabled())
        button()->animateClick();
    else
        QAccessibleWidget::doAction(actionName);
}

// The key that presses a focused button.
QStringList PushButtonAccessible::keyBindingsForAction(const QString &actionName) const
{
    return actionName == pressAction() ? QStringList{QStringLiteral("Space")}
                                       : QAccessibleWidget::keyBindingsForAction(actionName);
}

} // namespace platform

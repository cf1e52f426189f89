/*
 * Adds a full name and a relation to the OK button to what the toolkit reports for a message box's
 * text. The casts are unchecked: the widget must be a QLabel directly inside a QMessageBox, which
 * the factory tests first.
 */
#include "platform/accessibility/warning_text_accessible.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

WarningTextAccessible::WarningTextAccessible(QLabel *label)
    : QAccessibleWidget(label, QAccessible::StaticText)
{
}

QString WarningTextAccessible::text(QAccessible::Text t) const
{
    // The box names its text with the whole warning, of which it may show a part.
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return static_cast<QLabel *>(widget())->text();
    return QAccessibleWidget::text(t);
}

QList<QPair<QAccessibleInterface *, QAccessible::Relation>> WarningTextAccessible::relations(QAccessible::Relation match) const
{
    auto result = QAccessibleWidget::relations(match);
    auto *ok = static_cast<QMessageBox *>(widget()->parentWidget())->button(QMessageBox::Ok);
    // A box without an OK button gives null here, and match is a set of flags, so other queries
    // skip the relation.
    if (ok && (match & QAccessible::Labelled))
        result.append({QAccessible::queryAccessibleInterface(ok), QAccessible::Labelled});
    return result;
}

} // namespace platform

#pragma once

#include <QAccessibleWidget>

class QLabel;

namespace platform {

// The text of a warning box, static text that labels the box's button.
class WarningTextAccessible final : public QAccessibleWidget {
public:
    explicit WarningTextAccessible(QLabel *label);

    QString text(QAccessible::Text t) const override;
    QList<QPair<QAccessibleInterface *, QAccessible::Relation>> relations(QAccessible::Relation match) const override;
};

} // namespace platform

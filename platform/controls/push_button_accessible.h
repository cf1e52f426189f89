#pragma once

#include <QAccessibleWidget>

class QPushButton;

namespace platform {

// A push button on a panel as assistive technology sees it: named by its
// caption, pressed by its action, and found showing only where a sighted
// user could see it (the toolkit's own face for buttons cannot be told
// that a panel covers it).
class PushButtonAccessible final : public QAccessibleWidget {
public:
    explicit PushButtonAccessible(QPushButton *button);

    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    QPushButton *button() const;
};

} // namespace platform

#pragma once

#include <QAccessibleWidget>

namespace platform {

class ImageBox;

// An image box as assistive technology sees it. Once it has been given a
// name, it is a button that its press action clicks, so that it can be used
// without a mouse; unnamed, it is only a picture. It never takes the focus.
class ImageBoxAccessible final : public QAccessibleWidget {
public:
    explicit ImageBoxAccessible(ImageBox *box);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &actionName) const override;

private:
    bool isPressable() const;
};

} // namespace platform

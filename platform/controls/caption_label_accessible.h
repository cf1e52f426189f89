#pragma once

#include <QAccessibleWidget>

namespace platform {

class CaptionLabel;

// A caption label as assistive technology sees it: named by its caption,
// static text, or a notification when it is to be announced (see
// CaptionLabel::setAnnouncedWhenShown), which screen readers speak when it
// comes into view.
class CaptionLabelAccessible final : public QAccessibleWidget {
public:
    explicit CaptionLabelAccessible(CaptionLabel *label);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
};

} // namespace platform

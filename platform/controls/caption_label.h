#pragma once

#include <QLabel>

namespace platform {

// A transparent label whose caption is always plain text, wrapped at its
// width (inside a long word too) and cut at its height.
class CaptionLabel final : public QLabel {
    Q_OBJECT

public:
    CaptionLabel(QWidget *parent, Qt::Alignment alignment);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace platform

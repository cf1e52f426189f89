#pragma once

#include "core/judgement.h"

#include <QLabel>

#include <vector>

namespace platform {

// A face without a bold of its own is made bold by the font engine, which
// widens each glyph by a 24th of its size in pixels at 1; at a larger scale
// it widens by as many device pixels alone, and the caption reads as
// regular. The rest, in the window's units, by which a caption label draws
// its lines again down and to the right; 0 where nothing is missing.
qreal boldMissing(const QFont &font, qreal ratio);

// A transparent label whose caption is always plain text, wrapped at its
// width (inside a long word too) and cut at its height.
class CaptionLabel final : public QLabel {
    Q_OBJECT

public:
    CaptionLabel(QWidget *parent, Qt::Alignment alignment);

    // Screen readers speak the caption each time the label comes into view:
    // it is presented as a notification, since AT-SPI offers no other event
    // that they speak for a control without the focus.
    void setAnnouncedWhenShown(bool announced);
    bool announcedWhenShown() const;

    // The caption, drawn with each typed text it quotes kept to its own
    // direction; text() stays the caption as given.
    void setCaption(const QString &caption, const std::vector<core::Quote> &quotes);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void openFont() const;

    bool announced = false;
    // What paintEvent lays out once setCaption has been called.
    QString drawn;
};

} // namespace platform

#include "controls/picture_panel.h"

#include "pictures/picture.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace platform {

PicturePanel::PicturePanel(QWidget *parent, const Picture &picture)
    : QWidget(parent)
    , background(picture)
{
    setFocusPolicy(Qt::TabFocus);
    // Every pixel is painted, so what lies under the panel is never drawn:
    // the result panel spares the input boxes below it a repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only the exposed part is drawn: the mascot's tick above the panel redraws
// its own square of it.
void PicturePanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QImage &image = background.image(devicePixelRatioF());
    // The background colour is filled only where the picture does not cover
    // whole pixels: filled beneath it, a whole panel's fill went to waste on
    // every verdict and every return.
    QRegion uncovered(event->rect());
    if (!image.hasAlphaChannel()) {
        const QSizeF size = image.deviceIndependentSize();
        uncovered -= QRect(0, 0, int(std::floor(size.width())), int(std::floor(size.height())));
    }
    for (const QRect &part : uncovered)
        painter.fillRect(part, palette().color(QPalette::Base));
    painter.drawImage(QPointF(0, 0), image);
}

} // namespace platform

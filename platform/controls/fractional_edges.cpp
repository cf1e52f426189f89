/*
 * Finds the device pixels that a place's edges cut through and paints a picture into such pixels.
 */
#include "platform/controls/fractional_edges.h"

#include <QImage>
#include <QPainter>
#include <QRectF>

#include <cmath>

namespace platform {

QRegion partlyCoveredPixels(const QRectF &onDevice)
{
    // Rounded inward: from 10.5 to 20.5, pixels 11 to 19 are whole, leaving 10 and 20 as partly
    // covered.
    const QRect whole(QPoint(int(std::ceil(onDevice.left())), int(std::ceil(onDevice.top()))),
                      QPoint(int(std::floor(onDevice.right())) - 1, int(std::floor(onDevice.bottom())) - 1));
    return QRegion(onDevice.toAlignedRect()) - whole;
}

void drawPictureInto(QPainter &painter, const QRegion &pixels, const QImage &picture, QPoint origin)
{
    for (const QRect &part : pixels)
        if (const QRect shown = part & picture.rect().translated(origin); !shown.isEmpty())
            painter.drawImage(shown, picture, shown.translated(-origin));
}

} // namespace platform

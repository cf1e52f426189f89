#pragma once

#include <QPoint>
#include <QRegion>

class QImage;
class QPainter;
class QRectF;

namespace platform {

// The device pixels that a place on the device covers only in part: its
// edges, where they fall inside a pixel.
QRegion partlyCoveredPixels(const QRectF &onDevice);

// Draws the picture, its top-left corner at origin on the device, into those
// pixels; the painter works in device pixels.
void drawPictureInto(QPainter &painter, const QRegion &pixels, const QImage &picture, QPoint origin);

} // namespace platform

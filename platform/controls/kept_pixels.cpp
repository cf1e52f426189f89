#include "platform/controls/kept_pixels.h"

#include <QPainter>
#include <QRegion>

namespace platform {

namespace {

// Where a place of the box lies on a surface of that ratio, in device pixels.
QRectF onDevice(const QRect &place, QPoint origin, qreal ratio)
{
    return QRectF(QPointF(place.topLeft() + origin) * ratio, QSizeF(place.size()) * ratio);
}

bool isWhole(const QRectF &area)
{
    return QRectF(area.toRect()) == area;
}

} // namespace

bool KeptPixels::onWholePixels(const QRect &place, QPoint origin, qreal ratio)
{
    return isWhole(onDevice(place, origin, ratio));
}

void KeptPixels::forget()
{
    kept = {};
    blinked = false;
    caretInFirst.reset();
}

void KeptPixels::blink()
{
    blinked = !blinked;
}

void KeptPixels::showCaret(std::optional<bool> drawn)
{
    if (!drawn || !caretInFirst) {
        forget();
        return;
    }
    blinked = *drawn != *caretInFirst;
}

bool KeptPixels::isEmpty() const
{
    return kept[0].isNull();
}

const QImage &KeptPixels::shown() const
{
    return kept[blinked];
}

void KeptPixels::fit(const QImage &surface, QSize size)
{
    if (kept[0].devicePixelRatio() != surface.devicePixelRatio() || kept[0].deviceIndependentSize() != QSizeF(size))
        forget();
}

void KeptPixels::keep(const QImage &surface, QPoint offset, const QRegion &painted, const QRect &box, const QRect &caret,
                      std::optional<bool> caretDrawn)
{
    // The caret's other phase differs from the kept pixels only in the
    // place the engine repaints for a blink.
    const QRect place = isEmpty() ? box : caret;
    const QRectF area = onDevice(place, -offset, surface.devicePixelRatio());
    // Kept only when every pixel of the place was just painted.
    if (!(QRegion(place) - painted).isEmpty() || !isWhole(area))
        return;
    QImage pixels = surface.copy(area.toRect());
    pixels.setDevicePixelRatio(surface.devicePixelRatio());
    if (isEmpty()) {
        kept[0] = pixels;
        blinked = false;
        caretInFirst = caretDrawn;
        return;
    }
    // The box's guess of the phase disagrees with the engine's paint.
    if (caretDrawn && caretInFirst && *caretDrawn == *caretInFirst) {
        forget();
        return;
    }
    kept[1] = kept[0];
    QPainter painter(&kept[1]);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(place.topLeft(), pixels);
}

} // namespace platform

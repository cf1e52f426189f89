#include "platform/controls/picture_panel.h"

#include "platform/controls/fractional_edges.h"
#include "platform/pictures/picture.h"
#include "platform/plain_paint.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {

// A picture of one byte a pixel is copied onto the window's surface through
// its colour table, into the pixels the toolkit lets this paint reach: drawn
// by the painter, it is converted whole again on every paint. False where the
// surface is not an image of whole colours or the picture's pixels do not
// fall one to one on the surface's; the painter draws it then.
bool copyOntoSurface(QPainter &painter, const QImage &picture)
{
    QPaintEngine *engine = painter.paintEngine();
    if (plainPaint || picture.format() != QImage::Format_Indexed8 || !engine || !engine->paintDevice()
        || engine->paintDevice()->devType() != QInternal::Image)
        return false;
    auto *surface = static_cast<QImage *>(engine->paintDevice());
    if (surface->format() != QImage::Format_RGB32 && surface->format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform toDevice = painter.deviceTransform();
    const QPointF corner = toDevice.map(QPointF(0, 0));
    const QPoint origin = corner.toPoint();
    if (toDevice.type() > QTransform::TxScale || toDevice.m11() != picture.devicePixelRatio()
        || toDevice.m22() != picture.devicePixelRatio() || corner != QPointF(origin))
        return false;
    // Indices past the table take its last colour, as the toolkit's conversion does.
    const QList<QRgb> table = picture.colorTable();
    if (table.isEmpty())
        return false;
    std::array<QRgb, 256> colours;
    colours.fill(table.back());
    std::copy_n(table.begin(), std::min<qsizetype>(table.size(), 256), colours.begin());
    // Without a system clip the painter may reach every pixel, which is not
    // this paint's to fill.
    const QRegion allowed = engine->systemClip();
    if (allowed.isEmpty())
        return false;
    const QRegion reached = allowed & picture.rect().translated(origin) & surface->rect();
    // The surface's bytes are written where the painter writes them, in its
    // own buffer; the sizes are read once, which the writes could alias.
    uchar *const surfaceBits = const_cast<uchar *>(surface->constBits());
    const qsizetype surfaceStride = surface->bytesPerLine();
    const uchar *const pictureBits = picture.constBits();
    const qsizetype pictureStride = picture.bytesPerLine();
    for (const QRect &part : reached) {
        const int left = part.left();
        const int width = part.width();
        for (int y = part.top(), bottom = part.bottom(); y <= bottom; ++y) {
            const uchar *from = pictureBits + (y - origin.y()) * pictureStride + (left - origin.x());
            auto *to = reinterpret_cast<QRgb *>(surfaceBits + y * surfaceStride) + left;
            for (int x = 0; x < width; ++x)
                to[x] = colours[from[x]];
        }
    }
    return true;
}

} // namespace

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
    if (!copyOntoSurface(painter, image)) {
        // One rectangle of the exposed region at a time: clipped to the region
        // the boxes leave, the raster engine fills span by span and hands a
        // whole panel's spans to a pool of seven threads, which stay about
        // 0.2 MiB resident; clipped to one rectangle, it copies the rows itself.
        for (const QRect &part : event->region()) {
            painter.setClipRect(part);
            painter.drawImage(QPointF(0, 0), image);
        }
        painter.setClipping(false);
    }
    // A picture taken of the panel alone shows no other.
    QBackingStore *store = backingStore();
    if (store && redirected(nullptr) == store->paintDevice())
        paintEdgesOfPanelsAbove(painter);
}

// Where a panel stacked above this one ends inside a device pixel, the
// toolkit may leave that pixel to this one; it is the panel above's, which
// covers it in part: this one's picture would show as a line beside it.
void PicturePanel::paintEdgesOfPanelsAbove(QPainter &painter) const
{
    const QObjectList &siblings = parentWidget()->children();
    const QTransform toDevice = painter.deviceTransform();
    painter.setWorldTransform(toDevice.inverted());
    for (auto above = siblings.begin() + siblings.indexOf(this) + 1; above != siblings.end(); ++above) {
        const auto *panel = qobject_cast<const PicturePanel *>(*above);
        if (!panel || panel->isHidden())
            continue;
        const QRectF onDevice = toDevice.mapRect(QRectF(panel->geometry().translated(-pos())));
        const QRegion parts = partlyCoveredPixels(onDevice);
        if (parts.isEmpty())
            continue;
        for (const QRect &part : parts)
            painter.fillRect(part, panel->palette().color(QPalette::Base));
        drawPictureInto(painter, parts, panel->background.image(devicePixelRatioF()), onDevice.topLeft().toPoint());
    }
}

// The pixels at the panel's edges that the panels beneath show for it
// change with it.
void PicturePanel::showEvent(QShowEvent *)
{
    updateEdges();
}

void PicturePanel::hideEvent(QHideEvent *)
{
    updateEdges();
}

void PicturePanel::updateEdges()
{
    const QRegion ring = QRegion(geometry().adjusted(-1, -1, 1, 1)) - geometry();
    for (QObject *sibling : parentWidget()->children())
        if (auto *beneath = qobject_cast<PicturePanel *>(sibling); beneath && beneath != this)
            beneath->update(ring.translated(-beneath->pos()));
}

} // namespace platform

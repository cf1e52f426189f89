#include "controls/text_box.h"

#include <QBackingStore>
#include <QChildEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Where a place of the box lies on a surface of that ratio, in device pixels;
// it can be kept only when it lies on whole pixels.
QRectF onDevice(const QRect &place, QPoint origin, qreal ratio)
{
    return QRectF(QPointF(place.topLeft() + origin) * ratio, QSizeF(place.size()) * ratio);
}

bool onWholePixels(const QRectF &area)
{
    return QRectF(area.toRect()) == area;
}

} // namespace

TextBox::TextBox(QWidget *parent, Border border)
    : QLineEdit(parent)
    , border(border)
{
    setFrame(false);
    if (border == Border::Line)
        setTextMargins(1, 1, 1, 1);
    // The editing engine is a child object; its caret blinks by its own timer.
    for (QObject *child : children())
        child->installEventFilter(this);
    connect(this, &QLineEdit::textChanged, this, &TextBox::forget);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TextBox::forget);
    connect(this, &QLineEdit::selectionChanged, this, &TextBox::forget);
    // The engine starts its blink afresh, caret shown, without an event.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, &TextBox::forget);
}

void TextBox::forget()
{
    kept = {};
    blinked = false;
}

bool TextBox::event(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        forget();
    if (event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    return QLineEdit::event(event);
}

bool TextBox::eventFilter(QObject *, QEvent *event)
{
    // The engine's one timer in a box that shows its text as typed is the
    // caret's blink, which changes the caret's phase and nothing else.
    if (event->type() != QEvent::Timer) {
        forget();
        return false;
    }
    blinked = !blinked;
    // Without kept pixels, the first blink paints the whole box, so that
    // every blink after it shows kept pixels.
    if (kept[0].isNull() && onWholePixels(onDevice(rect(), mapTo(window(), QPoint(0, 0)), devicePixelRatio())))
        update();
    return false;
}

void TextBox::paintEvent(QPaintEvent *event)
{
    // Only paints onto the window's own surface are kept and shown again;
    // a picture taken of the box is always drawn afresh.
    QPoint offset;
    QPaintDevice *device = redirected(&offset);
    QBackingStore *store = backingStore();
    if (!device || !store || device != store->paintDevice() || device->devType() != QInternal::Image) {
        QLineEdit::paintEvent(event);
        paintBorder();
        return;
    }
    const auto *surface = static_cast<const QImage *>(device);
    if (kept[0].devicePixelRatio() != surface->devicePixelRatio() || kept[0].deviceIndependentSize() != QSizeF(size()))
        forget();

    if (const QImage &shown = kept[blinked]; !shown.isNull()) {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), shown);
        return;
    }
    QLineEdit::paintEvent(event);
    paintBorder();
    keep(*surface, offset, event->region());
}

void TextBox::paintBorder()
{
    if (border == Border::None)
        return;
    // Drawn in device pixels: at a fractional scale a line one unit wide
    // would fall on one pixel and a half, thicker on some sides than others.
    QPainter painter(this);
    const QRect box = painter.deviceTransform().mapRect(QRectF(rect())).toRect();
    painter.setWorldTransform(painter.deviceTransform().inverted());
    const int width = std::max(1, int(std::lround(devicePixelRatioF())));
    const QColor line = palette().color(QPalette::WindowText);
    painter.fillRect(box.left(), box.top(), box.width(), width, line);
    painter.fillRect(box.left(), box.bottom() + 1 - width, box.width(), width, line);
    painter.fillRect(box.left(), box.top(), width, box.height(), line);
    painter.fillRect(box.right() + 1 - width, box.top(), width, box.height(), line);
}

void TextBox::keep(const QImage &surface, QPoint offset, const QRegion &painted)
{
    // The caret's other phase differs from the kept pixels only in the
    // place the engine repaints for a blink.
    const QRect place = kept[0].isNull() ? rect() : cursorRect() & rect();
    const QRectF area = onDevice(place, -offset, surface.devicePixelRatio());
    // Kept only when every pixel of the place was just painted.
    if (!(QRegion(place) - painted).isEmpty() || !onWholePixels(area))
        return;
    QImage pixels = surface.copy(area.toRect());
    pixels.setDevicePixelRatio(surface.devicePixelRatio());
    if (kept[0].isNull()) {
        kept[0] = pixels;
        blinked = false;
        return;
    }
    kept[1] = kept[0];
    QPainter painter(&kept[1]);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(place.topLeft(), pixels);
}

} // namespace platform

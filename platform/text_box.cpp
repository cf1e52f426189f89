#include "text_box.h"

#include <QBackingStore>
#include <QChildEvent>
#include <QPaintEvent>
#include <QPainter>

namespace platform {

TextBox::TextBox(QWidget *parent)
    : QLineEdit(parent)
{
    // The editing engine is a child object; its caret blinks by its own timer.
    for (QObject *child : children())
        child->installEventFilter(this);
    connect(this, &QLineEdit::textChanged, this, &TextBox::forget);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TextBox::forget);
    connect(this, &QLineEdit::selectionChanged, this, &TextBox::forget);
}

bool TextBox::event(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        forget();
    if (event->type() == QEvent::ChildAdded)
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
    return QLineEdit::event(event);
}

bool TextBox::eventFilter(QObject *, QEvent *)
{
    forget();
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
        return;
    }
    const auto *surface = static_cast<const QImage *>(device);
    const qreal ratio = surface->devicePixelRatio();

    if (!kept.isNull() && kept.devicePixelRatio() == ratio && kept.deviceIndependentSize() == QSizeF(size())) {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), kept);
        return;
    }

    QLineEdit::paintEvent(event);
    // Kept only when every pixel of the box was just painted, and painted on
    // whole device pixels.
    const QRectF area(QPointF(-offset) * ratio, QSizeF(size()) * ratio);
    if (!(QRegion(rect()) - event->region()).isEmpty() || QRectF(area.toRect()) != area)
        return;
    kept = surface->copy(area.toRect());
    kept.setDevicePixelRatio(ratio);
}

} // namespace platform

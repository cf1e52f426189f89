#include "platform/controls/text_box.h"

#include "platform/controls/fractional_edges.h"
#include "platform/controls/picture_panel.h"
#include "platform/pictures/picture.h"
#include "platform/plain_paint.h"

#include <QBackingStore>
#include <QChildEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>

#include <algorithm>
#include <cmath>

namespace platform {

TextBox::TextBox(QWidget *parent, Border border)
    : QLineEdit(parent)
    , border(border)
{
    setFrame(false);
    if (border == Border::Line)
        setTextMargins(1, 1, 1, 1);
    // Nothing beneath the box is drawn for a blink of its caret.
    setAttribute(Qt::WA_OpaquePaintEvent, paintsEveryPixel());
    // The editing engine is a child object; its caret blinks by its own timer.
    for (QObject *child : children())
        child->installEventFilter(this);
    connect(this, &QLineEdit::textChanged, this, &TextBox::forget);
    connect(this, &QLineEdit::cursorPositionChanged, this, &TextBox::forget);
    connect(this, &QLineEdit::selectionChanged, this, &TextBox::forget);
    // The engine starts its blink afresh, caret shown, without an event.
    connect(QGuiApplication::styleHints(), &QStyleHints::cursorFlashTimeChanged, this, &TextBox::forget);
}

void TextBox::placeLine(qreal offset)
{
    // A line higher by a whole unit is the line edit's own, by its margins;
    // the part of a unit is painted lower, where the caret stays inside the
    // rectangle its blink repaints, which reaches a unit below the line.
    const int lifted = offset < 0 ? 1 : 0;
    setTextMargins(1, 1 - lifted, 1, 1 + lifted);
    lineDrop = offset + lifted;
    forget();
    update();
}

void TextBox::forget()
{
    kept.forget();
}

bool TextBox::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Paint:
    // Questions and a notice: neither changes what the box shows.
    case QEvent::InputMethodQuery:
    case QEvent::ShortcutOverride:
    case QEvent::FocusAboutToChange:
    // The pointer: the line edit keeps its blink through it, and what it
    // changes (the caret's place, a selection, pasted text) comes by the
    // engine's signals.
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return QLineEdit::event(event);
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool handled = QLineEdit::event(event);
        // The line edit shows the caret on gaining the focus, in its shown
        // phase, unless text is selected or being composed, and hides it on
        // losing it; the text and its scroll stay as they were.
        caretVisible = event->type() == QEvent::FocusIn
            ? (hasSelectedText() || composing || isReadOnly() ? std::nullopt : std::optional(true))
            : std::optional(false);
        blinkOn = true;
        kept.showCaret(caretDrawn());
        return handled;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // What a key changes comes by the engine's signals; a key the line
        // edit takes, and every release, restarts the blink with the caret
        // shown.
        const bool handled = QLineEdit::event(event);
        blinkOn = event->type() == QEvent::KeyRelease || event->isAccepted() ? std::optional(true) : std::nullopt;
        kept.showCaret(caretDrawn());
        return handled;
    }
    case QEvent::InputMethod: {
        forget();
        const auto *input = static_cast<const QInputMethodEvent *>(event);
        composing = !input->preeditString().isEmpty()
            || std::ranges::any_of(input->attributes(), [](const QInputMethodEvent::Attribute &attribute) {
                   return attribute.type == QInputMethodEvent::Cursor && attribute.length == 0;
               });
        blinkOn.reset();
        return QLineEdit::event(event);
    }
    // A call queued to the box (the deferred font fit) or a new font: the
    // paint changes, the caret's blink goes on.
    case QEvent::MetaCall:
    case QEvent::FontChange:
        forget();
        return QLineEdit::event(event);
    case QEvent::ChildAdded:
        static_cast<QChildEvent *>(event)->child()->installEventFilter(this);
        break;
    case QEvent::PaletteChange:
        setAttribute(Qt::WA_OpaquePaintEvent, paintsEveryPixel());
        break;
    default:
        break;
    }
    forget();
    blinkOn.reset();
    return QLineEdit::event(event);
}

bool TextBox::eventFilter(QObject *, QEvent *event)
{
    // The engine's one timer in a box that shows its text as typed is the
    // caret's blink, which changes the caret's phase and nothing else.
    if (event->type() != QEvent::Timer) {
        forget();
        blinkOn.reset();
        return false;
    }
    kept.blink();
    if (blinkOn)
        blinkOn = !*blinkOn;
    // Without kept pixels, the first blink paints the whole box, so that
    // every blink after it shows kept pixels.
    if (!plainPaint && kept.isEmpty()
        && KeptPixels::onWholePixels(rect(), mapTo(window(), QPoint(0, 0)), devicePixelRatio()))
        update();
    return false;
}

std::optional<bool> TextBox::caretDrawn() const
{
    if (caretVisible == false)
        return false;
    if (!caretVisible || composing || !blinkOn)
        return std::nullopt;
    return blinkOn;
}

// The line edit fills its whole place with the base colour, the border
// going over it.
bool TextBox::paintsEveryPixel() const
{
    return palette().brush(QPalette::Base).isOpaque();
}

// The line edit's painter draws the line, its background going with it; the
// border covers the rows it leaves above.
void TextBox::initPainter(QPainter *painter) const
{
    QLineEdit::initPainter(painter);
    painter->translate(0, lineDrop);
}

void TextBox::paintEvent(QPaintEvent *event)
{
    // Only paints onto the window's own surface are kept and shown again;
    // a picture taken of the box is always drawn afresh.
    QPoint offset;
    QPaintDevice *device = redirected(&offset);
    QBackingStore *store = backingStore();
    if (plainPaint || !device || !store || device != store->paintDevice() || device->devType() != QInternal::Image) {
        QLineEdit::paintEvent(event);
        paintEdges();
        return;
    }
    const auto *surface = static_cast<const QImage *>(device);
    kept.fit(*surface, size());

    if (const QImage &shown = kept.shown(); !shown.isNull()) {
        QPainter painter(this);
        painter.resetTransform();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), shown);
        return;
    }
    QLineEdit::paintEvent(event);
    paintEdges();
    kept.keep(*surface, offset, event->region(), rect(), cursorRect() & rect(), caretDrawn());
}

void TextBox::paintEdges()
{
    // Drawn in device pixels.
    QPainter painter(this);
    painter.resetTransform();
    const QTransform toDevice = painter.deviceTransform();
    const QRectF onDevice = toDevice.mapRect(QRectF(rect()));
    painter.setWorldTransform(toDevice.inverted());

    // Where the box's edge falls inside a device pixel, the pixel shows the
    // panel's picture beneath: filled with the box's background, it would
    // cut a line of the picture that the box meets.
    const QRegion parts = partlyCoveredPixels(onDevice);
    const auto *panel = qobject_cast<const PicturePanel *>(parentWidget());
    if (panel && !parts.isEmpty())
        drawPictureInto(painter, parts, panel->picture().image(devicePixelRatioF()),
                        toDevice.map(QPointF(-pos())).toPoint());

    if (border == Border::None)
        return;
    // At a fractional scale a line one unit wide would fall on one pixel and
    // a half, thicker on some sides than others.
    const QRect box = onDevice.toRect();
    const int width = std::max(1, int(std::lround(devicePixelRatioF())));
    const QColor line = palette().color(QPalette::WindowText);
    painter.fillRect(box.left(), box.top(), box.width(), width, line);
    painter.fillRect(box.left(), box.bottom() + 1 - width, box.width(), width, line);
    painter.fillRect(box.left(), box.top(), width, box.height(), line);
    painter.fillRect(box.right() + 1 - width, box.top(), width, box.height(), line);
}

} // namespace platform

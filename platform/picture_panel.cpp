#include "picture_panel.h"

#include "picture.h"

#include <QPaintEvent>
#include <QPainter>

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
    painter.fillRect(event->rect(), palette().color(QPalette::Base));
    painter.drawImage(QPointF(0, 0), background.image(devicePixelRatioF()));
}

} // namespace platform

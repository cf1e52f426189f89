#include "picture_panel.h"

#include "picture.h"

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

void PicturePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.drawPixmap(0, 0, background.pixmap());
}

} // namespace platform

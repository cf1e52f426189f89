#include "picture_panel.h"

#include "picture.h"

#include <QPainter>

namespace platform {

PicturePanel::PicturePanel(QWidget *parent, const Picture &picture)
    : QWidget(parent)
    , background(picture)
{
    setFocusPolicy(Qt::TabFocus);
}

void PicturePanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    painter.drawPixmap(0, 0, background.pixmap());
}

} // namespace platform

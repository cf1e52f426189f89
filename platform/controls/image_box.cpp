/*
 * Draws a borrowed picture at the device's scale and turns a left press and release inside the box
 * into one queued click.
 */
#include "platform/controls/image_box.h"

#include "platform/pictures/picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

ImageBox::ImageBox(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ImageBox::setPicture(const Picture *picture)
{
    // Only the pointer is kept, so the picture must outlive its use here; null paints nothing.
    shown = picture;
    update();
}

void ImageBox::click()
{
    QMetaObject::invokeMethod(this, &ImageBox::clicked, Qt::QueuedConnection);
}

void ImageBox::paintEvent(QPaintEvent *)
{
    if (!shown)
        return;
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), shown->image(devicePixelRatioF()));
}

void ImageBox::mousePressEvent(QMouseEvent *event)
{
    // Another button pressed while the left is held clears this, so the left's release no longer
    // clicks.
    pressed = event->button() == Qt::LeftButton;
}

// Like a button: the click counts when the button comes up inside the control.
void ImageBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool clicks = pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed = false;
    if (clicks)
        click();
}

} // namespace platform

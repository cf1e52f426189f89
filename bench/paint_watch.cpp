#include "paint_watch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

PaintWatch::PaintWatch(QWidget &widget)
{
    widget.installEventFilter(this);
}

bool PaintWatch::runUntilPainted(const std::function<void()> &action)
{
    painted = false;
    action();
    const QDeadlineTimer deadline(5000);
    // The paint and its flush to the screen happen in one pass of the loop.
    while (!painted && !deadline.hasExpired())
        QCoreApplication::processEvents();
    return painted;
}

bool PaintWatch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        painted = true;
    return false;
}

/*
 * Filters the events of the given widgets and runs the event loop until each has had a paint event
 * since the action began.
 */
#include "bench/paint_watch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QWidget>

#include <algorithm>

PaintWatch::PaintWatch(std::initializer_list<QWidget *> watched)
    : widgets(watched.begin(), watched.end())
{
    for (QObject *widget : widgets)
        widget->installEventFilter(this);
}

bool PaintWatch::runUntilPainted(const std::function<void()> &action)
{
    // Refilled before the action, so that a paint made within it counts too.
    unpainted = widgets;
    action();
    const QDeadlineTimer deadline(5000);
    // The paints and their flush to the screen happen in one pass of the loop.
    while (!unpainted.empty() && !deadline.hasExpired())
        QCoreApplication::processEvents();
    return unpainted.empty();
}

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        std::erase(unpainted, watched);
    // Not consumed: the widget still has to do the painting.
    return false;
}

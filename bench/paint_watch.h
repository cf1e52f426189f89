#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Tells when a widget has been painted, by watching its events from outside,
// so that the window under measurement needs no hook of its own.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget &widget);

    // Runs the action, then the event loop until the widget has been painted
    // and the paint flushed; false when that takes more than five seconds.
    bool runUntilPainted(const std::function<void()> &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool painted = false;
};

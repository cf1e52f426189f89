#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>
#include <vector>

class QWidget;

// Tells when widgets have been painted, by watching their events from
// outside, so that the window under measurement needs no hook of its own.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(std::initializer_list<QWidget *> widgets);

    // Runs the action, then the event loop until every widget has been
    // painted and the paint flushed; false when that takes more than five
    // seconds.
    bool runUntilPainted(const std::function<void()> &action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<QObject *> unpainted;
    std::vector<QObject *> widgets;
};

#pragma once

#include <QWidget>

namespace platform {

class Picture;

// An image control: shows a shared picture at its own size, made for the
// screen's scale, from the top-left corner, never takes the focus, and clicks
// anywhere in its rectangle.
class ImageBox final : public QWidget {
    Q_OBJECT

public:
    explicit ImageBox(QWidget *parent);

    const Picture *picture() const { return shown; }
    void setPicture(const Picture *picture);

    // Clicks once the event being handled has been delivered, so that a modal
    // box the click opens comes after it, as a button's does, and a screen
    // reader that follows the mouse sees the box come.
    void click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    const Picture *shown = nullptr;
    bool pressed = false;
};

} // namespace platform

#pragma once

#include <QWidget>

namespace platform {

class Picture;

// A borderless panel that draws its picture, made for the screen's scale, at
// its top-left corner; where the picture ends, the window background colour shows.
class PicturePanel final : public QWidget {
    Q_OBJECT

public:
    PicturePanel(QWidget *parent, const Picture &picture);

    const Picture &picture() const { return background; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const Picture &background;
};

} // namespace platform

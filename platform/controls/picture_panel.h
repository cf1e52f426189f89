#pragma once

#include <QWidget>

class QPainter;

namespace platform {

class Picture;

// A borderless panel that draws its picture, made for the screen's scale, at
// its top-left corner; where the picture ends, the window background colour shows.
class PicturePanel final : public QWidget {
    Q_OBJECT

public:
    PicturePanel(QWidget *parent, const Picture &picture);

    // What a text box on the panel shows where its edges fall inside a pixel.
    const Picture &picture() const { return background; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void paintEdgesOfPanelsAbove(QPainter &painter) const;
    void updateEdges();

    const Picture &background;
};

} // namespace platform

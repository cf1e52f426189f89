#pragma once

#include "controls/kept_pixels.h"

#include <QLineEdit>

namespace platform {

// A single-line text box that shows again the pixels it last painted when it
// is repainted unchanged, as when a panel above it hides or the caret blinks.
// The toolkit's line edit measures and draws its whole text on every paint,
// even of the caret's few pixels: tens of milliseconds for 100,000
// characters. Anything else that reaches the box or its editing engine (an
// event, a change of text, caret or selection) drops the kept pixels, and the
// next paint is the line edit's own.
class TextBox final : public QLineEdit {
    Q_OBJECT

public:
    // Without a frame, or inside a line of the window's text colour, one
    // pixel wide. The box draws the line itself: a style sheet would bring a
    // style engine of its own, half a megabyte at start.
    enum class Border { None, Line };

    TextBox(QWidget *parent, Border border);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void forget();
    void paintEdges();

    KeptPixels kept;
    const Border border;
};

} // namespace platform

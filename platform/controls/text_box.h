#pragma once

#include "platform/controls/kept_pixels.h"

#include <QLineEdit>

#include <optional>

namespace platform {

// A single-line text box that shows again the pixels it last painted when it
// is repainted unchanged, as when a panel above it hides or the caret blinks.
// The toolkit's line edit measures and draws its whole text on every paint,
// even of the caret's few pixels: tens of milliseconds for 100,000
// characters. Anything else that reaches the box or its editing engine (an
// event but the pointer's, a change of text, caret or selection) drops the
// kept pixels, and the next paint is the line edit's own; a change of focus
// shows the pixels of the caret's phase it brings, where the box can tell it
// from what it has seen.
class TextBox final : public QLineEdit {
    Q_OBJECT

public:
    // Without a frame, or inside a line of the window's text colour, one
    // pixel wide. The box draws the line itself: a style sheet would bring a
    // style engine of its own, half a megabyte at start.
    enum class Border { None, Line };

    TextBox(QWidget *parent, Border border);

    // Moves a bordered box's typed line by that many units, less than one
    // either way, from where the line edit centres it on whole units: at a
    // fractional scale the one place clear of both borders may lie between.
    void placeLine(qreal offset);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void initPainter(QPainter *painter) const override;

private:
    void forget();
    void paintEdges();
    // Whether the line edit's next paint draws the caret, while the box knows.
    std::optional<bool> caretDrawn() const;
    bool paintsEveryPixel() const;

    KeptPixels kept;
    // The line edit's caret as the box follows it from the events it sees:
    // shown at all, and in which phase of its blink.
    std::optional<bool> caretVisible;
    std::optional<bool> blinkOn;
    // Text being composed, or a caret an input method hides.
    bool composing = false;
    // How far below the line edit's place the line is painted, under a unit.
    qreal lineDrop = 0;
    const Border border;
};

} // namespace platform

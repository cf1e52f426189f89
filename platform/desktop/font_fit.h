#pragma once

class QFont;
class QPushButton;

namespace platform {

class TextBox;

// The font sized in the window's own units, which the pictures follow: its
// points taken at 96 dpi. Left in points it would follow the desktop's dpi,
// which parts from the window's scale wherever Qt rounds the scale.
QFont inWindowUnits(QFont font);

// The desktop's font family at the desktop's size in window units, or at the largest smaller
// size at which a line of typed text, Latin or Japanese, stands within the
// box's inner height; inside a border, with a row of the box's background
// between the line and the border, the line placed between whole units
// where only that keeps it clear. Both fits run once the window's first
// paint is on the screen, or before, when the control needs its font sooner.
void fitTypedLine(TextBox &box, int innerHeight);

// The same for a button's caption, which must show whole inside its frame.
void fitCaption(QPushButton &button);

} // namespace platform

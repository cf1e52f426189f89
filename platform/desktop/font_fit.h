#pragma once

class QLineEdit;
class QPushButton;

namespace platform {

// The desktop's font family at the desktop's size, or at the largest smaller
// size at which a line of typed text, Latin or Japanese, stands within the
// box's inner height; inside a border, with a row of the box's background
// between the line and the border.
void fitTypedLine(QLineEdit &box, int innerHeight);

// The same for a button's caption, which must show whole inside its frame.
void fitCaption(QPushButton &button);

} // namespace platform

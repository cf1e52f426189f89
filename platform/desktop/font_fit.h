#pragma once

#include <QPalette>

class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {

// The pictures were painted for light system colours: white window and box
// backgrounds, black text. The window keeps them under any desktop scheme;
// the warning box, a window of its own, follows the desktop.
QPalette paintedPalette();

// The desktop's font family at the desktop's size, or at the largest smaller
// size at which a line of typed text, Latin or Japanese, stands within the
// box's inner height; inside a border, with a row of the box's background
// between the line and the border.
void fitTypedLine(QLineEdit &box, int innerHeight);

// The same for a button's caption, which must show whole inside its frame.
void fitCaption(QPushButton &button);

// Where Qt draws the title bar itself (Wayland without server-side
// decorations) it offers maximise even to a fixed-size window, and the
// compositor then insists on the maximised size: a window that keeps its
// fixed size is cut off with a protocol error. The fixed size gives way
// while the compositor has the window maximised or full screen, the window
// asks to be normal again at once, and the fixed size comes back with it.
// Every window the program opens takes it, the warning box too.
void yieldFixedSizeWhenMaximised(QWidget &window);

} // namespace platform

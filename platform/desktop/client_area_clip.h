#pragma once

class QWidget;

namespace platform {

// A window manager that ignores the fixed size, as a tiling one does, makes
// the window larger than its client area, and would show what lies beyond
// it: the hand-raising panels and the mascot's spare frames. While it is
// larger, each of the window's children is masked to its part within the
// client area (the size the window has now); the controls keep their
// places, sizes and Tab stops, and beyond the client area only the window's
// background shows.
void clipToClientArea(QWidget &window);

} // namespace platform

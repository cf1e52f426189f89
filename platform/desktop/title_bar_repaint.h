#pragma once

class QWidget;

namespace platform {

// Where Qt draws the title bar itself (Wayland), it redraws the bar as the
// window gains or loses the keyboard only in the next frame, or, with no
// frame of the window's own due, into the buffer the compositor still
// holds; weston never shows that, and the bar stays drawn active or
// inactive as it was. Each change of the focus window makes a frame of the
// window's own that carries the bar. Nothing is done elsewhere, where the
// desktop draws the title bar.
void repaintTitleBarOnActivation(QWidget &window);

} // namespace platform

#pragma once

#include <QPalette>

namespace platform {

// The pictures were painted for light system colours: white window and box
// backgrounds, black text. The window keeps them under any desktop scheme;
// the warning box, a window of its own, follows the desktop.
QPalette paintedPalette();

} // namespace platform

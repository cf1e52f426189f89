#pragma once

namespace platform {

// The status the program ends with when it finds no display to open.
inline constexpr int noDisplayStatus = 1;

// When no display opens, the toolkit prints its plugins, advises reinstalling
// and aborts. Until releaseStartupMessages, its messages are held back: if
// that happens, the program says in one line which display it could not open
// and ends with noDisplayStatus. Call before the application object is made.
void holdStartupMessages();

// Once the application object exists: passes on what was held and lets the
// toolkit's messages through as they come.
void releaseStartupMessages();

} // namespace platform

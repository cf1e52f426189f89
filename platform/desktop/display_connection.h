#pragma once

namespace platform {

// Under X each blink of the caret flushes a few hundred bytes; through shared
// memory the toolkit then waits on a round trip to the server before it
// paints there again, which costs more than sending the bytes. Paints go
// over the connection itself, unless the user chose otherwise. Call before
// the application object is made.
void sendPaintsOverTheConnection();

// Qt's Wayland client can hang in its teardown at exit: the display's
// destructor waits for its event thread, which waits in a read for another
// reader that never reads. Once the window is closed the program holds
// nothing the system does not take back, so on Wayland it ends here with
// the status; elsewhere it returns it.
int endAfterEventLoop(int status);

// Whether the windows show through Qt's Wayland client, by any of its plugin
// names ("wayland", "wayland-egl", ...).
bool onWayland();

} // namespace platform

#pragma once

namespace platform {

// Keeps GTK's accessibility bridge out of the program, where a platform theme
// built on GTK would load it beside the toolkit's own: the program would then
// appear twice to assistive technology, once with an empty tree. Call before
// the application object is made.
void keepGtkBridgeOut();

} // namespace platform

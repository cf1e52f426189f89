#pragma once

namespace platform {

// Gives the platform's own controls, the toolkit's text boxes and its warning
// boxes the accessible interfaces that screen readers need. Call once, after
// the application object is made (the toolkit asks the factory installed last
// first) and before the first control is created.
//
// A warning is read once, with the box's button: a screen reader that sees the
// box open speaks its title and then the focused button, while one that takes
// the box in quietly (Orca, when it handles the mouse click that opened the
// box only once the box is up) speaks the button alone. So the button gives
// the warning as its description (showWarning sets it), and the warning's
// text names the button as what it labels, which keeps screen readers from
// reading it with the title.
void installAccessibleInterfaces();

} // namespace platform

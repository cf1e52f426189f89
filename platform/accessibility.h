#pragma once

namespace platform {

class CaptionLabel;

// Gives the platform's own controls the accessible interfaces that screen
// readers need. Call once, before the first control is created.
void installAccessibleInterfaces();

// Screen readers speak the label's caption each time the label comes into
// view: it is presented as a notification, since AT-SPI offers no other
// event that they speak for a control without the focus.
void announceWhenShown(CaptionLabel &label);
bool isAnnouncedWhenShown(const CaptionLabel &label);

} // namespace platform

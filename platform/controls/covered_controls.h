#pragma once

class QWidget;

namespace platform {

// Whether a shown picture panel stacked above the control, or above one of
// the panels that hold it, covers it whole: a screen reader then finds it
// neither showing nor visible, as a sighted user does not see it. Its place
// in the Tab order stays.
bool isWhollyCovered(const QWidget &control);

// Whether a sighted user could see none of the control: it is wholly
// covered, or lies wholly beyond the window's client area (the hand-raising
// panels). A screen reader then finds it neither showing nor visible.
bool isOutOfSight(const QWidget &control);

// Tells assistive technology of the controls that a panel, just shown or
// hidden, covers or uncovers, as it would of a control shown or hidden.
void announceCoverChange(const QWidget &panel);

} // namespace platform

#include "ui/layout.h"

// A name as the window's code would write it, one letter off its row's.
constexpr ui::ControlName misspelled("lblKeka");

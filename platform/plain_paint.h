#pragma once

namespace platform {

// Built with NUPO_PLAIN_PAINT on, the controls paint and the pictures are
// read by the toolkit alone, without the pieces that only make them faster
// (docs/code.md lists them); what the window shows is the same either way.
inline constexpr bool plainPaint = NUPO_PLAIN_PAINT;

} // namespace platform

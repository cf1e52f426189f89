#pragma once

#include "core/judge.h"
#include "core/judgement.h"

#include <cstdint>
#include <vector>

class QLabel;
class QLineEdit;
class QWidget;

namespace platform {

class ImageBox;
class Picture;

// The operations the window's handlers use, and nothing else of the toolkit.
core::Text text(const QLineEdit &box);
// Each quote, where a typed text lies in the caption or the warning, is drawn
// in its own direction.
void setCaption(QLabel &label, const core::Text &caption, const std::vector<core::Quote> &quotes = {});
void setPanelVisible(QWidget &panel, bool visible);
const Picture *picture(const ImageBox &image);
void setPicture(ImageBox &image, const Picture *picture);
// 0 for no picture; otherwise the object's own, never shared.
std::uint32_t handle(const Picture *picture);
// Modal: returns when the user has closed the box.
void showWarning(QWidget &window, const core::Text &warning, const std::vector<core::Quote> &quotes = {});
// The control that has the window's keyboard focus, or had it last while the
// window was inactive; null for none.
const QWidget *focusedControl(const QWidget &window);
void giveFocus(QWidget &control);

inline constexpr char16_t title[] = u"ヌポの判断";

} // namespace platform

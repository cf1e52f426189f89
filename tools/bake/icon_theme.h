#pragma once

#include <QDir>
#include <QString>
#include <QTextStream>

namespace bake {

// One size of an icon in a desktop theme: a drawing `drawn` pixels wide,
// centred on a transparent canvas `size` pixels wide. Pixel art is never
// enlarged or smoothed, so each size is as crisp as its drawing.
struct IconThemeSize {
    int size;
    int drawn;
};

// The sizes menus, panels and software centres ask for; 22 is the 16-pixel
// drawing with a margin, as panels show it.
inline constexpr IconThemeSize iconThemeSizes[] = {
    {16, 16}, {22, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}, {96, 96}, {128, 128}, {192, 192}, {256, 256},
};

// Bakes the icon source and the drawings of it for other sizes, which lie
// beside it: the frame's own drawings for the desktop scales (nupo1@1.5x.txt
// is 48 pixels wide), and the others by their width (nupo1-16.txt); writes
// THEME/WxH/apps/NAME.png at every size. Tells what went wrong on err and
// returns false.
bool writeIconTheme(const QString &source, const QDir &theme, const QString &name, QTextStream &err);

} // namespace bake

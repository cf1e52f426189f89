#pragma once

#include <QDir>
#include <QString>
#include <QTextStream>

namespace bake {

// One size of an icon in a desktop theme. Pixel art is never smoothed: the
// picture drawn `drawn` pixels wide, each of its pixels a square of `scale`
// screen pixels, centred on a transparent canvas `size` pixels wide.
struct IconThemeSize {
    int size;
    int drawn;
    int scale;
};

// The icon's own size and whole multiples of it, and the small sizes menus
// and panels ask for, from pictures drawn for them.
inline constexpr IconThemeSize iconThemeSizes[] = {
    {16, 16, 1}, {22, 16, 1}, {24, 24, 1}, {32, 32, 1}, {48, 24, 2}, {64, 32, 2}, {128, 32, 4}, {256, 32, 8},
};

// Bakes the icon source and the drawings of it for other sizes, which lie
// beside it (nupo1.txt drawn 16 pixels wide is nupo1-16.txt), and writes
// THEME/WxH/apps/NAME.png at every size. Tells what went wrong on err and
// returns false.
bool writeIconTheme(const QString &source, const QDir &theme, const QString &name, QTextStream &err);

} // namespace bake

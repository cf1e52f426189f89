#pragma once

#include <QDir>
#include <QString>
#include <QTextStream>

namespace bake {

// A desktop icon theme's sizes of an icon: its own and whole multiples, each
// picture pixel a square of screen pixels, never smoothed.
inline constexpr int iconThemeScales[] = {1, 2, 4, 8};

// Bakes the icon source and writes THEME/WxH/apps/NAME.png at every scale.
// Tells what went wrong on err and returns false.
bool writeIconTheme(const QString &source, const QDir &theme, const QString &name, QTextStream &err);

} // namespace bake

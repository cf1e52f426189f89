#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <array>
#include <string_view>

namespace bake {

using Palette = std::array<QRgb, 16>;

enum class Source { Svg, Grid };

// One picture of the program: the name its source and its baked file share,
// its size and the palette it is baked to, in the palette's own order.
struct Picture {
    std::string_view name;
    Source source;
    QSize size;
    Palette palette;

    QString sourceFile() const;
    QString bakedFile() const;
};

const std::array<Picture, 6> &pictures();

// The picture whose source or baked file has this base name, or none.
const Picture *findPicture(const QString &fileName);

// Every icon is also written under this name as a copy of frame 1.
inline constexpr std::string_view windowIcon = "icon.ico";
inline constexpr std::string_view windowIconFrom = "nupo1";

} // namespace bake

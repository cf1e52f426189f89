#pragma once

#include "tools/bake/picture_sources.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace bake {

// A picture reduced to its palette: one index a pixel, rows from the top,
// and for icons which pixels are transparent (those have index 0). The
// palette is the picture's 16 colours; a background above 1x adds up to 240
// mixes of two of them after those.
struct BakedImage {
    QSize size;
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> indices;
    std::vector<bool> transparent;

    std::uint8_t index(int x, int y) const { return indices[std::size_t(y * size.width() + x)]; }
    bool isTransparent(int x, int y) const
    {
        return !transparent.empty() && transparent[std::size_t(y * size.width() + x)];
    }
    QImage toImage(const QColor &ground) const;
    // One byte a pixel, the palette as the colour table.
    QImage toIndexed() const;
};

struct BakeResult {
    BakedImage image;
    QString error; // empty when the bake worked
};

// The palette entry nearest to a colour; the first of equals wins.
int nearestIndex(std::span<const QRgb> palette, QRgb colour);

// The SVG drawn at the scale; the picture's size times the scale, a part
// pixel at the right and bottom edge counted whole. Above 1x a pixel where
// two colours meet takes their mix, as drawn.
BakeResult bakeSvg(const QString &path, const PictureSource &picture, double scale);
// A grid of the picture's size.
BakeResult bakeGrid(const QString &path, const PictureSource &picture);
BakeResult bakeSource(const QString &path, const BakedFile &bake);

// The one-character names of the icons' colours in a grid source.
inline constexpr char transparentPixel = '.';
struct GridColour {
    char letter;
    QRgb colour;
};
inline constexpr GridColour gridColours[] = {
    {'#', 0x000000}, {'W', 0xFFFFFF}, {'e', 0xE8ECE8}, {'l', 0xFFCCFF}, {'P', 0xFF98FF}, {'s', 0xFF7C80},
    {'g', 0xD8D8D8}, {'c', 0xD06868}, {'R', 0x980000}, {'M', 0x680000}, {'O', 0xFF6800}, {'Y', 0xFFFF68},
};

} // namespace bake

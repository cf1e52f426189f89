#pragma once

#include <QColor>
#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <vector>

namespace bake {

using Palette = std::array<QRgb, 16>;

enum class Source { Svg, Grid };

// One picture of the program: the name its source and its baked file share,
// its size and the palette it is baked to, in the palette's own order.
struct PictureSource {
    std::string_view name;
    Source source;
    QSize size;
    Palette palette;

    QString sourceFile() const;
    QString bakedFile() const;
};

const std::array<PictureSource, 6> &pictures();

// The picture whose source or baked file has this base name, or none.
const PictureSource *findPicture(const QString &fileName);

// The desktop scales above 1 that the backgrounds are rendered for and that
// the frames are drawn for; between two the program reduces the larger file.
inline constexpr double pictureScales[] = {1.25, 1.5, 1.75, 2, 2.5, 3};

// One baked file: a picture at one scale. At 1 it is the 16-colour BMP or ICO;
// above, a background is a palette PNG (NAME@1.25x.png) rendered from the same
// SVG, a frame an ICO (NAME@2x.ico) baked from its own grid (NAME@2x.txt),
// the picture's size times the scale (40 pixels at 1.25).
struct BakedFile {
    const PictureSource *picture;
    double scale;

    // The picture's size times the scale, a part pixel counted whole.
    QSize size() const;
    QString sourceFile() const;
    QString bakedFile() const;
};

// Every file there is to bake, each picture's 1x file first.
std::vector<BakedFile> bakes();

// The bake whose baked file has this name, or none.
std::optional<BakedFile> findBake(const QString &fileName);

} // namespace bake

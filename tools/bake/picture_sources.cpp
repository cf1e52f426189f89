/*
 * Names the files that go into and come out of baking the program's pictures, and maps a file name
 * back to its picture. A fixed table gives each picture's name, source kind, size and palette;
 * bakes() expands it over the scales, and the BakedFile methods derive each size and name from a
 * pointer into that table. The two find functions run the other way, so a change to the naming
 * scheme must keep both directions in step.
 */
#include "tools/bake/picture_sources.h"

#include <QFileInfo>

#include <cmath>

namespace bake {

QString PictureSource::sourceFile() const
{
    return QString::fromLatin1(name.data(), name.size()) + QLatin1String(source == Source::Svg ? ".svg" : ".txt");
}

QString PictureSource::bakedFile() const
{
    return QString::fromLatin1(name.data(), name.size()) + QLatin1String(source == Source::Svg ? ".bmp" : ".ico");
}

const std::array<PictureSource, 6> &pictures()
{
    // clang-format off
    static const std::array<PictureSource, 6> table = {
        PictureSource{"main", Source::Svg, {325, 314}, {
            0x010000, 0x271B19, 0x59443C, 0xFF0066, 0xD73333, 0x8A6055, 0xFF4A49, 0xFF3F8C,
            0xEF664D, 0x9F8787, 0xFF9833, 0xFE9699, 0xFFB470, 0xE4C0C6, 0xFADFDB, 0xFFFFFF}},
        PictureSource{"kekka", Source::Svg, {325, 314}, {
            0x000000, 0x1A1211, 0x8B0000, 0x373332, 0xCC0200, 0x814F2E, 0x655E5E, 0xA96F55,
            0x8C8484, 0xC39695, 0xFF9900, 0xFF9999, 0xC0BABA, 0xFFB445, 0xFFCCCC, 0xFFFFFF}},
        PictureSource{"picture1", Source::Svg, {315, 309}, {
            0x0C0A06, 0x352D24, 0x653403, 0x734200, 0x336600, 0x7C5553, 0x996600, 0x688947,
            0xFF6834, 0xCC7C72, 0x939D85, 0xB0BDA4, 0xFF9996, 0xFFB2A1, 0xE5D9C7, 0xFFFFFF}},
        PictureSource{"mkekka", Source::Svg, {319, 300}, {
            0x080A04, 0x2D3C12, 0x693B07, 0x336600, 0x58712D, 0x996600, 0x6B8C46, 0xC9775A,
            0xFF6633, 0xADA381, 0xFF9060, 0xFF9999, 0xC0CBB2, 0xFFB69D, 0xF3E5DB, 0xFFFFFF}},
        PictureSource{"nupo1", Source::Grid, {32, 32}, {
            0x000000, 0xE8ECE8, 0xFFFFFF, 0xFFCCFF, 0xFF98FF, 0xFF7C80, 0xD8D8D8, 0xD06868,
            0x980000, 0x680000, 0xFF6800, 0xFFFF68, 0x000000, 0x000000, 0x000000, 0x000000}},
        PictureSource{"nupo2", Source::Grid, {32, 32}, {
            0x000000, 0xE8ECE8, 0xFFFFFF, 0xFFCCFF, 0xFF98FF, 0xFF7C80, 0x680000, 0x980000,
            0xD06868, 0xFF6800, 0xD8D8D8, 0xFFFF68, 0x000000, 0x000000, 0x000000, 0x000000}},
    };
    // clang-format on
    return table;
}

namespace {

QString scaled(const PictureSource &picture, double scale)
{
    const QString name = QString::fromLatin1(picture.name.data(), picture.name.size());
    return scale == 1 ? name : name + u'@' + QString::number(scale) + u'x';
}

} // namespace

QSize BakedFile::size() const
{
    // Rounding up keeps a part pixel at the edge: 325 x 314 at 1.25 is 406.25 x 392.5 and becomes
    // 407 x 393.
    return {int(std::ceil(picture->size.width() * scale)), int(std::ceil(picture->size.height() * scale))};
}

QString BakedFile::sourceFile() const
{
    // An SVG serves every scale from one file, but a grid needs a separate text file for each.
    return picture->source == Source::Svg ? picture->sourceFile() : scaled(*picture, scale) + QStringLiteral(".txt");
}

QString BakedFile::bakedFile() const
{
    if (picture->source == Source::Grid)
        return scaled(*picture, scale) + QStringLiteral(".ico");
    return scale == 1 ? picture->bakedFile() : scaled(*picture, scale) + QStringLiteral(".png");
}

std::vector<BakedFile> bakes()
{
    // The entries point into the static table, so they stay valid after this list is gone. Six
    // pictures at 1 and at six larger scales make 42 entries.
    std::vector<BakedFile> all;
    for (const PictureSource &picture : pictures()) {
        all.push_back({&picture, 1});
        for (double scale : pictureScales)
            all.push_back({&picture, scale});
    }
    return all;
}

std::optional<BakedFile> findBake(const QString &fileName)
{
    // Any directory is dropped before the comparison, which is exact and case-sensitive. The match
    // is returned by value because the list lasts only for the loop.
    const QString name = QFileInfo(fileName).fileName();
    for (const BakedFile &bake : bakes())
        if (name == bake.bakedFile())
            return bake;
    return std::nullopt;
}

const PictureSource *findPicture(const QString &fileName)
{
    // A larger drawing's source (nupo1@2x.txt) is of the same picture.
    const QString base = QFileInfo(fileName).completeBaseName().section(u'@', 0, 0);
    for (const PictureSource &picture : pictures())
        if (base == QLatin1String(picture.name.data(), picture.name.size()))
            return &picture;
    return nullptr;
}

} // namespace bake

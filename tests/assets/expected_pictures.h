#pragma once

// The pictures as the program is meant to hold them, written down apart from
// the bake tool's own table so that a slip in either shows.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>
#include <cmath>
#include <vector>

using Palette = std::array<QRgb, 16>;

enum class Format { Bitmap, Icon, Png };

struct ExpectedPicture {
    QString file;
    QString source;
    Format format;
    QSize size;
    Palette palette;
};

// clang-format off
inline const std::array<ExpectedPicture, 6> expectedPictures = {
    ExpectedPicture{"main.bmp", "main.svg", Format::Bitmap, {325, 314}, {
        0x010000, 0x271B19, 0x59443C, 0xFF0066, 0xD73333, 0x8A6055, 0xFF4A49, 0xFF3F8C,
        0xEF664D, 0x9F8787, 0xFF9833, 0xFE9699, 0xFFB470, 0xE4C0C6, 0xFADFDB, 0xFFFFFF}},
    ExpectedPicture{"kekka.bmp", "kekka.svg", Format::Bitmap, {325, 314}, {
        0x000000, 0x1A1211, 0x8B0000, 0x373332, 0xCC0200, 0x814F2E, 0x655E5E, 0xA96F55,
        0x8C8484, 0xC39695, 0xFF9900, 0xFF9999, 0xC0BABA, 0xFFB445, 0xFFCCCC, 0xFFFFFF}},
    ExpectedPicture{"picture1.bmp", "picture1.svg", Format::Bitmap, {315, 309}, {
        0x0C0A06, 0x352D24, 0x653403, 0x734200, 0x336600, 0x7C5553, 0x996600, 0x688947,
        0xFF6834, 0xCC7C72, 0x939D85, 0xB0BDA4, 0xFF9996, 0xFFB2A1, 0xE5D9C7, 0xFFFFFF}},
    ExpectedPicture{"mkekka.bmp", "mkekka.svg", Format::Bitmap, {319, 300}, {
        0x080A04, 0x2D3C12, 0x693B07, 0x336600, 0x58712D, 0x996600, 0x6B8C46, 0xC9775A,
        0xFF6633, 0xADA381, 0xFF9060, 0xFF9999, 0xC0CBB2, 0xFFB69D, 0xF3E5DB, 0xFFFFFF}},
    ExpectedPicture{"nupo1.ico", "nupo1.txt", Format::Icon, {32, 32}, {
        0x000000, 0xE8ECE8, 0xFFFFFF, 0xFFCCFF, 0xFF98FF, 0xFF7C80, 0xD8D8D8, 0xD06868,
        0x980000, 0x680000, 0xFF6800, 0xFFFF68, 0x000000, 0x000000, 0x000000, 0x000000}},
    ExpectedPicture{"nupo2.ico", "nupo2.txt", Format::Icon, {32, 32}, {
        0x000000, 0xE8ECE8, 0xFFFFFF, 0xFFCCFF, 0xFF98FF, 0xFF7C80, 0x680000, 0x980000,
        0xD06868, 0xFF6800, 0xD8D8D8, 0xFFFF68, 0x000000, 0x000000, 0x000000, 0x000000}},
};
// clang-format on

// Each panel and the picture it shows.
struct PanelPicture {
    const char *panel;
    const char *file;
    const char *source;
};
inline constexpr PanelPicture panelPictures[] = {
    {"Main", "main.bmp", "main.svg"},
    {"Kekka", "kekka.bmp", "kekka.svg"},
    {"Picture1", "picture1.bmp", "picture1.svg"},
    {"mKekka", "mkekka.bmp", "mkekka.svg"},
};

// The scales above 1 that each background is baked for and each frame drawn for.
inline constexpr double pictureScales[] = {1.25, 1.5, 1.75, 2, 2.5, 3};

inline QString atScale(const QString &file, double scale, const char *suffix)
{
    return file.section(u'.', 0, 0) + u'@' + QString::number(scale) + QStringLiteral("x.") + QLatin1String(suffix);
}

inline QSize timesScale(const QSize &size, double scale)
{
    return {int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale))};
}

// Every baked file: the 1x ones, then at each scale each background as a
// palette PNG and each frame as an icon of its own source, the size times the
// scale with a part pixel counted whole.
inline std::vector<ExpectedPicture> everyBake()
{
    std::vector<ExpectedPicture> all(expectedPictures.begin(), expectedPictures.end());
    for (const ExpectedPicture &picture : expectedPictures) {
        for (double scale : pictureScales) {
            const QSize size = timesScale(picture.size, scale);
            if (picture.format == Format::Bitmap)
                all.push_back({atScale(picture.file, scale, "png"), picture.source, Format::Png, size, picture.palette});
            else
                all.push_back({atScale(picture.file, scale, "ico"), atScale(picture.source, scale, "txt"), Format::Icon,
                               size, picture.palette});
        }
    }
    return all;
}

inline QString resource(const QString &file)
{
    return QStringLiteral(":/assets/") + file;
}

inline QRgb rgb(QRgb pixel)
{
    return pixel & 0xFFFFFF;
}

// Share of the pixels of a rectangle of the picture that have this colour.
inline double share(const QImage &image, const QRect &rect, QRgb colour)
{
    int hits = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            hits += rgb(image.pixel(x, y)) == colour;
    return double(hits) / (rect.width() * rect.height());
}

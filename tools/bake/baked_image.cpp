#include "tools/bake/baked_image.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <limits>

namespace bake {

QImage BakedImage::toImage(const QColor &ground) const
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, isTransparent(x, y) ? ground.rgb() : 0xFF000000 | palette[index(x, y)]);
    return image;
}

QImage BakedImage::toIndexed() const
{
    QImage image(size, QImage::Format_Indexed8);
    QList<QRgb> table;
    for (QRgb colour : palette)
        table.append(0xFF000000 | colour);
    image.setColorTable(table);
    for (int y = 0; y < size.height(); ++y)
        std::copy_n(indices.begin() + std::ptrdiff_t(y) * size.width(), size.width(), image.scanLine(y));
    return image;
}

// Weighted RGB distance ("redmean"): close to how far apart two colours look,
// without leaving integer arithmetic, so every machine bakes the same bytes.
int nearestIndex(const Palette &palette, QRgb colour)
{
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < int(palette.size()); ++i) {
        const long meanRed = (qRed(colour) + qRed(palette[i])) / 2;
        const long r = qRed(colour) - qRed(palette[i]);
        const long g = qGreen(colour) - qGreen(palette[i]);
        const long b = qBlue(colour) - qBlue(palette[i]);
        const long distance = ((512 + meanRed) * r * r >> 8) + 4 * g * g + ((767 - meanRed) * b * b >> 8);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

BakeResult bakeSvg(const QString &path, const PictureSource &picture, double scale)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {{}, path + QStringLiteral(": not a readable SVG")};
    if (renderer.defaultSize() != picture.size)
        return {{},
                QStringLiteral("%1: is %2 x %3, must be %4 x %5")
                    .arg(path)
                    .arg(renderer.defaultSize().width())
                    .arg(renderer.defaultSize().height())
                    .arg(picture.size.width())
                    .arg(picture.size.height())};

    // Every picture stands on a white ground; what lies outside its own
    // rectangle stays out of the part pixels at the edges of a larger bake.
    // (A clip changes the renderer's antialiasing a little, so the 1x bakes
    // go without, as they always have.)
    const BakedFile bake{&picture, scale};
    const QSize size = bake.size();
    const QRectF drawn(QPointF(0, 0), QSizeF(picture.size) * scale);
    QImage rendered(size, QImage::Format_RGB32);
    rendered.fill(Qt::white);
    {
        QPainter painter(&rendered);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        if (scale != 1)
            painter.setClipRect(drawn);
        renderer.render(&painter, drawn);
    }

    BakedImage image{size, picture.palette, {}, {}};
    image.indices.reserve(std::size_t(size.width() * size.height()));
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.indices.push_back(std::uint8_t(nearestIndex(picture.palette, rendered.pixel(x, y))));
    return {image, {}};
}

BakeResult bakeGrid(const QString &path, const PictureSource &picture)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, path + QStringLiteral(": cannot be read")};
    const QList<QByteArray> lines = file.readAll().split('\n');
    const int width = picture.size.width();
    const int height = picture.size.height();
    // A last line break leaves one empty piece behind.
    if (lines.size() != height + 1 || !lines.last().isEmpty())
        return {{}, QStringLiteral("%1: must have %2 lines, each ending in a line break").arg(path).arg(height)};

    BakedImage image{picture.size, picture.palette, {}, {}};
    for (int y = 0; y < height; ++y) {
        const QByteArray &line = lines[y];
        if (line.size() != width)
            return {{}, QStringLiteral("%1:%2: must have %3 characters").arg(path).arg(y + 1).arg(width)};
        for (int x = 0; x < width; ++x) {
            const char c = line[x];
            if (c == transparentPixel) {
                image.indices.push_back(0);
                image.transparent.push_back(true);
                continue;
            }
            const auto named = std::ranges::find(gridColours, c, &GridColour::letter);
            if (named == std::end(gridColours))
                return {{}, QStringLiteral("%1:%2:%3: '%4' names no colour").arg(path).arg(y + 1).arg(x + 1).arg(c)};
            const auto entry = std::ranges::find(picture.palette, named->colour);
            image.indices.push_back(std::uint8_t(entry - picture.palette.begin()));
            image.transparent.push_back(false);
        }
    }
    return {image, {}};
}

BakeResult bakeSource(const QString &path, const BakedFile &bake)
{
    if (bake.picture->source == Source::Svg)
        return bakeSvg(path, *bake.picture, bake.scale);
    PictureSource drawing = *bake.picture;
    drawing.size = bake.size();
    return bakeGrid(path, drawing);
}

} // namespace bake

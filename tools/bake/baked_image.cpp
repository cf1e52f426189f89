#include "tools/bake/baked_image.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace bake {

QImage BakedImage::toImage(const QColor &ground) const
{
    QImage image(size, QImage::Format_RGB32);
    // Transparency is asked first: a transparent pixel also has index 0 and would otherwise come
    // out in the palette's first colour.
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
    // Copied row by row because QImage pads each scan line to a multiple of four bytes: a row 30
    // pixels wide takes 32, and one copy of the whole would slant the picture.
    for (int y = 0; y < size.height(); ++y)
        std::copy_n(indices.begin() + std::ptrdiff_t(y) * size.width(), size.width(), image.scanLine(y));
    return image;
}

namespace {

// Weighted RGB distance ("redmean"): close to how far apart two colours look,
// without leaving integer arithmetic, so every machine bakes the same bytes.
long distance(QRgb one, QRgb other)
{
    const long meanRed = (qRed(one) + qRed(other)) / 2;
    const long r = qRed(one) - qRed(other);
    const long g = qGreen(one) - qGreen(other);
    const long b = qBlue(one) - qBlue(other);
    return ((512 + meanRed) * r * r >> 8) + 4 * g * g + ((767 - meanRed) * b * b >> 8);
}

// Mixes go in sixteenths from one colour to the other.
constexpr int mixSteps = 16;
constexpr std::size_t largestPalette = 256;

QRgb mixOf(QRgb from, QRgb to, int step)
{
    const auto channel = [&](int a, int b) { return (a * (mixSteps - step) + b * step + mixSteps / 2) / mixSteps; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

// The colour of the picture's own, or the mix of two of them, nearest to a
// drawn pixel; a mix is taken where the pixel lies nearer the line between
// the two than to any one colour.
QRgb nearestMix(const Palette &palette, QRgb colour)
{
    QRgb best = palette[std::size_t(nearestIndex(palette, colour))];
    long bestDistance = distance(colour, best);
    for (std::size_t i = 0; i < palette.size(); ++i)
        for (std::size_t j = i + 1; j < palette.size(); ++j) {
            const QRgb from = palette[i], to = palette[j];
            const long dr = qRed(to) - qRed(from), dg = qGreen(to) - qGreen(from), db = qBlue(to) - qBlue(from);
            const long length = dr * dr + dg * dg + db * db;
            if (length == 0)
                continue;
            const long along = (qRed(colour) - qRed(from)) * dr + (qGreen(colour) - qGreen(from)) * dg
                + (qBlue(colour) - qBlue(from)) * db;
            const long step = std::clamp((along * mixSteps * 2 + length) / (2 * length), 1L, long(mixSteps - 1));
            const QRgb mixed = mixOf(from, to, int(step));
            if (const long d = distance(colour, mixed); d < bestDistance) {
                best = mixed;
                bestDistance = d;
            }
        }
    return best;
}

// The picture's colours, then the mixes the most pixels take, as many as a
// palette of one byte holds; a pixel whose mix is left out takes the nearest
// of those.
void toMixedPalette(BakedImage &image, const QImage &rendered, const Palette &palette)
{
    std::map<QRgb, QRgb> chosen;
    std::map<QRgb, long> used;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb colour = rendered.pixel(x, y) & 0xFFFFFF;
            auto found = chosen.find(colour);
            if (found == chosen.end())
                found = chosen.emplace(colour, nearestMix(palette, colour)).first;
            ++used[found->second];
        }
    std::vector<std::pair<long, QRgb>> mixes;
    for (const auto &[mix, pixels] : used)
        if (std::ranges::find(palette, mix) == palette.end())
            mixes.emplace_back(-pixels, mix);
    std::ranges::sort(mixes);
    for (const auto &[pixels, mix] : mixes)
        if (image.palette.size() < largestPalette)
            image.palette.push_back(mix);
    std::map<QRgb, std::uint8_t> indexOf;
    for (int y = 0; y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x) {
            const QRgb mix = chosen[rendered.pixel(x, y) & 0xFFFFFF];
            auto found = indexOf.find(mix);
            if (found == indexOf.end())
                found = indexOf.emplace(mix, std::uint8_t(nearestIndex(image.palette, mix))).first;
            image.indices.push_back(found->second);
        }
}

} // namespace

int nearestIndex(std::span<const QRgb> palette, QRgb colour)
{
    int best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (int i = 0; i < int(palette.size()); ++i) {
        if (const long d = distance(colour, palette[std::size_t(i)]); d < bestDistance) {
            best = i;
            bestDistance = d;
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

    BakedImage image{size, {picture.palette.begin(), picture.palette.end()}, {}, {}};
    image.indices.reserve(std::size_t(size.width() * size.height()));
    if (scale != 1) {
        toMixedPalette(image, rendered, picture.palette);
        return {image, {}};
    }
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

    BakedImage image{picture.size, {picture.palette.begin(), picture.palette.end()}, {}, {}};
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

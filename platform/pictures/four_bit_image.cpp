#include "platform/pictures/four_bit_image.h"

#include <QtEndian>

#include <array>
#include <optional>

namespace platform {

namespace {

constexpr qsizetype fileHeaderSize = 14;
constexpr qsizetype infoHeaderSize = 40;
constexpr qsizetype iconDirectorySize = 6;
constexpr qsizetype iconEntrySize = 16;
// Far above any bake, and small enough that no size below overflows.
constexpr qint32 largestSide = 1 << 14;

bool holds(QByteArrayView data, qint64 offset, qint64 size)
{
    return offset >= 0 && size >= 0 && offset <= data.size() && size <= data.size() - offset;
}

quint16 u16(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<quint16>(data.data() + offset);
}

quint32 u32(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<quint32>(data.data() + offset);
}

qint32 s32(QByteArrayView data, qsizetype offset)
{
    return qFromLittleEndian<qint32>(data.data() + offset);
}

struct Dib {
    qint32 width;
    qint32 height; // of the picture, without an icon's mask
    std::array<QRgb, 16> palette;
    quint32 colours;
    QByteArrayView rows; // bottom row first, each padded to 4 bytes
    QByteArrayView mask; // empty for a bitmap
};

qsizetype rowBytes(qint32 width, int bitsPerPixel)
{
    return (qsizetype(width) * bitsPerPixel + 31) / 32 * 4;
}

// The info header at the start of `dib` and its palette; an icon's header
// counts the mask's rows in its height. A bitmap's rows start at
// `bitmapRows` in `data`, an icon's right after its palette.
std::optional<Dib> readDib(QByteArrayView dib, bool icon, QByteArrayView data = {}, qint64 bitmapRows = 0)
{
    if (!holds(dib, 0, infoHeaderSize) || u32(dib, 0) != infoHeaderSize || u16(dib, 12) != 1 || u16(dib, 14) != 4
        || u32(dib, 16) != 0)
        return {};
    Dib result{};
    result.width = s32(dib, 4);
    const qint32 storedHeight = s32(dib, 8);
    if (result.width <= 0 || result.width > largestSide || storedHeight <= 0 || storedHeight > 2 * largestSide
        || (icon && storedHeight % 2 != 0))
        return {};
    result.height = icon ? storedHeight / 2 : storedHeight;
    if (result.height > largestSide)
        return {};
    result.colours = u32(dib, 32) == 0 ? 16 : u32(dib, 32);
    if (result.colours > 16 || !holds(dib, infoHeaderSize, qint64(result.colours) * 4))
        return {};
    for (quint32 i = 0; i < result.colours; ++i)
        result.palette[i] = qRgb(uchar(dib[infoHeaderSize + 4 * i + 2]), uchar(dib[infoHeaderSize + 4 * i + 1]),
                                 uchar(dib[infoHeaderSize + 4 * i]));

    const qint64 pixelBytes = qint64(rowBytes(result.width, 4)) * result.height;
    if (!icon) {
        if (!holds(data, bitmapRows, pixelBytes))
            return {};
        result.rows = data.sliced(bitmapRows, pixelBytes);
        return result;
    }
    const qint64 rowsAt = infoHeaderSize + qint64(result.colours) * 4;
    const qint64 maskBytes = qint64(rowBytes(result.width, 1)) * result.height;
    if (!holds(dib, rowsAt, pixelBytes + maskBytes))
        return {};
    result.rows = dib.sliced(rowsAt, pixelBytes);
    result.mask = dib.sliced(rowsAt + pixelBytes, maskBytes);
    return result;
}

// A byte holding an index that the palette does not name is refused: a
// palette of fewer than 16 colours leaves some.
bool namesOnlyItsColours(const Dib &dib, const uchar *row)
{
    const qint32 bytesUsed = (dib.width + 1) / 2;
    for (qint32 i = 0; i < bytesUsed; ++i)
        if ((row[i] >> 4) >= dib.colours || (row[i] & 0xF) >= dib.colours)
            return false;
    return true;
}

// The palette index of pixel x in a row of 4-bit pixels, high nibble first.
uchar indexAt(const uchar *row, qint32 x)
{
    return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF;
}

// A bitmap stays one byte a pixel, its palette the colour table.
QImage paintIndexed(const Dib &dib)
{
    QImage image(dib.width, dib.height, QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    image.setColorTable(QList<QRgb>(dib.palette.begin(), dib.palette.begin() + dib.colours));
    const qsizetype stride = rowBytes(dib.width, 4);
    const auto *rows = reinterpret_cast<const uchar *>(dib.rows.data());
    for (qint32 y = 0; y < dib.height; ++y) {
        const uchar *row = rows + (dib.height - 1 - y) * stride;
        if (!namesOnlyItsColours(dib, row))
            return {};
        uchar *pixels = image.scanLine(y);
        for (qint32 x = 0; x < dib.width; ++x)
            pixels[x] = indexAt(row, x);
    }
    return image;
}

// An icon's mask clears pixels, which a colour table cannot hold.
QImage paintMasked(const Dib &dib)
{
    QImage image(dib.width, dib.height, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    const qsizetype stride = rowBytes(dib.width, 4);
    const qsizetype maskStride = rowBytes(dib.width, 1);
    const auto *rows = reinterpret_cast<const uchar *>(dib.rows.data());
    const auto *mask = reinterpret_cast<const uchar *>(dib.mask.data());
    for (qint32 y = 0; y < dib.height; ++y) {
        const qsizetype stored = dib.height - 1 - y;
        const uchar *row = rows + stored * stride;
        if (!namesOnlyItsColours(dib, row))
            return {};
        const uchar *clear = mask + stored * maskStride;
        auto *pixels = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (qint32 x = 0; x < dib.width; ++x) {
            pixels[x] = clear[x / 8] & (0x80 >> (x % 8)) ? 0 : dib.palette[indexAt(row, x)];
        }
    }
    return image;
}

std::optional<Dib> readBitmap(QByteArrayView data)
{
    if (!holds(data, 0, fileHeaderSize))
        return {};
    return readDib(data.sliced(fileHeaderSize), false, data, u32(data, 10));
}

std::optional<Dib> readIcon(QByteArrayView data)
{
    if (!holds(data, 0, iconDirectorySize + iconEntrySize) || u16(data, 4) != 1)
        return {};
    const qsizetype entry = iconDirectorySize;
    const quint32 size = u32(data, entry + 8);
    const quint32 offset = u32(data, entry + 12);
    if (!holds(data, offset, size))
        return {};
    const auto dib = readDib(data.sliced(offset, size), true);
    // The directory's sizes, 0 for 256, must be the image's own.
    const auto side = [](uchar stated) { return stated == 0 ? 256 : int(stated); };
    if (!dib || side(uchar(data[entry])) != dib->width || side(uchar(data[entry + 1])) != dib->height)
        return {};
    return dib;
}

// A bitmap's or an icon's image; an icon's has its mask.
std::optional<Dib> readFourBitImage(QByteArrayView data)
{
    if (data.startsWith("BM"))
        return readBitmap(data);
    if (data.startsWith(QByteArrayView("\0\0\1\0", 4)))
        return readIcon(data);
    return {};
}

} // namespace

QImage decodeFourBitImage(QByteArrayView data)
{
    const auto dib = readFourBitImage(data);
    if (!dib)
        return {};
    return dib->mask.isEmpty() ? paintIndexed(*dib) : paintMasked(*dib);
}

QSize fourBitImageSize(QByteArrayView data)
{
    const auto dib = readFourBitImage(data);
    return dib ? QSize(dib->width, dib->height) : QSize();
}

} // namespace platform

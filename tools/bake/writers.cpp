#include "tools/bake/writers.h"

#include <QBuffer>
#include <QImageWriter>

#include <span>

namespace bake {

namespace {

constexpr int infoHeaderSize = 40;
constexpr int paletteSize = 16 * 4;
constexpr int pixelsPerMetre = 3780; // 96 dots per inch

// Low byte first whatever the machine: 3780, or 0x0EC4, becomes C4 0E.
void put16(QByteArray &out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

void put32(QByteArray &out, qint64 value)
{
    put16(out, int(value & 0xFFFF));
    put16(out, int((value >> 16) & 0xFFFF));
}

int rowBytes(int width, int bitsPerPixel)
{
    // Rows are padded to whole groups of four bytes: 325 pixels at 4 bits are 1300 bits, so 41
    // groups or 164 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

void putInfoHeader(QByteArray &out, int width, int height, int imageBytes, int pixelsPerMetre)
{
    put32(out, infoHeaderSize);
    put32(out, width);
    put32(out, height);
    put16(out, 1); // planes
    put16(out, 4); // bits a pixel
    put32(out, 0); // no compression
    put32(out, imageBytes);
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, 16); // colours used
    put32(out, 0);  // all colours important
}

// The picture's own 16 colours: the 4-bit files hold no mixes.
void putPalette(QByteArray &out, const std::vector<QRgb> &palette)
{
    for (QRgb colour : std::span(palette).first(16)) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append('\0');
    }
}

// Rows from the bottom up, two pixels a byte, the left one in the high half.
void putPixels(QByteArray &out, const BakedImage &image)
{
    const int padded = rowBytes(image.size.width(), 4);
    for (int y = image.size.height() - 1; y >= 0; --y) {
        // Starting from zero lets each pixel be ORed in: indices 10 and 3 give 0xA3. An index has
        // to fit 4 bits, or a right pixel would spill into the left one's half.
        QByteArray row(padded, '\0');
        for (int x = 0; x < image.size.width(); ++x)
            row[x / 2] = char(row[x / 2] | (image.index(x, y) << (x % 2 ? 0 : 4)));
        out.append(row);
    }
}

void putMask(QByteArray &out, const BakedImage &image)
{
    const int padded = rowBytes(image.size.width(), 1);
    for (int y = image.size.height() - 1; y >= 0; --y) {
        // A set bit marks a transparent pixel, the leftmost in the high bit: x = 10 sets 0x20 in
        // byte 1.
        QByteArray row(padded, '\0');
        for (int x = 0; x < image.size.width(); ++x)
            if (image.isTransparent(x, y))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
}

} // namespace

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(0); // the strongest compression
    // A failed write gives an empty array, which the caller has to check for.
    return writer.write(image) ? bytes : QByteArray();
}

QByteArray bmpBytes(const BakedImage &image)
{
    const int pixelBytes = rowBytes(image.size.width(), 4) * image.size.height();
    // 14 + 40 + 64 = 118, where the pixels start.
    const int offset = 14 + infoHeaderSize + paletteSize;
    QByteArray out;
    out.append("BM");
    put32(out, offset + pixelBytes);
    put32(out, 0); // reserved
    put32(out, offset);
    putInfoHeader(out, image.size.width(), image.size.height(), pixelBytes, pixelsPerMetre);
    putPalette(out, image.palette);
    putPixels(out, image);
    return out;
}

QByteArray icoBytes(const BakedImage &image)
{
    const int width = image.size.width();
    const int height = image.size.height();
    // A 32 by 32 icon has 512 bytes of colour and 128 of mask.
    const int imageBytes = rowBytes(width, 4) * height + rowBytes(width, 1) * height;
    const int headerBytes = 6 + 16;
    QByteArray out;
    put16(out, 0); // reserved
    put16(out, 1); // an icon
    put16(out, 1); // one image
    // Width and height get one byte each; 256 becomes 0, which the format reads as 256.
    out.append(char(width));
    out.append(char(height));
    out.append(char(16)); // colours
    out.append('\0');
    put16(out, 1); // planes
    put16(out, 4); // bits a pixel
    put32(out, infoHeaderSize + paletteSize + imageBytes);
    put32(out, headerBytes);
    // An icon's bitmap header counts the colour data and the mask as one image of twice the height.
    putInfoHeader(out, width, 2 * height, imageBytes, 0);
    putPalette(out, image.palette);
    putPixels(out, image);
    putMask(out, image);
    return out;
}

} // namespace bake

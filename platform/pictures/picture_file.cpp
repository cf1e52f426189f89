#include "platform/pictures/picture_file.h"

#include "platform/pictures/four_bit_image.h"
#include "platform/plain_paint.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace platform {

namespace {

// Told the format, a reader loads no image plugin to ask each whether it
// knows the file: BMP and PNG need none, ICO its own.
void tellFormat(QImageReader &reader)
{
    reader.setFormat(QFileInfo(reader.fileName()).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

bool opaqueColours(const QImage &image)
{
    return std::ranges::all_of(image.colorTable(), [](QRgb colour) { return qAlpha(colour) == 255; });
}

QImage held(QImage image)
{
    if (image.format() != QImage::Format_Indexed8 || !opaqueColours(image))
        convertToSurface(image);
    return image;
}

QByteArray bytesOf(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The 1x bakes are decoded here: the toolkit's reader looks through its image
// plugins first and loads the icon one, which cost more than the decoding.
QImage readPicture(const QString &resource)
{
    if (QImage decoded = plainPaint ? QImage() : decodeFourBitImage(bytesOf(resource)); !decoded.isNull())
        return held(std::move(decoded));
    QImageReader reader(resource);
    tellFormat(reader);
    return held(reader.read());
}

QSize pictureSize(const QString &resource)
{
    if (const QSize size = plainPaint ? QSize() : fourBitImageSize(bytesOf(resource)); size.isValid())
        return size;
    QImageReader reader(resource);
    tellFormat(reader);
    return reader.size();
}

void convertToSurface(QImage &image)
{
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

} // namespace platform

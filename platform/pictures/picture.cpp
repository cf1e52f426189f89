#include "pictures/picture.h"

#include "pictures/four_bit_image.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::uint32_t nextHandle()
{
    static std::uint32_t last = 0;
    return ++last;
}

// Told the format, a reader loads no image plugin to ask each whether it
// knows the file: BMP and PNG need none, ICO its own.
void tellFormat(QImageReader &reader)
{
    reader.setFormat(QFileInfo(reader.fileName()).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
}

// Every picture lies among the others; their folder is listed once. Listed
// by name alone: asked whether each entry is a hidden or system file or a
// file at all, the resource system reads the head of every file's data, and
// the kernel maps in the pages of the larger bakes around those heads.
const QStringList &filesBeside(const QFileInfo &file)
{
    static QHash<QString, QStringList> listed;
    const QString folder = file.path();
    auto found = listed.constFind(folder);
    if (found == listed.constEnd()) {
        constexpr auto byName = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        found = listed.insert(folder, QDir(folder).entryList(byName, QDir::NoSort));
    }
    return *found;
}

void convertToSurface(QImage &image)
{
    image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

bool opaqueColours(const QImage &image)
{
    return std::ranges::all_of(image.colorTable(), [](QRgb colour) { return qAlpha(colour) == 255; });
}

// Held as the screen's surface takes it, or at one byte a pixel where the
// file has a palette of opaque colours: a panel copies those onto the surface
// itself, and they take a quarter of the memory.
QImage held(QImage image)
{
    if (image.format() != QImage::Format_Indexed8 || !opaqueColours(image))
        convertToSurface(image);
    return image;
}

// The 1x bakes are decoded here: the toolkit's reader looks through its image
// plugins first and loads the icon one, which cost more than the decoding.
QImage read(const QString &resource)
{
    QFile file(resource);
    if (file.open(QIODevice::ReadOnly)) {
        QImage decoded = decodeFourBitImage(file.readAll());
        if (!decoded.isNull())
            return held(std::move(decoded));
    }
    QImageReader reader(resource);
    tellFormat(reader);
    return held(reader.read());
}

} // namespace

Picture::Picture(const QString &resource)
    : id(nextHandle())
{
    bakes.push_back({1, resource});
    const QFileInfo file(resource);
    const QString prefix = file.completeBaseName() + u'@';
    // Matched by hand: a name filter would bring in the regular expression
    // engine, half a megabyte resident, for this alone.
    for (const QString &name : filesBeside(file)) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const qreal scale = name.mid(prefix.size()).section(u'x', 0, 0).toDouble(&ok);
        if (ok && scale > 1)
            bakes.push_back({scale, file.dir().filePath(name)});
    }
    std::ranges::sort(bakes, {}, &Bake::scale);
}

const Picture::Bake &Picture::bakeFor(qreal devicePixelRatio) const
{
    const auto atOrAbove = std::ranges::find_if(
        bakes, [&](const Bake &bake) { return bake.scale >= devicePixelRatio || qFuzzyCompare(bake.scale, devicePixelRatio); });
    return atOrAbove != bakes.end() ? *atOrAbove : bakes.back();
}

const QImage &Picture::image(qreal devicePixelRatio) const
{
    if (!shown.isNull() && qFuzzyCompare(shownRatio, devicePixelRatio))
        return shown;
    const Bake &bake = bakeFor(devicePixelRatio);
    QImage image = read(bake.resource);
    if (!qFuzzyCompare(bake.scale, devicePixelRatio)) {
        // Smooth scaling mixes colours, which a colour table cannot hold.
        convertToSurface(image);
        QImageReader original(bakes.front().resource);
        tellFormat(original);
        const QSize size = original.size();
        const QSize scaled(int(std::ceil(size.width() * devicePixelRatio)), int(std::ceil(size.height() * devicePixelRatio)));
        image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    shown = std::move(image);
    shownRatio = devicePixelRatio;
    return shown;
}

QIcon Picture::icon() const
{
    QIcon icon;
    for (const Bake &bake : bakes) {
        // Held at its size in pixels: the reader gives an @2x file a ratio of 2.
        QImage image = read(bake.resource);
        image.setDevicePixelRatio(1);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

} // namespace platform

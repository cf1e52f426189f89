#include "icon_theme.h"

#include "baked_image.h"

#include <QBuffer>
#include <QImage>
#include <QSaveFile>

namespace bake {

namespace {

QImage withTransparency(const BakedImage &icon)
{
    QImage image(icon.size, QImage::Format_ARGB32);
    for (int y = 0; y < icon.size.height(); ++y)
        for (int x = 0; x < icon.size.width(); ++x)
            image.setPixel(x, y, icon.isTransparent(x, y) ? 0 : 0xFF000000 | icon.palette[icon.index(x, y)]);
    return image;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

bool writeIconTheme(const QString &source, const QDir &theme, const QString &name, QTextStream &err)
{
    const Picture *picture = findPicture(source);
    if (!picture || picture->source != Source::Grid) {
        err << source << ": no icon has this name\n";
        return false;
    }
    const BakeResult baked = bakeSource(source, *picture);
    if (!baked.error.isEmpty()) {
        err << baked.error << '\n';
        return false;
    }
    const QImage icon = withTransparency(baked.image);
    for (const int scale : iconThemeScales) {
        const QSize size = icon.size() * scale;
        const QString folder = QStringLiteral("%1x%2/apps").arg(size.width()).arg(size.height());
        const QString path = theme.filePath(folder + u'/' + name + QStringLiteral(".png"));
        const QByteArray bytes = pngBytes(icon.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        QSaveFile file(path);
        if (!theme.mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
            || !file.commit()) {
            err << path << ": cannot be written\n";
            return false;
        }
    }
    return true;
}

} // namespace bake

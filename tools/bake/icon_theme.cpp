/*
 * Turns one grid-drawn icon into PNG files for a desktop theme, one for each entry of
 * iconThemeSizes. Each distinct drawing width is first baked from its own source file and kept in
 * a map by that width. A second pass then centres the drawings on their canvases and writes them
 * out. Since the passes are separate, a drawing that fails to bake stops the work before a single
 * file is written.
 */
#include "tools/bake/icon_theme.h"

#include "tools/bake/baked_image.h"
#include "tools/bake/writers.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSaveFile>

#include <map>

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

QImage placed(const QImage &drawn, const IconThemeSize &size)
{
    if (size.drawn == size.size)
        return drawn;
    QImage canvas(size.size, size.size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    // For the 22-pixel entry this is (22 - 16) / 2 = 3 clear pixels on each side.
    const int margin = (size.size - size.drawn) / 2;
    QPainter painter(&canvas);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(margin, margin, drawn);
    return canvas;
}

// A width that one of the picture's bakes already has takes that bake's source name; another width
// is put into the name after a dash. The match compares addresses, so picture must be the table
// entry itself, not a resized copy.
QString drawnSource(const QString &source, const PictureSource &picture, int drawn)
{
    const QFileInfo info(source);
    for (const BakedFile &bake : bakes())
        if (bake.picture == &picture && bake.size().width() == drawn)
            return info.dir().filePath(bake.sourceFile());
    return info.dir().filePath(QStringLiteral("%1-%2.%3").arg(info.completeBaseName()).arg(drawn).arg(info.suffix()));
}

} // namespace

bool writeIconTheme(const QString &source, const QDir &theme, const QString &name, QTextStream &err)
{
    const PictureSource *picture = findPicture(source);
    if (!picture || picture->source != Source::Grid) {
        err << source << ": no icon has this name\n";
        return false;
    }
    // Drawn at another size, the icon keeps its colours.
    std::map<int, QImage> drawings;
    for (const IconThemeSize &size : iconThemeSizes) {
        // Sizes 16 and 22 share the 16-pixel drawing, which is baked once.
        if (drawings.contains(size.drawn))
            continue;
        // bakeGrid checks the line count and line lengths against the picture's size, so a copy
        // carries the drawing's size.
        PictureSource drawing = *picture;
        drawing.size = {size.drawn, size.drawn};
        const QString path = drawnSource(source, *picture, size.drawn);
        const BakeResult baked = bakeGrid(path, drawing);
        if (!baked.error.isEmpty()) {
            err << baked.error << '\n';
            return false;
        }
        drawings.emplace(size.drawn, withTransparency(baked.image));
    }
    for (const IconThemeSize &size : iconThemeSizes) {
        const QString folder = QStringLiteral("%1x%1/apps").arg(size.size);
        const QString path = theme.filePath(folder + u'/' + name + QStringLiteral(".png"));
        const QByteArray bytes = pngBytes(placed(drawings.at(size.drawn), size));
        QSaveFile file(path);
        // The folder must exist before the file can be opened, and an earlier file of this name is
        // replaced only by the commit. Sizes written before a failure stay.
        if (!theme.mkpath(folder) || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
            || !file.commit()) {
            err << path << ": cannot be written\n";
            return false;
        }
    }
    return true;
}

} // namespace bake

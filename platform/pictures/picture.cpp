#include "platform/pictures/picture.h"

#include "platform/pictures/baked_icon_engine.h"
#include "platform/pictures/picture_file.h"
#include "platform/plain_paint.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QResource>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

std::uint32_t nextHandle()
{
    static std::uint32_t last = 0;
    return ++last;
}

// The resource system's listing of a built-in folder, from its tree of names
// alone. Listed through QDir, each entry's kind is asked, which the resource
// system answers (on Qt 6.8 whatever the filters) by reading the head of
// every file's data, and the kernel maps in the pages of the larger bakes
// around those heads.
class BuiltInFolder final : public QResource {
public:
    using QResource::children;
    using QResource::QResource;
};

// Every picture lies among the others; their folder is listed once.
const QStringList &filesBeside(const QFileInfo &file)
{
    static QHash<QString, QStringList> listed;
    const QString folder = file.path();
    auto found = listed.constFind(folder);
    if (found == listed.constEnd())
        found = listed.insert(folder, BuiltInFolder(folder).children());
    return *found;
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
    const QStringList names = plainPaint ? QDir(file.path()).entryList({prefix + u'*'}) : filesBeside(file);
    for (const QString &name : names) {
        if (!name.startsWith(prefix))
            continue;
        bool ok = false;
        const qreal scale = name.mid(prefix.size()).section(u'x', 0, 0).toDouble(&ok);
        if (ok && scale > 1)
            bakes.push_back({scale, file.dir().filePath(name)});
    }
    std::ranges::sort(bakes, {}, &ScaledFile::scale);
}

const Picture::ScaledFile &Picture::bakeFor(qreal devicePixelRatio) const
{
    const auto atOrAbove = std::ranges::find_if(
        bakes, [&](const ScaledFile &bake) { return bake.scale >= devicePixelRatio || qFuzzyCompare(bake.scale, devicePixelRatio); });
    return atOrAbove != bakes.end() ? *atOrAbove : bakes.back();
}

const QImage &Picture::image(qreal devicePixelRatio) const
{
    if (!shown.isNull() && qFuzzyCompare(shownRatio, devicePixelRatio))
        return shown;
    const ScaledFile &bake = bakeFor(devicePixelRatio);
    QImage image = readPicture(bake.resource);
    if (!qFuzzyCompare(bake.scale, devicePixelRatio)) {
        // Smooth scaling mixes colours, which a colour table cannot hold.
        convertToSurface(image);
        const QSize size = pictureSize(bakes.front().resource);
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
    std::vector<BakedIconEngine::IconFile> sizes;
    for (const ScaledFile &bake : bakes)
        if (const QSize size = pictureSize(bake.resource); size.isValid())
            sizes.push_back({size, bake.resource});
    return QIcon(new BakedIconEngine(std::move(sizes)));
}

} // namespace platform

// bake: turns the picture sources in assets/ into the 16-colour pictures the
// program builds in (BMP and ICO at 1x, PNG and ICO above) and the desktop
// icons. See README.md beside this file.

#include "tools/bake/baked_image.h"
#include "tools/bake/icon_theme.h"
#include "tools/bake/picture_sources.h"
#include "tools/bake/writers.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QTextStream>

#include <algorithm>
#include <optional>

namespace {

constexpr auto usage =
    "usage:\n"
    "  bake SOURCE OUT              bake one source (NAME.svg or NAME[@Sx].txt) to OUT,\n"
    "                               whose name (NAME.bmp, NAME@Sx.png, NAME[@Sx].ico) picks the scale\n"
    "  bake --all ASSETS-DIR OUT-DIR  bake every source there is at every scale\n"
    "  bake --preview SOURCE OUT.png [SCALE]\n"
    "                               the baked picture as PNG, SCALE times (3), unsmoothed\n"
    "  bake --icon-theme SOURCE THEME-DIR NAME\n"
    "                               an icon as THEME-DIR/WxH/apps/NAME.png at every theme size\n"
    "The picture, and so its size and palette, is chosen by the source's name.\n";

// The values are the process's exit codes, as main returns them through int().
enum class Exit { Done = 0, Failed = 1, Usage = 2 };

// One stream serves the whole program, made on first use. It buffers, so text may reach stderr
// only when the stream is destroyed at exit.
QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Bytes go to a temporary file that takes the place of path on commit, so a failed or short write
// leaves an earlier file as it was.
bool write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    err() << path << ": cannot be written\n";
    return false;
}

// Grid pictures become ICO at every scale. The rest become BMP at 1x and, above it, PNG with the
// palette kept as a colour table.
QByteArray fileBytes(const bake::BakedFile &bake, const bake::BakedImage &image)
{
    if (bake.picture->source == bake::Source::Grid)
        return bake::icoBytes(image);
    return bake.scale == 1 ? bake::bmpBytes(image) : bake::pngBytes(image.toIndexed());
}

const bake::PictureSource *pictureOf(const QString &source)
{
    const bake::PictureSource *picture = bake::findPicture(source);
    if (!picture)
        err() << source << ": no picture has this name\n";
    return picture;
}

// The baked picture, or nothing once what went wrong is told.
std::optional<bake::BakedImage> baked(const QString &source, const bake::BakedFile &bake)
{
    bake::BakeResult result = bake::bakeSource(source, bake);
    if (!result.error.isEmpty()) {
        err() << result.error << '\n';
        return std::nullopt;
    }
    return std::move(result.image);
}

// The output name chooses the bake and with it the scale, while the source name chooses the
// picture. Both must lead to the same picture entry, compared by address, before anything is
// baked.
Exit bakeOne(const QString &source, const QString &out)
{
    const bake::PictureSource *picture = pictureOf(source);
    if (!picture)
        return Exit::Failed;
    const std::optional<bake::BakedFile> bake = bake::findBake(out);
    if (!bake || bake->picture != picture) {
        err() << out << ": is no baked file of " << source << '\n';
        return Exit::Failed;
    }
    const auto image = baked(source, *bake);
    // A missing image ends the test before it is dereferenced; baked() has already told why.
    return image && write(out, fileBytes(*bake, *image)) ? Exit::Done : Exit::Failed;
}

// A picture whose source is not there yet is told and left out.
Exit bakeAll(const QDir &assets, const QDir &out)
{
    // One failure sets the result for good, yet the loop goes on, so a single run tells about
    // every bad source. A source that doesn't exist leaves the result at Done.
    Exit exit = Exit::Done;
    for (const bake::BakedFile &bake : bake::bakes()) {
        const QString source = assets.filePath(bake.sourceFile());
        if (!QFile::exists(source)) {
            err() << source << ": no source yet, left out\n";
            continue;
        }
        const auto image = baked(source, bake);
        if (!image) {
            exit = Exit::Failed;
            continue;
        }
        if (!write(out.filePath(bake.bakedFile()), fileBytes(bake, *image)))
            exit = Exit::Failed;
    }
    return exit;
}

// Transparent icon pixels show white, as in the window's framed square. A
// larger drawing's source is previewed at its own size times the scale.
Exit preview(const QString &source, const QString &out, int scale)
{
    const bake::PictureSource *picture = pictureOf(source);
    if (!picture)
        return Exit::Failed;
    // Kept in a local because the iterator found below points into it and is used until the bake
    // is done.
    const std::vector<bake::BakedFile> bakes = bake::bakes();
    // The full file name is matched, so a source drawn for a larger scale finds the bake with that
    // scale and is checked against its size. Where several bakes share a source, the first one in
    // the list is used.
    const auto drawn = std::ranges::find_if(bakes, [&](const bake::BakedFile &bake) {
        return bake.picture == picture && bake.sourceFile() == QFileInfo(source).fileName();
    });
    if (drawn == bakes.end()) {
        err() << source << ": no picture is drawn at this scale\n";
        return Exit::Failed;
    }
    const auto image = baked(source, *drawn);
    if (!image)
        return Exit::Failed;
    // The fast transformation repeats pixels without blending: at scale 3 each baked pixel becomes
    // a 3 x 3 block of one colour.
    const QImage shown =
        image->toImage(Qt::white).scaled(image->size * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!shown.save(out, "PNG")) {
        err() << out << ": cannot be written\n";
        return Exit::Failed;
    }
    return Exit::Done;
}

// Picks the command by the number of arguments as well as the option's name; whatever fits no form
// falls through to the usage text and Exit::Usage.
Exit run(const QStringList &args)
{
    if (args.size() == 3 && args[0] == u"--all")
        return bakeAll(QDir(args[1]), QDir(args[2]));
    if ((args.size() == 3 || args.size() == 4) && args[0] == u"--preview") {
        bool ok = true;
        const int scale = args.size() == 4 ? args[3].toInt(&ok) : 3;
        // A scale that is no number, or lies outside 1 to 16, such as 20, matches none of the
        // later forms either and so ends in the usage text.
        if (ok && scale >= 1 && scale <= 16)
            return preview(args[1], args[2], scale);
    }
    if (args.size() == 4 && args[0] == u"--icon-theme")
        return bake::writeIconTheme(args[1], QDir(args[2]), args[3], err()) ? Exit::Done : Exit::Failed;
    // The dash test keeps an option with too few arguments, such as --all with one folder, from
    // being taken for a source name.
    if (args.size() == 2 && !args[0].startsWith(u'-'))
        return bakeOne(args[0], args[1]);
    err() << usage;
    return Exit::Usage;
}

} // namespace

int main(int argc, char *argv[])
{
    // A tool without a window: fonts still need a GUI application.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform is chosen while this object is built, so the variable has to be set before it;
    // a value from the environment is kept.
    QGuiApplication app(argc, argv);
    // Read after the application is built, the list lacks the options Qt takes for itself, such as
    // -platform. The program's name is dropped next, since run counts only what follows it.
    QStringList args = QGuiApplication::arguments();
    args.removeFirst();
    return int(run(args));
}

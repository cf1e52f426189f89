#include "tests/assets/baked_pictures_test.h"

#include "tests/assets/expected_pictures.h"
#include "ui/layout.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int le16(const QByteArray &data, int at)
{
    return quint8(data[at]) | quint8(data[at + 1]) << 8;
}

qint64 le32(const QByteArray &data, int at)
{
    return qint32(quint32(le16(data, at)) | quint32(le16(data, at + 2)) << 16);
}

Palette paletteAt(const QByteArray &data, int at)
{
    Palette palette{};
    for (int i = 0; i < 16; ++i)
        palette[i] = qRgb(quint8(data[at + 4 * i + 2]), quint8(data[at + 4 * i + 1]), quint8(data[at + 4 * i])) & 0xFFFFFF;
    return palette;
}

int bigEndian32(const QByteArray &data, int at)
{
    return int(quint32(quint8(data[at])) << 24 | quint32(quint8(data[at + 1])) << 16 | quint32(quint8(data[at + 2])) << 8
               | quint8(data[at + 3]));
}

// Whether a colour is a mix of two of the picture's own, in the palette's
// sixteenths, each channel rounded.
bool isMixOfTwo(const QList<QRgb> &own, QRgb colour)
{
    constexpr int steps = 16;
    const auto near = [](int a, int b, int step, int channel) {
        return std::abs((a * (steps - step) + b * step) - channel * steps) <= steps / 2;
    };
    for (qsizetype i = 0; i < own.size(); ++i)
        for (qsizetype j = i + 1; j < own.size(); ++j)
            for (int step = 1; step < steps; ++step)
                if (near(qRed(own[i]), qRed(own[j]), step, qRed(colour))
                    && near(qGreen(own[i]), qGreen(own[j]), step, qGreen(colour))
                    && near(qBlue(own[i]), qBlue(own[j]), step, qBlue(colour)))
                    return true;
    return false;
}

// What of a fresh bake of a drawing differs from the committed one beyond
// what another renderer's anti-aliasing may settle otherwise. A renderer
// cannot change the size, the picture's own 16 colours leading the colour
// table in their order, or that every other entry is a mix of two of them;
// it may change the mixes, and the colour of a pixel whose neighbours in the
// committed picture differ in colour, and few of those, fewer than one edge
// pixel in twenty (a drawing moved by a pixel changes most of them). Empty
// when nothing does.
QString changeBeyondTheEdges(const QImage &was, const QImage &now)
{
    constexpr int ownColours = 16;
    if (now.size() != was.size())
        return QStringLiteral("its size differs");
    const QList<QRgb> own = was.colorTable().mid(0, ownColours);
    if (own.size() != ownColours || now.colorTable().mid(0, ownColours) != own)
        return QStringLiteral("its own 16 colours do not lead its colour table in their order");
    for (const QImage *image : {&was, &now})
        for (QRgb entry : image->colorTable().mid(ownColours))
            if (!isMixOfTwo(own, entry))
                return QStringLiteral("its colour table holds %1, no mix of two of its own colours")
                    .arg(entry & 0xFFFFFF, 6, 16, QLatin1Char('0'));
    int edges = 0, changed = 0;
    for (int y = 0; y < was.height(); ++y)
        for (int x = 0; x < was.width(); ++x) {
            // Its eight neighbours alone: a pixel changed in a field of one
            // colour makes no edge of its own.
            QList<QRgb> beside;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && was.valid(x + dx, y + dy) && !beside.contains(was.pixel(x + dx, y + dy)))
                        beside.append(was.pixel(x + dx, y + dy));
            const bool edge = beside.size() > 1;
            edges += edge;
            if (now.pixel(x, y) == was.pixel(x, y))
                continue;
            ++changed;
            if (!edge)
                return QStringLiteral("(%1, %2) is %3, not %4, inside a field of one colour")
                    .arg(x)
                    .arg(y)
                    .arg(now.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                    .arg(was.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
        }
    if (changed * 20 > edges)
        return QStringLiteral("%1 of its %2 edge pixels differ").arg(changed).arg(edges);
    return {};
}

// A square icon's colour indices and mask bits, read from its bytes, rows from the top.
struct IconBits {
    QByteArray data;
    int width;
    static constexpr int pixels = 22 + 40 + 64;

    int rowBytes() const { return (width * 4 + 31) / 32 * 4; }
    int maskRowBytes() const { return (width + 31) / 32 * 4; }
    int index(int x, int y) const
    {
        return (quint8(data[pixels + (width - 1 - y) * rowBytes() + x / 2]) >> (x % 2 ? 0 : 4)) & 0xF;
    }
    bool transparent(int x, int y) const
    {
        const int mask = pixels + width * rowBytes();
        return quint8(data[mask + (width - 1 - y) * maskRowBytes() + x / 8]) & (0x80 >> (x % 8));
    }
};

const std::vector<ExpectedPicture> &bakes()
{
    static const std::vector<ExpectedPicture> all = everyBake();
    return all;
}

// The picture of each panel, by the panel's name.
const char *pictureOf(std::string_view panel)
{
    return std::ranges::find(panelPictures, panel, &PanelPicture::panel)->file;
}

// Two outline pixels that touch only at a corner: diagonal neighbours whose
// two shared neighbours are not outline. Each is named by its two pixels,
// the upper one first.
using CornerJoin = std::pair<QPoint, QPoint>;

std::vector<CornerJoin> cornerJoins(const QImage &image)
{
    const auto outline = [&](int x, int y) { return image.pixel(x, y) == 0xFF000000; };
    std::vector<CornerJoin> joins;
    for (int y = 0; y + 1 < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); ++x) {
            const bool topLeft = outline(x, y), topRight = outline(x + 1, y);
            const bool bottomLeft = outline(x, y + 1), bottomRight = outline(x + 1, y + 1);
            if (topLeft && bottomRight && !topRight && !bottomLeft)
                joins.push_back({{x, y}, {x + 1, y + 1}});
            if (topRight && bottomLeft && !topLeft && !bottomRight)
                joins.push_back({{x + 1, y}, {x, y + 1}});
        }
    return joins;
}

} // namespace

void BakedPicturesTest::initTestCase()
{
    QVERIFY(baked.isValid());
    QProcess bake;
    bake.start(QStringLiteral(BAKE_TOOL), {QStringLiteral("--all"), QStringLiteral(ASSETS_DIR), baked.path()});
    QVERIFY(bake.waitForFinished(60000));
    bakeLog = QString::fromLocal8Bit(bake.readAllStandardError());
    QCOMPARE(bake.exitCode(), 0);
}

void BakedPicturesTest::fileFormat_data()
{
    QTest::addColumn<int>("picture");
    for (int i = 0; i < int(bakes().size()); ++i)
        QTest::newRow(qPrintable(bakes()[i].file)) << i;
}

void BakedPicturesTest::fileFormat()
{
    QFETCH(int, picture);
    const ExpectedPicture &expected = bakes()[picture];
    const QByteArray data = bytes(resource(expected.file));
    const int width = expected.size.width();
    const int height = expected.size.height();
    const int rowBytes = (width * 4 + 31) / 32 * 4;

    if (expected.format == Format::Png) {
        // Signature, then the header, the palette and nothing between them.
        QVERIFY(data.size() > 8 + 25 + 60);
        QCOMPARE(data.left(8), QByteArray("\x89PNG\r\n\x1A\n", 8));
        QCOMPARE(data.mid(12, 4), QByteArray("IHDR"));
        QCOMPARE(bigEndian32(data, 16), width);
        QCOMPARE(bigEndian32(data, 20), height);
        QCOMPARE(int(data[24]), 8); // bits a pixel, the toolkit's writer's only depth for a palette
        QCOMPARE(int(data[25]), 3); // palette colours
        QCOMPARE(data.mid(37, 4), QByteArray("PLTE"));
        // The picture's 16 colours first, then the mixes of two of them.
        const int entries = bigEndian32(data, 33) / 3;
        QVERIFY2(entries >= 16 && entries <= 256 && bigEndian32(data, 33) % 3 == 0,
                 qPrintable(QString::number(entries)));
        Palette palette{};
        for (int i = 0; i < 16; ++i)
            palette[i] = qRgb(quint8(data[41 + 3 * i]), quint8(data[42 + 3 * i]), quint8(data[43 + 3 * i])) & 0xFFFFFF;
        QCOMPARE(palette, expected.palette);
        // The toolkit reads it as it is, one byte a pixel.
        const QImage image = QImage::fromData(data, "png");
        QCOMPARE(image.size(), expected.size);
        QCOMPARE(image.format(), QImage::Format_Indexed8);
        return;
    }

    int info = 0;
    if (expected.format == Format::Bitmap) {
        QVERIFY(data.size() >= 14 + 40 + 64);
        QCOMPARE(data.left(2), QByteArray("BM"));
        QCOMPARE(le32(data, 2), qint64(data.size()));
        QCOMPARE(le32(data, 10), 14 + 40 + 64);
        QCOMPARE(data.size(), 14 + 40 + 64 + rowBytes * height);
        info = 14;
        QCOMPARE(le32(data, info + 8), qint64(height)); // bottom-up rows
    } else {
        const int maskRowBytes = (width + 31) / 32 * 4;
        QCOMPARE(data.size(), 22 + 40 + 64 + (rowBytes + maskRowBytes) * height);
        QCOMPARE(le16(data, 0), 0);
        QCOMPARE(le16(data, 2), 1); // an icon
        QCOMPARE(le16(data, 4), 1); // one image
        QCOMPARE(quint8(data[6]), quint8(width));
        QCOMPARE(quint8(data[7]), quint8(height));
        QCOMPARE(quint8(data[8]), quint8(16));
        QCOMPARE(le16(data, 12), 4);
        QCOMPARE(le32(data, 14), qint64(data.size() - 22));
        QCOMPARE(le32(data, 18), 22);
        info = 22;
        QCOMPARE(le32(data, info + 8), qint64(2 * height)); // colour data and mask
    }
    QCOMPARE(le32(data, info), 40);
    QCOMPARE(le32(data, info + 4), qint64(width));
    QCOMPARE(le16(data, info + 12), 1);
    QCOMPARE(le16(data, info + 14), 4);
    QCOMPARE(le32(data, info + 16), 0); // uncompressed
    const qint64 coloursUsed = le32(data, info + 32);
    QVERIFY(coloursUsed == 0 || coloursUsed == 16);
    QCOMPARE(paletteAt(data, info + 40), expected.palette);

    const QImage image = QImage::fromData(data);
    QCOMPARE(image.size(), expected.size);

    if (expected.format == Format::Icon) {
        const IconBits icon{data, width};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (icon.transparent(x, y))
                    QVERIFY2(icon.index(x, y) == 0, qPrintable(QStringLiteral("transparent (%1, %2)").arg(x).arg(y)));
                QVERIFY2(icon.index(x, y) < 12, "entries 12 to 15 are unused");
                // The toolkit reads the mask as we mean it.
                QCOMPARE(qAlpha(image.pixel(x, y)) == 0, icon.transparent(x, y));
            }
    }
}

void BakedPicturesTest::edgesMixTheirTwoColours_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QRgb>("orange");
    for (double scale : {1.25, 1.5, 1.75, 2.5})
        for (const auto &[picture, orange] :
             {std::pair{"main.bmp", QRgb(0xFF9833)}, std::pair{"kekka.bmp", QRgb(0xFF9900)}}) {
            const QString file = atScale(QString::fromLatin1(picture), scale, "png");
            QTest::newRow(qPrintable(file)) << file << orange;
        }
}

// Where an orange band meets the white ground inside a pixel, the pixel is
// a mix of the two: the nearest of the picture's 16 colours showed as a pink
// fringe (a quarter orange became FFCCCC). Measured at every pixel that alone
// lies between an orange and a white one, across or down: within three
// levels of the line between them.
void BakedPicturesTest::edgesMixTheirTwoColours()
{
    QFETCH(QString, file);
    QFETCH(QRgb, orange);
    const QImage image = QImage(resource(file)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    constexpr QRgb white = 0xFFFFFF;
    // How far the colour lies from the line between the two, in levels.
    const auto offTheLine = [&](QRgb pixel) {
        const std::array<double, 3> along{0, double(qGreen(white) - qGreen(orange)),
                                          double(qBlue(white) - qBlue(orange))};
        const std::array<double, 3> at{double(qRed(pixel) - qRed(orange)), double(qGreen(pixel) - qGreen(orange)),
                                       double(qBlue(pixel) - qBlue(orange))};
        const double length = std::hypot(along[1], along[2]);
        const double t = (at[1] * along[1] + at[2] * along[2]) / (length * length);
        if (t < 0 || t > 1)
            return 255.0;
        return std::hypot(at[0] - t * along[0], at[1] - t * along[1], at[2] - t * along[2]);
    };
    int measured = 0, off = 0;
    double worst = 0;
    QString first;
    for (int y = 1; y + 1 < image.height(); ++y)
        for (int x = 1; x + 1 < image.width(); ++x) {
            const QRgb pixel = rgb(image.pixel(x, y));
            const auto between = [&](QPoint step) {
                const QRgb one = rgb(image.pixel(QPoint(x, y) - step)), other = rgb(image.pixel(QPoint(x, y) + step));
                return (one == orange && other == white) || (one == white && other == orange);
            };
            if (pixel == orange || pixel == white || !(between({1, 0}) || between({0, 1})))
                continue;
            ++measured;
            const double distance = offTheLine(pixel);
            worst = std::max(worst, distance);
            if (distance > 3 && !off++)
                first = QStringLiteral("%1,%2 is %3").arg(x).arg(y).arg(pixel, 6, 16, QLatin1Char('0'));
        }
    QVERIFY2(measured > 0, "no orange meets white: the test measures nothing");
    QVERIFY2(!off,
             qPrintable(QStringLiteral("%1 of %2 pixels between orange and white are off the line between them, "
                                       "up to %3 levels (%4)")
                            .arg(off)
                            .arg(measured)
                            .arg(worst, 0, 'f', 1)
                            .arg(first)));
    qInfo("%s: %d pixels between orange and white, at most %.1f levels off the line", qPrintable(file), measured,
          worst);
}

// The tool writes each file the program holds, and the program holds no
// picture that the tool does not write: no copy of another under a name of its own.
void BakedPicturesTest::bakesAreTheProgramsPicturesAndNoMore()
{
    QStringList expected;
    for (const ExpectedPicture &picture : bakes())
        expected << picture.file;
    expected.sort();
    const auto beside = [&expected](const QStringList &found) {
        QStringList more, missing;
        for (const QString &file : found)
            if (!expected.contains(file))
                more << file;
        for (const QString &file : expected)
            if (!found.contains(file))
                missing << file;
        return QStringLiteral("more: [%1], missing: [%2]").arg(more.join(u' '), missing.join(u' '));
    };
    const QStringList written = QDir(baked.path()).entryList(QDir::Files, QDir::Name);
    QVERIFY2(written == expected, qPrintable(QStringLiteral("the bake wrote ") + beside(written)));
    const QStringList held = QDir(QStringLiteral(":/assets")).entryList(QDir::Files, QDir::Name);
    QVERIFY2(held == expected, qPrintable(QStringLiteral("the program holds ") + beside(held)));
}

// The Windows resource gives the program's file frame 1 for its icon, as the
// window has.
void BakedPicturesTest::windowsFileIconIsFrame1()
{
    const QByteArray resourceScript = bytes(QStringLiteral(ASSETS_DIR "/../packaging/nupo.rc.in"));
    const QRegularExpression icon(QStringLiteral(R"rc(\bICON "@PROJECT_SOURCE_DIR@/assets/([^"]+)")rc"));
    const QRegularExpressionMatch named = icon.match(QString::fromUtf8(resourceScript));
    QVERIFY2(named.hasMatch(), "packaging/nupo.rc.in names no icon from assets/");
    QCOMPARE(named.captured(1), QStringLiteral("nupo1.ico"));
}

void BakedPicturesTest::committedFileIsWhatItsSourceBakesTo_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    for (const ExpectedPicture &picture : bakes())
        QTest::newRow(qPrintable(picture.file)) << picture.file << picture.source;
}

void BakedPicturesTest::committedFileIsWhatItsSourceBakesTo()
{
    QFETCH(QString, file);
    QFETCH(QString, source);
    QVERIFY2(QFile::exists(QStringLiteral(ASSETS_DIR "/") + source), qPrintable(source + QStringLiteral(" is missing")));
    const QByteArray fresh = bytes(baked.filePath(file));
    QVERIFY2(!fresh.isEmpty(), qPrintable(bakeLog));
    const QByteArray committed = bytes(QStringLiteral(ASSETS_DIR "/") + file);
    if (committed == fresh)
        return;
    // A drawing is rendered, and another Qt's renderer may draw its curves'
    // edges otherwise; a grid is copied, and must bake byte for byte.
    const QString change = source.endsWith(QStringLiteral(".svg"))
        ? changeBeyondTheEdges(QImage::fromData(committed), QImage::fromData(fresh))
        : QStringLiteral("its bytes differ");
    QVERIFY2(change.isEmpty(),
             qPrintable(file + QStringLiteral(" differs from what ") + source + QStringLiteral(" bakes to (") + change
                        + QStringLiteral("): run make assets")));
}

void BakedPicturesTest::controlLiesOnItsField_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QRgb>("colour");

    constexpr QRgb white = 0xFFFFFF, pink = 0xFFCCCC, orange = 0xFF9900, board = 0x336600;
    const auto row = [](std::string_view control, QRgb colour, QRect clip = {}) {
        const ui::Control &c = ui::control(control);
        const QRect rect = clip.isNull() ? c.pixels() : c.pixels() & clip;
        QTest::newRow(c.name.data()) << QString::fromLatin1(pictureOf(c.parent)) << rect << colour;
    };
    row("Odai", white);
    for (int i = 1; i <= 7; ++i)
        row(ui::control("txt" + std::to_string(i)).name, white);
    row("imgJudge", white);
    row("lblKekka", pink);
    row("comBack", orange);
    row("mTxt1", board);
    row("mTxt2", board);
    row("mCom1", white);
    row("mLbl1", board);
    // Where the mascot stands (from x 221, y 147) the labels and slots may cross it.
    const QRect leftOfMascot(0, 0, 221, 300);
    const QRect aboveMascot(0, 0, 319, 147);
    row("mLbl2", board, leftOfMascot);
    for (int i = 0; i < 7; ++i)
        row(ui::control("imgRed(" + std::to_string(i) + ")").name, board, i == 6 ? aboveMascot : QRect());
    // imgWh(6) lies wholly where the mascot may be.
    for (int i = 0; i < 6; ++i)
        row(ui::control("imgWh(" + std::to_string(i) + ")").name, board, i == 5 ? leftOfMascot : QRect());
}

// A field misplaced by a pixel leaves a row or column of its edge under the
// control, more than the stray pixels allowed here.
void BakedPicturesTest::controlLiesOnItsField()
{
    QFETCH(QString, picture);
    QFETCH(QRect, rect);
    QFETCH(QRgb, colour);
    const QImage image(QStringLiteral(":/assets/") + picture);
    QVERIFY(QRect(QPoint(0, 0), image.size()).contains(rect));
    const double onField = share(image, rect, colour);
    QVERIFY2(onField >= 0.98, qPrintable(QStringLiteral("only %1 % of (%2, %3) to (%4, %5) is %6")
                                             .arg(onField * 100, 0, 'f', 1)
                                             .arg(rect.left())
                                             .arg(rect.top())
                                             .arg(rect.right())
                                             .arg(rect.bottom())
                                             .arg(colour, 6, 16, QLatin1Char('0'))));
}

void BakedPicturesTest::largestColoursTakeTheirShare_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<double>("percent");
    const auto row = [](const char *picture, QRgb colour, double percent) {
        QTest::addRow("%s %06X", picture, colour) << QString::fromLatin1(picture) << colour << percent;
    };
    row("main.bmp", 0xFFFFFF, 63.0);
    row("main.bmp", 0xFF9833, 20.6);
    row("main.bmp", 0xFE9699, 4.7);
    row("main.bmp", 0xFF0066, 3.1);
    row("main.bmp", 0x010000, 2.3);
    row("kekka.bmp", 0xFFCCCC, 42.2);
    row("kekka.bmp", 0xFFFFFF, 29.5);
    row("kekka.bmp", 0xFF9900, 15.9);
    row("kekka.bmp", 0xFF9999, 3.5);
    row("kekka.bmp", 0x000000, 3.3);
    row("picture1.bmp", 0xFFFFFF, 36.6);
    row("picture1.bmp", 0x336600, 33.9);
    row("picture1.bmp", 0xFF9996, 12.1);
    row("picture1.bmp", 0x653403, 4.7);
    row("picture1.bmp", 0x996600, 4.0);
    row("mkekka.bmp", 0x336600, 53.6);
    row("mkekka.bmp", 0xFFFFFF, 34.5);
    row("mkekka.bmp", 0x996600, 4.7);
    row("mkekka.bmp", 0xFF6633, 1.8);
    row("mkekka.bmp", 0xFF9999, 1.5);
}

// Near means within 3 points, and within half the share for the small ones,
// so that a colour left out or painted twice as wide shows.
void BakedPicturesTest::largestColoursTakeTheirShare()
{
    QFETCH(QString, picture);
    QFETCH(QRgb, colour);
    QFETCH(double, percent);
    const QImage image(QStringLiteral(":/assets/") + picture);
    const double actual = 100 * share(image, image.rect(), colour);
    const double tolerance = std::min(3.0, percent / 2);
    QVERIFY2(std::abs(actual - percent) <= tolerance,
             qPrintable(QStringLiteral("%1 % instead of %2 %").arg(actual, 0, 'f', 1).arg(percent)));
}

void BakedPicturesTest::flagsAreWhereTheFrameHoldsThem_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("red");
    QTest::addColumn<QRect>("white");
    QTest::addColumn<QRect>("high");
    QTest::addColumn<int>("pole");
    // Places as the 32-pixel frames have them; a larger drawing has them at its scale.
    const QRect redHigh(QPoint(1, 2), QPoint(6, 6)), whiteLow(QPoint(21, 14), QPoint(30, 23));
    const QRect redLow(QPoint(1, 14), QPoint(10, 23)), whiteHigh(QPoint(25, 2), QPoint(30, 6));
    std::vector<double> scales{1};
    scales.insert(scales.end(), std::begin(pictureScales), std::end(pictureScales));
    for (double scale : scales) {
        const QString at = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        QTest::addRow("frame 1%s, red high", qPrintable(at))
            << QStringLiteral("nupo1%1.ico").arg(at) << scale << redHigh << whiteLow << QRect(QPoint(1, 2), QPoint(5, 6))
            << 6;
        QTest::addRow("frame 2%s, white high", qPrintable(at))
            << QStringLiteral("nupo2%1.ico").arg(at) << scale << redLow << whiteHigh
            << QRect(QPoint(26, 2), QPoint(30, 6)) << 25;
    }
}

// The colours that only the flags use lie inside the flags' places, and the
// red outside the flag is the mouth's, a square; at a whole scale the raised
// flag's cloth fills its place exactly, beside a pole that starts at the
// frame's second row of cells. (Between whole scales a cell is no whole
// number of pixels, and a place's edge may fall either side of its pixel.)
void BakedPicturesTest::flagsAreWhereTheFrameHoldsThem()
{
    QFETCH(QString, frame);
    QFETCH(double, scale);
    QFETCH(QRect, red);
    QFETCH(QRect, white);
    QFETCH(QRect, high);
    QFETCH(int, pole);
    // Cell rectangles to the pixels they touch.
    const auto scaled = [&](const QRect &cells) {
        return QRect(QPoint(int(std::floor(cells.left() * scale)), int(std::floor(cells.top() * scale))),
                     QPoint(int(std::ceil((cells.right() + 1) * scale)) - 1, int(std::ceil((cells.bottom() + 1) * scale)) - 1));
    };
    red = scaled(red);
    white = scaled(white);
    high = scaled(high);
    const QRect poleColumns = scaled(QRect(pole, 0, 1, 1));
    const int size = int(std::ceil(32 * scale));
    const QImage image = QImage(QStringLiteral(":/assets/") + frame).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(size, size));
    const auto opaque = [&](int x, int y) { return qAlpha(image.pixel(x, y)) == 255; };
    const auto colour = [&](int x, int y) { return opaque(x, y) ? rgb(image.pixel(x, y)) : QRgb(0xFF000000); };

    int darkRed = 0, shade = 0;
    QRect mouth;
    int redOutside = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QPoint at(x, y);
            if (colour(x, y) == 0x680000) {
                QVERIFY2(red.contains(at), qPrintable(QStringLiteral("680000 at (%1, %2)").arg(x).arg(y)));
                ++darkRed;
            }
            if (colour(x, y) == 0x980000 && !red.contains(at)) {
                mouth |= QRect(at, QSize(1, 1));
                ++redOutside;
            }
            if (colour(x, y) == 0xD8D8D8) {
                QVERIFY2(white.contains(at), qPrintable(QStringLiteral("D8D8D8 at (%1, %2)").arg(x).arg(y)));
                ++shade;
            }
        }
    QVERIFY(darkRed > 0);
    QVERIFY(shade > 0);
    QCOMPARE(mouth.width(), mouth.height());
    QCOMPARE(redOutside, mouth.width() * mouth.height());
    QVERIFY2(mouth.width() >= std::floor(scale) && mouth.width() <= std::ceil(scale),
             qPrintable(QStringLiteral("the mouth is %1 pixels wide").arg(mouth.width())));
    if (scale != std::floor(scale))
        return;

    for (int x = high.left(); x <= high.right(); ++x) {
        QCOMPARE(colour(x, high.top()), QRgb(0x000000));
        QCOMPARE(colour(x, high.bottom()), QRgb(0x000000));
        QVERIFY(!opaque(x, high.top() - 1));
        QVERIFY(!opaque(x, high.bottom() + 1));
    }
    const bool poleRight = high.left() < poleColumns.left();
    const int outer = poleRight ? high.left() : high.right();
    for (int y = high.top(); y <= high.bottom(); ++y) {
        QCOMPARE(colour(outer, y), QRgb(0x000000));
        QVERIFY(!opaque(poleRight ? outer - 1 : outer + 1, y));
    }
    for (int x = poleColumns.left(); x <= poleColumns.right(); ++x) {
        QVERIFY(!opaque(x, int(scale) - 1));
        for (int y = int(scale); y <= high.bottom(); ++y)
            QCOMPARE(colour(x, y), QRgb(0x000000));
    }
}

void BakedPicturesTest::frame2MovesHeadAndLegsButNotTheBody()
{
    const QImage frame1 = QImage(resource("nupo1.ico")).convertToFormat(QImage::Format_ARGB32);
    const QImage frame2 = QImage(resource("nupo2.ico")).convertToFormat(QImage::Format_ARGB32);
    // Head and collar above the shoulders, the legs below the body; the body between.
    const QRect head(QPoint(8, 0), QPoint(22, 8));
    const QRect body(QPoint(11, 15), QPoint(19, 22));
    const QRect legs(QPoint(11, 23), QPoint(19, 31));
    for (const QRect &moved : {head, legs})
        for (int y = moved.top(); y <= moved.bottom(); ++y)
            for (int x = moved.left(); x <= moved.right(); ++x)
                QVERIFY2(frame2.pixel(x + 1, y) == frame1.pixel(x, y),
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    for (int y = body.top(); y <= body.bottom(); ++y)
        for (int x = body.left(); x <= body.right(); ++x)
            QVERIFY2(frame2.pixel(x, y) == frame1.pixel(x, y), qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
}

void BakedPicturesTest::outlinesMeetAlongAnEdge_data()
{
    QTest::addColumn<QString>("frame");
    QTest::addColumn<double>("scale");
    for (const char *frame : {"nupo1", "nupo2"})
        for (double scale : pictureScales)
            QTest::newRow(qPrintable(atScale(QLatin1String(frame), scale, "ico")))
                << QString::fromLatin1(frame) << scale;
}

// Outline pixels that touch only at a corner read as a dotted line on a
// sharp screen. The 32-pixel frames draw their slants one pixel wide, so
// that they join at corners everywhere; from 2 on the drawings' outlines are
// two pixels wide or more and none may. Between 1 and 2 an outline is one
// pixel wide in places, as at 1, and two pixels may touch at a corner where
// the 32-pixel frame joins the two cells they lie in at a corner too.
void BakedPicturesTest::outlinesMeetAlongAnEdge()
{
    QFETCH(QString, frame);
    QFETCH(double, scale);
    const auto argb = [](const QString &file) {
        return QImage(resource(file)).convertToFormat(QImage::Format_ARGB32);
    };
    const QImage drawing = argb(atScale(frame + QStringLiteral(".ico"), scale, "ico"));
    QCOMPARE(drawing.size(), timesScale(QSize(32, 32), scale));
    std::vector<CornerJoin> drawnAt1;
    if (scale < 2)
        drawnAt1 = cornerJoins(argb(frame + QStringLiteral(".ico")));
    const auto cell = [&](QPoint pixel) {
        return QPoint(int(std::floor((pixel.x() + 0.5) / scale)), int(std::floor((pixel.y() + 0.5) / scale)));
    };
    QStringList broken;
    for (const CornerJoin &join : cornerJoins(drawing)) {
        const CornerJoin cells{cell(join.first), cell(join.second)};
        if (std::ranges::find(drawnAt1, cells) == drawnAt1.end())
            broken << QStringLiteral("(%1, %2)-(%3, %4)")
                          .arg(join.first.x())
                          .arg(join.first.y())
                          .arg(join.second.x())
                          .arg(join.second.y());
    }
    QVERIFY2(broken.isEmpty(), qPrintable(QStringLiteral("%1 outline pixels meet only at a corner: %2")
                                              .arg(broken.size())
                                              .arg(broken.join(QStringLiteral(", ")))));
}

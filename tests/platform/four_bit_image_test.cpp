#include "platform/pictures/four_bit_image.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTest>
#include <QtEndian>

#include <functional>

// The 1x bakes' own decoder against the toolkit's reader, and against files
// that do not hold together.
class FourBitImageTest final : public QObject {
    Q_OBJECT

private slots:
    void givesTheReadersPixels_data();
    void givesTheReadersPixels();
    void rejectsMalformedFile_data();
    void rejectsMalformedFile();
    void rejectsEveryTruncation_data();
    void rejectsEveryTruncation();
};

namespace {

QByteArray bytesOf(const QString &name)
{
    QFile file(QStringLiteral(ASSETS_DIR "/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(file.fileName()));
    return file.readAll();
}

void put32(QByteArray &data, qsizetype offset, quint32 value)
{
    qToLittleEndian(value, data.data() + offset);
}

void put16(QByteArray &data, qsizetype offset, quint16 value)
{
    qToLittleEndian(value, data.data() + offset);
}

// Where the fields lie in the baked files: a bitmap's info header after its
// 14-byte file header, an icon's after its 6-byte directory and one 16-byte entry.
constexpr qsizetype bitmapInfo = 14;
constexpr qsizetype iconEntry = 6;
constexpr qsizetype iconInfo = 22;

using Change = std::function<void(QByteArray &)>;

} // namespace

void FourBitImageTest::givesTheReadersPixels_data()
{
    QTest::addColumn<QString>("name");
    const QStringList names = QDir(QStringLiteral(ASSETS_DIR)).entryList({"*.bmp", "*.ico", "*.png"}, QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

// Every file in assets/: the decoder gives the reader's pixels, in the
// format the pictures hold them, and a file the decoder does not take is a PNG.
void FourBitImageTest::givesTheReadersPixels()
{
    QFETCH(QString, name);
    const QByteArray data = bytesOf(name);
    const QImage decoded = platform::decodeFourBitImage(data);
    if (name.endsWith(QStringLiteral(".png"))) {
        QVERIFY(decoded.isNull());
        return;
    }
    QImageReader reader(QStringLiteral(ASSETS_DIR "/") + name);
    QImage expected = reader.read();
    QVERIFY2(!expected.isNull(), qPrintable(reader.errorString()));
    expected.setDevicePixelRatio(1);
    // A bitmap as the reader gives it, one byte a pixel; an icon with its mask applied.
    if (expected.format() != QImage::Format_Indexed8)
        expected.convertTo(QImage::Format_ARGB32_Premultiplied);
    QVERIFY2(!decoded.isNull(), "the decoder did not take a baked file");
    QCOMPARE(decoded.format(), expected.format());
    QCOMPARE(decoded.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (decoded.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("at %1,%2 the decoder gave %3, the reader %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(decoded.pixel(x, y), 8, 16, QChar(u'0'))
                                     .arg(expected.pixel(x, y), 8, 16, QChar(u'0'))));
}

void FourBitImageTest::rejectsMalformedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Change>("change");
    const QString bitmap = QStringLiteral("main.bmp");
    const QString icon = QStringLiteral("nupo1.ico");
    const auto at32 = [](qsizetype offset, quint32 value) { return Change([=](QByteArray &d) { put32(d, offset, value); }); };
    const auto at16 = [](qsizetype offset, quint16 value) { return Change([=](QByteArray &d) { put16(d, offset, value); }); };
    QTest::newRow("no signature") << bitmap << Change([](QByteArray &d) { d[0] = 'X'; });
    QTest::newRow("rows beyond the end") << bitmap << at32(10, 0xFFFFFF00);
    QTest::newRow("rows too near the end") << bitmap << Change([](QByteArray &d) { put32(d, 10, d.size() - 100); });
    QTest::newRow("header of another size") << bitmap << at32(bitmapInfo, 108);
    QTest::newRow("zero width") << bitmap << at32(bitmapInfo + 4, 0);
    QTest::newRow("negative width") << bitmap << at32(bitmapInfo + 4, 0xFFFFFFFF);
    QTest::newRow("huge width") << bitmap << at32(bitmapInfo + 4, 0x7FFFFFFF);
    QTest::newRow("wider than its rows") << bitmap << at32(bitmapInfo + 4, 700);
    QTest::newRow("top-down") << bitmap << at32(bitmapInfo + 8, quint32(-314));
    QTest::newRow("huge height") << bitmap << at32(bitmapInfo + 8, 0x7FFFFFFF);
    QTest::newRow("taller than its rows") << bitmap << at32(bitmapInfo + 8, 315);
    QTest::newRow("8 bits a pixel") << bitmap << at16(bitmapInfo + 14, 8);
    QTest::newRow("run-length compressed") << bitmap << at32(bitmapInfo + 16, 2);
    QTest::newRow("17 colours") << bitmap << at32(bitmapInfo + 32, 17);
    QTest::newRow("huge palette") << bitmap << at32(bitmapInfo + 32, 0x40000000);
    QTest::newRow("index beyond a 2-colour palette") << bitmap << at32(bitmapInfo + 32, 2);
    QTest::newRow("icon: two images") << icon << at16(4, 2);
    QTest::newRow("icon: image beyond the end") << icon << at32(iconEntry + 12, 0xFFFFFFF0);
    QTest::newRow("icon: image longer than the file") << icon << at32(iconEntry + 8, 767);
    QTest::newRow("icon: image too short for its mask") << icon << Change([](QByteArray &d) { put32(d, iconEntry + 8, d.size() - iconInfo - 1); });
    QTest::newRow("icon: odd height") << icon << at32(iconInfo + 8, 63);
    QTest::newRow("icon: directory of another size") << icon << Change([](QByteArray &d) { d[iconEntry] = 40; });
    QTest::newRow("icon: taller than its data") << icon << Change([](QByteArray &d) { d[iconEntry + 1] = 40; put32(d, iconInfo + 8, 80); });
    QTest::newRow("icon: 32 bits a pixel") << icon << at16(iconInfo + 14, 32);
    QTest::newRow("icon: huge palette") << icon << at32(iconInfo + 32, 0xFFFFFFFF);
}

// Each file is otherwise a baked one, read whole first so that the change
// alone makes it fail; under the address sanitizer any read past the data shows.
void FourBitImageTest::rejectsMalformedFile()
{
    QFETCH(QString, name);
    QFETCH(Change, change);
    QByteArray data = bytesOf(name);
    QVERIFY(!platform::decodeFourBitImage(data).isNull());
    change(data);
    // A copy of exactly its size, so that nothing lies beyond it to read by mistake.
    const QByteArray exact(data.constData(), data.size());
    QVERIFY(platform::decodeFourBitImage(exact).isNull());
}

void FourBitImageTest::rejectsEveryTruncation_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("bitmap") << QStringLiteral("main.bmp");
    QTest::newRow("icon") << QStringLiteral("nupo1@3x.ico");
}

void FourBitImageTest::rejectsEveryTruncation()
{
    QFETCH(QString, name);
    const QByteArray data = bytesOf(name);
    for (qsizetype size = 0; size < data.size(); ++size) {
        const QByteArray cut(data.constData(), size);
        if (!platform::decodeFourBitImage(cut).isNull())
            QFAIL(qPrintable(QStringLiteral("decoded when cut to %1 of %2 bytes").arg(size).arg(data.size())));
    }
}

QTEST_MAIN(FourBitImageTest)
#include "four_bit_image_test.moc"

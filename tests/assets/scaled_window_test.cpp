#include "tests/assets/scaled_window_test.h"

#include "tests/assets/drawn_sources.h"
#include "tests/assets/expected_pictures.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QDir>
#include <QIcon>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

#include <cmath>

namespace {

// A rectangle of the widget's own to the device pixels it touches, and one more about.
QRect touched(const QRect &logical, qreal scale)
{
    const QRectF device(QPointF(logical.topLeft()) * scale, QSizeF(logical.size()) * scale);
    return device.toAlignedRect().adjusted(-1, -1, 1, 1);
}

} // namespace

void ScaledWindowTest::initTestCase()
{
    bool ok = false;
    scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    QVERIFY2(ok, "QT_SCALE_FACTOR gives the scale to test");
}

void ScaledWindowTest::backgroundIsItsSourceAtTheScale_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("source");
    for (const PanelPicture &shown : panelPictures)
        QTest::newRow(shown.panel) << QString::fromLatin1(shown.panel) << QString::fromLatin1(shown.source);
}

// Enlarged from its 1x pixels, a background reaches 23 to 27 dB at every scale
// above 1; drawn from its bake for the scale, 34.5 dB or more, as at 1.
void ScaledWindowTest::backgroundIsItsSourceAtTheScale()
{
    QFETCH(QString, panel);
    QFETCH(QString, source);
    ui::Form1 form(generator);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto [shown, screen, children] = grabPanel(form, panel);
    QCOMPARE(shown->devicePixelRatioF(), scale);
    const QImage expected = drawnAt(QStringLiteral(ASSETS_DIR "/") + source, scale);

    QList<QRect> controls;
    for (const QRect &child : children)
        controls << touched(child, scale);
    const QRect area = screen.rect() & expected.rect();
    int compared = 0;
    const double db = psnr(screen, expected, area, controls, compared);
    QVERIFY(compared > area.width() * area.height() / 2);
    qInfo("%s: %.1f dB at %g", qPrintable(panel), db, scale);
    QVERIFY2(db >= 33, qPrintable(QStringLiteral("%1 dB at %2").arg(db, 0, 'f', 1).arg(scale)));
}

// Each scale tested has a drawing of its own, shown as drawn: the drawing
// before it reduced smoothly reached 28 to 31.6 dB, the 32-pixel frame
// enlarged square by square 18 dB at most.
// The toolkit's own icon of every file of frame 1, as the window held it
// before its icon read its files on demand.
QIcon iconOfEveryFrame1()
{
    std::vector<QImage> images;
    for (const QString &file : QDir(QStringLiteral(":/assets")).entryList({QStringLiteral("nupo1*.ico")})) {
        images.push_back(QImage(resource(file)).convertToFormat(QImage::Format_ARGB32_Premultiplied));
        images.back().setDevicePixelRatio(1);
    }
    // Smallest first, as the window added them.
    std::ranges::sort(images, {}, &QImage::width);
    QIcon icon;
    for (const QImage &image : images)
        icon.addPixmap(QPixmap::fromImage(image));
    return icon;
}

void ScaledWindowTest::windowIconIsTheToolkitsIconOfEveryFrame1_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QIcon::Mode>("mode");
    // Below, at, between and above the files' sizes, 32 to 96 pixels.
    for (const int side : {16, 22, 32, 36, 40, 48, 56, 64, 72, 80, 96, 128, 256})
        QTest::addRow("%d", side) << QSize(side, side) << QIcon::Normal;
    QTest::newRow("48 wide, 32 high") << QSize(48, 32) << QIcon::Normal;
    QTest::newRow("40 disabled") << QSize(40, 40) << QIcon::Disabled;
}

// Asked at the test's scale, as the window system asks: it takes each
// size's pixels as that size (X11's list of the icon's sizes), so the icon
// gives the file as the toolkit's icon of the same pixmaps gives it at 1; at
// the scale, the toolkit's gave 64, 80 and five times 96 pixels for the seven
// sizes at 2.
void ScaledWindowTest::windowIconIsTheToolkitsIconOfEveryFrame1()
{
    QFETCH(QSize, size);
    QFETCH(QIcon::Mode, mode);
    ui::Form1 form(generator);
    const QIcon shown = form.windowIcon();
    const QIcon expected = iconOfEveryFrame1();
    QVERIFY(expected.availableSizes().size() >= 7);
    QCOMPARE(shown.availableSizes(), expected.availableSizes());
    QCOMPARE(shown.actualSize(size, mode), expected.actualSize(size, mode));
    const QPixmap got = shown.pixmap(size, mode);
    const QPixmap want = expected.pixmap(size, 1.0, mode);
    QCOMPARE(got.size(), want.size());
    QCOMPARE(got.devicePixelRatio(), want.devicePixelRatio());
    QCOMPARE(got.toImage().convertToFormat(QImage::Format_ARGB32), want.toImage().convertToFormat(QImage::Format_ARGB32));
}

void ScaledWindowTest::mascotIsItsDrawingAtTheScale()
{
    ui::Form1 form(generator);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *timer = form.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    QMetaObject::invokeMethod(timer, "timeout");
    QWidget *imgJudge = form.findChild<QWidget *>(QStringLiteral("imgJudge"));
    QVERIFY(imgJudge);
    const QImage shown =
        imgJudge->parentWidget()->grab(imgJudge->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), imgJudge->size() * scale);

    const QString drawing = scale == 1 ? QStringLiteral("nupo1.ico") : atScale(QStringLiteral("nupo1.ico"), scale, "ico");
    QImage expected(QStringLiteral(":/assets/") + drawing);
    QVERIFY2(!expected.isNull(), qPrintable(drawing + QStringLiteral(" is no drawing")));
    // The reader takes a ratio from an @2x in the name; here a pixel is a pixel.
    expected.setDevicePixelRatio(1);
    {
        QImage onWhite(expected.size(), QImage::Format_RGB32);
        onWhite.fill(Qt::white);
        QPainter painter(&onWhite);
        painter.drawImage(0, 0, expected);
        painter.end();
        expected = onWhite;
    }
    int compared = 0;
    const double db = psnr(shown, expected, shown.rect(), {}, compared);
    QVERIFY2(std::isinf(db), qPrintable(QStringLiteral("%1 dB from %2").arg(db, 0, 'f', 1).arg(drawing)));
}

namespace {

// Going from `from` inside an empty box in the step (dx, dy) past its white,
// how many pixels of the line colour run before the white of the field around
// it; -1 when something else comes first.
int lineRun(const QImage &screen, QPoint from, int dx, int dy, QRgb line)
{
    const QRgb white = qRgb(255, 255, 255);
    QPoint at = from;
    while (screen.rect().contains(at) && screen.pixel(at) == white)
        at += QPoint(dx, dy);
    int run = 0;
    while (screen.rect().contains(at) && screen.pixel(at) == line) {
        ++run;
        at += QPoint(dx, dy);
    }
    return screen.rect().contains(at) && screen.pixel(at) == white ? run : -1;
}

} // namespace

// At a fractional scale a line one unit wide covers one device pixel and a
// half: drawn as it falls, one side shows one dark pixel and another two, or
// a grey edge. Each side of every choice box must be the same whole pixels.
void ScaledWindowTest::choiceBoxLineIsEvenOnEverySide()
{
    ui::Form1 form(generator);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QImage screen = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb line = form.palette().color(QPalette::WindowText).rgb();
    // Whole pixels, as many as the scale rounds to or one more.
    const int widest = int(std::ceil(scale));
    for (int i = 1; i <= 7; ++i) {
        const auto *box = form.findChild<QWidget *>(QStringLiteral("txt%1").arg(i));
        QVERIFY(box);
        const QRectF device(QPointF(box->mapTo(&form, QPoint(0, 0))) * scale, QSizeF(box->size()) * scale);
        const QPoint centre = device.center().toPoint();
        // Every row and column across the box, but the corners', from the
        // inside out to the field around it.
        QList<int> runs;
        for (int y = int(device.top()) + 3 * widest; y < int(device.bottom()) - 3 * widest; ++y)
            runs << lineRun(screen, {centre.x(), y}, -1, 0, line) << lineRun(screen, {centre.x(), y}, 1, 0, line);
        for (int x = int(device.left()) + 3 * widest; x < int(device.right()) - 3 * widest; ++x)
            runs << lineRun(screen, {x, centre.y()}, 0, -1, line) << lineRun(screen, {x, centre.y()}, 0, 1, line);
        const int first = runs.first();
        QVERIFY2(first >= 1 && first <= widest,
                 qPrintable(QStringLiteral("txt%1's line is %2 pixels wide at %3").arg(i).arg(first).arg(scale)));
        const auto uneven = std::ranges::find_if(runs, [&](int run) { return run != first; });
        QVERIFY2(uneven == runs.end(),
                 qPrintable(QStringLiteral("txt%1's line is %2 pixels on one side at %3 and %4 on another")
                                .arg(i)
                                .arg(first)
                                .arg(scale)
                                .arg(*uneven)));
    }
}

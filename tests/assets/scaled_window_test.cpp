#include "tests/assets/scaled_window_test.h"

#include "tests/assets/drawn_sources.h"
#include "tests/assets/expected_pictures.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLineEdit>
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

namespace {

// The rows and the width of the ink in a region, the pixels that are not
// white.
QRect inkIn(const QImage &image, const QRect &region)
{
    QRect ink;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                ink |= QRect(x, y, 1, 1);
    return ink;
}

} // namespace

// The typed text in the choice boxes, read from the window's surface: as
// wide against the pictures at every scale as the desktop's font at 1 draws
// it (at 1.5 the fit had made it 9 % smaller, its line on whole units unable
// to stand clear of both borders), and a row of the box's white inside the
// border above and below it.
void ScaledWindowTest::choiceTextKeepsItsSizeClearOfTheBorders()
{
    ui::Form1 form(generator);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const struct {
        const char *box;
        QString text;
    } typed[] = {{"txt1", QStringLiteral("gjpqy|")},
                 {"txt2", QStringLiteral("ラーメン|お題")},
                 {"txt3", QStringLiteral("ラーメン")}};
    QList<QRect> insides;
    for (const auto &line : typed) {
        auto *box = form.findChild<QLineEdit *>(QString::fromLatin1(line.box));
        QVERIFY(box);
        box->setText(line.text);
        const QRect lined =
            QRectF(QPointF(box->mapTo(&form, QPoint(0, 0))) * scale, QSizeF(box->size()) * scale).toRect();
        const int border = std::max(1, int(std::lround(scale)));
        insides << lined.adjusted(border, border, -border, -border);
    }
    QImage screen;
    QVERIFY2(QTest::qWaitFor([&] {
                 screen = surfaceOf(form);
                 return std::ranges::all_of(insides,
                                            [&](const QRect &inside) { return !inkIn(screen, inside).isEmpty(); });
             }),
             "the window's surface never showed the typed text in every box");

    for (qsizetype i = 0; i < insides.size(); ++i) {
        const QRect ink = inkIn(screen, insides[i]);
        const int above = ink.top() - insides[i].top(), below = insides[i].bottom() - ink.bottom();
        qInfo("at %g %s: %d clear rows above, %d below, %.1f units wide", scale, qPrintable(typed[i].text), above,
              below, ink.width() / scale);
        QVERIFY2(
            above >= 1 && below >= 1,
            qPrintable(QStringLiteral("at %1 %2 in %3 leaves %4 clear rows above it and %5 below inside the border")
                           .arg(scale)
                           .arg(typed[i].text, QLatin1String(typed[i].box))
                           .arg(above)
                           .arg(below)));
    }

    // The desktop's font at its points taken at 96 dpi, drawn at 1.
    QFont desktop = QApplication::font();
    desktop.setPixelSize(qRound(desktop.pointSizeF() * 96 / 72));
    QImage atOne(400, 100, QImage::Format_RGB32);
    atOne.fill(Qt::white);
    QPainter painter(&atOne);
    painter.setFont(desktop);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(50, 50), typed[2].text);
    painter.end();
    const qreal expected = inkIn(atOne, atOne.rect()).width();
    const qreal shown = inkIn(screen, insides[2]).width() / scale;
    QVERIFY2(std::abs(shown - expected) <= 0.03 * expected,
             qPrintable(QStringLiteral("at %1 %2 is %3 units wide on the window's surface, %4 at 1")
                            .arg(scale)
                            .arg(typed[2].text)
                            .arg(shown, 0, 'f', 1)
                            .arg(expected, 0, 'f', 1)));
}

// The line placed between whole units takes the caret with it: each blink
// must leave the box on the window's surface as the box paints afresh, with
// no row of the caret left outside what the blink repaints.
void ScaledWindowTest::caretBlinksWholeOnThePlacedLine()
{
    ui::Form1 form(generator);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *box = form.findChild<QLineEdit *>(QStringLiteral("txt1"));
    QVERIFY(box);
    box->setText(QStringLiteral("gjpqy|"));
    box->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The whole pixels inside the border, where the box's origin lies on a
    // whole device pixel, as a fresh paint of it does.
    const QPointF origin = QPointF(box->mapTo(&form, QPoint(0, 0))) * scale;
    QVERIFY2(origin == origin.toPoint(), "txt1 does not start on a whole device pixel");
    const int border = std::max(1, int(std::lround(scale)));
    const QRect inside =
        QRect(QPoint(0, 0), (QSizeF(box->size()) * scale).toSize()).adjusted(border, border, -border - 1, -border - 1);
    const auto onSurface = [&] { return surfaceOf(form).copy(inside.translated(origin.toPoint())); };
    const auto afresh = [&] { return box->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(inside); };
    QImage shown = onSurface();
    for (int blink = 1; blink <= 4; ++blink) {
        QVERIFY2(QTest::qWaitFor([&] { return onSurface() != shown; }, 5000),
                 qPrintable(QStringLiteral("at %1 the caret never blinked after blink %2").arg(scale).arg(blink - 1)));
        // The surface the same before and after the fresh paint: no blink
        // came between.
        QImage painted;
        QVERIFY(QTest::qWaitFor([&] {
            shown = onSurface();
            painted = afresh();
            return onSurface() == shown;
        }));
        int differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != painted.pixel(x, y);
        QVERIFY2(!differing,
                 qPrintable(QStringLiteral("at %1 after blink %2, %3 pixels inside txt1's border on the "
                                           "window's surface are not what the box paints afresh")
                                .arg(scale)
                                .arg(blink)
                                .arg(differing)));
    }
}

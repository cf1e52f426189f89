/*
 * Checks the pictures the form shows against the files they come from, pixel for pixel, at a
 * device pixel ratio of 1. The functions ending in _data fill a table, and Qt Test runs the test
 * of the same name once for each row, which QFETCH reads by column name. Tests of the window build
 * a new Form1 for each row, so no timer tick or moved state carries over; the ratio test asks a
 * Picture directly and needs no window.
 */
#include "tests/assets/shown_pictures_test.h"

#include "platform/pictures/picture.h"
#include "tests/assets/expected_pictures.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QIcon>
#include <QTest>
#include <QTimer>

void ShownPicturesTest::backgroundLiesUnscaledAtItsPanelsCorner_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("picture");
    for (const PanelPicture &shown : panelPictures)
        QTest::newRow(shown.panel) << QString::fromLatin1(shown.panel) << QString::fromLatin1(shown.file);
}

// Every pixel of the panel that no child covers is the picture's pixel there.
void ShownPicturesTest::backgroundLiesUnscaledAtItsPanelsCorner()
{
    QFETCH(QString, panel);
    QFETCH(QString, picture);
    ui::Form1 form(generator);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const auto [shown, screen, covered] = grabPanel(form, panel);
    const QImage expected = QImage(QStringLiteral(":/assets/") + picture).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!expected.isNull());
    // The grab is measured in device pixels and the widget in its own units, so the two agree only
    // at a ratio of 1.
    QCOMPARE(screen.size(), shown->size());

    // Panel and picture may differ in size; staying in their overlap keeps every pixel read inside
    // both images.
    const QRect area = shown->rect() & expected.rect();
    int compared = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (std::ranges::any_of(covered, [&](const QRect &r) { return r.contains(x, y); }))
                continue;
            ++compared;
            if (screen.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("(%1, %2) is %3, the picture has %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(rgb(screen.pixel(x, y)), 6, 16, QLatin1Char('0'))
                                     .arg(rgb(expected.pixel(x, y)), 6, 16, QLatin1Char('0'))));
        }
    // Guards against a pass with hardly anything compared: for an overlap of 325 by 314, 102050
    // pixels, more than 51025 must lie clear of the children.
    QVERIFY(compared > area.width() * area.height() / 2);
}

void ShownPicturesTest::windowIconIsFrame1()
{
    ui::Form1 form(generator);
    const QImage icon = form.windowIcon().pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32);
    // Both sides are brought to ARGB32 because QImage's equality also compares the format.
    const QImage frame1 = QImage(resource("nupo1.ico")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon, frame1);
}

void ShownPicturesTest::pictureIsMadeForTheRatioAskedFor_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QSize>("size");
    QTest::newRow("background at 1") << QStringLiteral("main.bmp") << 1.0 << QSize(325, 314);
    QTest::newRow("background at 2") << QStringLiteral("main.bmp") << 2.0 << QSize(650, 628);
    QTest::newRow("background at 1.75") << QStringLiteral("kekka.bmp") << 1.75 << QSize(569, 550);
    // A part pixel counts as a whole one: 325 * 1.1 = 357.5 gives 358, and 314 * 1.1 = 345.4 gives
    // 346, where rounding to nearest would give 345.
    QTest::newRow("background between bakes") << QStringLiteral("main.bmp") << 1.1 << QSize(358, 346);
    QTest::newRow("background above every bake") << QStringLiteral("main.bmp") << 4.0 << QSize(1300, 1256);
    QTest::newRow("frame at 3") << QStringLiteral("nupo1.ico") << 3.0 << QSize(96, 96);
    QTest::newRow("frame between drawings") << QStringLiteral("nupo2.ico") << 1.5 << QSize(48, 48);
}

// Asked at 1 first and then at the ratio, as a window that moves to another
// screen asks: the picture is made for the new ratio, and it stays the object
// it was.
void ShownPicturesTest::pictureIsMadeForTheRatioAskedFor()
{
    QFETCH(QString, picture);
    QFETCH(qreal, ratio);
    QFETCH(QSize, size);
    const platform::Picture shown(resource(picture));
    const std::uint32_t handle = shown.handle();
    const QImage atOne = shown.image(1);
    const QImage atRatio = shown.image(ratio);
    QCOMPARE(atRatio.size(), size);
    QCOMPARE(atRatio.devicePixelRatio(), ratio);
    QCOMPARE(shown.handle(), handle);
    // Asking for another ratio must not change what 1 gives afterwards.
    QCOMPARE(shown.image(1).size(), atOne.size());
}

void ShownPicturesTest::mascotShowsTheSquareThroughItsTransparentPixels_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("frame");
    QTest::newRow("first tick") << 1 << QStringLiteral("nupo1.ico");
    QTest::newRow("second tick") << 2 << QStringLiteral("nupo2.ico");
}

void ShownPicturesTest::mascotShowsTheSquareThroughItsTransparentPixels()
{
    QFETCH(int, ticks);
    QFETCH(QString, frame);
    ui::Form1 form(generator);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *timer = form.findChild<QTimer *>(QStringLiteral("Timer1"));
    QVERIFY(timer);
    // Emits the timer's signal by name, so its slots run at once without waiting out the interval.
    for (int i = 0; i < ticks; ++i)
        QMetaObject::invokeMethod(timer, "timeout");

    QWidget *imgJudge = form.findChild<QWidget *>(QStringLiteral("imgJudge"));
    QVERIFY(imgJudge);
    // The parent is grabbed, cut to the control's geometry, so that whatever lies behind the
    // transparent pixels is in the image too.
    const QImage shown = imgJudge->parentWidget()->grab(imgJudge->geometry()).toImage().convertToFormat(
        QImage::Format_RGB32);
    const QImage icon = QImage(QStringLiteral(":/assets/") + frame).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(shown.size(), icon.size());
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            // Only alpha 0 lets the white square through; a pixel with any other alpha must show
            // its own colour, unblended.
            const QRgb expected = qAlpha(icon.pixel(x, y)) == 0 ? 0xFFFFFF : rgb(icon.pixel(x, y));
            QVERIFY2(rgb(shown.pixel(x, y)) == expected, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
        }
}

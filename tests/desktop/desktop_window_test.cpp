// The window on a real X display under a window manager, as a desktop gives
// it: a dark desktop scheme, a large application font, and where the focus
// goes when the result panel hides. Pixels are read back from the display.
// Runs inside scripts/desktop-session, with the desktop's dark theme set.

#include "platform/controls/image_box.h"
#include "tests/support/sequence_source.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QApplication>
#include <QFontInfo>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTest>

#include <array>
#include <memory>

namespace {

bool isDark(const QColor &colour)
{
    return colour.lightness() < 96;
}

// The darkest pixels of a region: the ink of black text or of a border.
QRect inkBounds(const QImage &image, const QRect &region)
{
    QRect bounds;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (isDark(image.pixelColor(x, y)))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// How large the text draws, whole, in the font, black on white.
QSize wholeInk(const QString &text, const QFont &font)
{
    QImage image(800, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(100, 100), text);
    painter.end();
    return inkBounds(image, image.rect()).size();
}

// A dark scheme as a desktop's colour settings give it.
QPalette darkScheme()
{
    QPalette dark(QColor(0xEF, 0xF0, 0xF1), QColor(0x31, 0x36, 0x3B));
    dark.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    dark.setColor(QPalette::Text, QColor(0xEF, 0xF0, 0xF1));
    dark.setColor(QPalette::Button, QColor(0x31, 0x36, 0x3B));
    dark.setColor(QPalette::ButtonText, QColor(0xEF, 0xF0, 0xF1));
    return dark;
}

const QString typedLine = QStringLiteral("Ágjお題");
// Without the accent of a capital, which may rise to the row under the border.
const QString clearLine = QStringLiteral("gj|お題");

} // namespace

class DesktopWindowTest final : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void focusReturnsToTheBoxAfterTheResult_data();
    void focusReturnsToTheBoxAfterTheResult();
    void paintedLookUnderADarkScheme_data();
    void paintedLookUnderADarkScheme();
    void warningBoxFollowsTheDesktop();
    void largeFontsFitTheControls_data();
    void largeFontsFitTheControls();
    void mascotShowsEachTickOnTheScreen();

private:
    void open();
    void judge();
    // The window as the display shows it, once its input or result screen is painted.
    QImage shown(bool result) const;
    QRect in(const char *name) const { return control(name)->geometry().translated(control(name)->parentWidget()->pos()); }
    // Where the choice box's line does not stand clear of its border as the
    // display shows it, or nothing.
    QString whereUnclear(const QImage &input, const char *name) const;

    QPalette desktopPalette;
    QFont desktopFont;
    SequenceSource source;
};

void DesktopWindowTest::initTestCase()
{
    desktopPalette = QApplication::palette();
    desktopFont = QApplication::font();
}

void DesktopWindowTest::cleanup()
{
    form.reset();
    QApplication::setPalette(desktopPalette);
    QApplication::setFont(desktopFont);
}

void DesktopWindowTest::open()
{
    form = std::make_unique<ui::Form1>(source);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void DesktopWindowTest::judge()
{
    control<QLineEdit>("txt1")->setText(typedLine);
    control<QLineEdit>("txt2")->setText(clearLine);
    source.values = {0.0};
    QTest::mouseClick(control("imgJudge"), Qt::LeftButton);
    QTRY_VERIFY(control("Kekka")->isVisible());
}

QImage DesktopWindowTest::shown(bool result) const
{
    // Painted once the display shows what the window itself renders, and on
    // the screen asked for.
    const QWidget *panel = control(result ? "Kekka" : "Main");
    QImage grabbed;
    const auto painted = [&] {
        grabbed = form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        return panel->isVisible() && grabbed == form->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    if (!QTest::qWaitFor(painted, 10000)) {
        qWarning("the display never showed the %s screen as the window renders it", result ? "result" : "input");
        return {};
    }
    return grabbed;
}

void DesktopWindowTest::focusReturnsToTheBoxAfterTheResult_data()
{
    QTest::addColumn<QString>("focusBefore");
    QTest::addColumn<bool>("bySpace");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("choice box, click") << "txt2" << false << "txt2";
    QTest::newRow("last choice box, Space") << "txt7" << true << "txt7";
    QTest::newRow("topic box, Space") << "Odai" << true << "Odai";
    // Focus on no input box the user sees: the topic box takes it.
    QTest::newRow("input panel, click") << "Main" << false << "Odai";
    QTest::newRow("unseen option box, Space") << "mTxt1" << true << "Odai";
}

void DesktopWindowTest::focusReturnsToTheBoxAfterTheResult()
{
    QFETCH(QString, focusBefore);
    QFETCH(bool, bySpace);
    QFETCH(QString, focusAfter);
    open();
    control(focusBefore.toLatin1())->setFocus(Qt::TabFocusReason);
    judge();

    auto *back = control<QPushButton>("comBack");
    if (bySpace) {
        back->setFocus(Qt::TabFocusReason);
        QTest::keyClick(back, Qt::Key_Space);
    } else {
        QTest::mouseClick(back, Qt::LeftButton);
    }
    QVERIFY(!control("Kekka")->isVisible());
    // The return sets the focus itself; nothing pending may move it on.
    QCoreApplication::processEvents();
    const QWidget *focused = QApplication::focusWidget();
    QCOMPARE(focused ? focused->objectName() : QStringLiteral("no control"), focusAfter);
    // The box takes typing and the input method, and nothing was selected.
    QVERIFY(QGuiApplication::focusObject() == control(focusAfter.toLatin1()));
    QInputMethodQueryEvent query(Qt::ImEnabled);
    QCoreApplication::sendEvent(QGuiApplication::focusObject(), &query);
    QVERIFY(query.value(Qt::ImEnabled).toBool());
    auto *box = control<QLineEdit>(focusAfter.toLatin1());
    const QString before = box->text();
    QTest::keyClicks(box, QStringLiteral("x"));
    QCOMPARE(box->text(), before + QStringLiteral("x"));
}

void DesktopWindowTest::paintedLookUnderADarkScheme_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::newRow("desktop theme") << "desktop";
    QTest::newRow("dark scheme at start") << "start";
    QTest::newRow("dark scheme while open") << "open";
}

void DesktopWindowTest::paintedLookUnderADarkScheme()
{
    QFETCH(QString, scheme);
    if (scheme == QLatin1String("desktop"))
        QVERIFY2(isDark(QApplication::palette().color(QPalette::Window)), "the session's desktop theme is not dark");
    if (scheme == QLatin1String("start"))
        QApplication::setPalette(darkScheme());
    open();
    if (scheme == QLatin1String("open"))
        QApplication::setPalette(darkScheme());

    control<QLineEdit>("Odai")->setText(QStringLiteral("晩ご飯"));
    const QImage input = shown(false);
    QVERIFY(!input.isNull());
    for (const char *name : {"txt1", "txt4", "txt7"}) {
        const QRect box = in(name);
        for (int x = box.left(); x <= box.right(); ++x)
            for (int y : {box.top(), box.bottom()})
                QVERIFY2(input.pixelColor(x, y) == Qt::black, qPrintable(QStringLiteral("%1 border at %2,%3").arg(name).arg(x).arg(y)));
        for (int x : {box.left(), box.right()})
            QVERIFY2(input.pixelColor(x, box.center().y()) == Qt::black, name);
        QCOMPARE(input.pixelColor(box.center()), QColor(Qt::white));
    }
    // The topic box: white, with black text.
    const QRect topic = in("Odai");
    QCOMPARE(input.pixelColor(topic.right() - 2, topic.center().y()), QColor(Qt::white));
    QVERIFY(!inkBounds(input, topic).isEmpty());
    // The strips where the input panel is larger than its picture.
    for (int y = 0; y < form->height(); ++y)
        for (int x : {325, 326})
            QVERIFY2(input.pixelColor(x, y) == Qt::white, qPrintable(QStringLiteral("right strip at %1,%2").arg(x).arg(y)));
    for (int x = 0; x < form->width(); ++x)
        for (int y : {314, 315, 316})
            QVERIFY2(input.pixelColor(x, y) == Qt::white, qPrintable(QStringLiteral("bottom strip at %1,%2").arg(x).arg(y)));

    judge();
    const QImage result = shown(true);
    QVERIFY(!result.isNull());
    for (int y = 0; y < 313; ++y)
        for (int x : {325, 326})
            QVERIFY2(result.pixelColor(x, y) == Qt::white, qPrintable(QStringLiteral("result strip at %1,%2").arg(x).arg(y)));
    // The return button keeps its light face beside its black caption.
    const QRect back = in("comBack");
    QVERIFY(!isDark(result.pixelColor(back.left() + 4, back.center().y())));
    QVERIFY(!inkBounds(result, back.adjusted(3, 3, -3, -3)).isEmpty());
}

void DesktopWindowTest::warningBoxFollowsTheDesktop()
{
    QApplication::setPalette(darkScheme());
    open();
    QColor background;
    // The mascot opens the box once the mouse event is through; it is read
    // and closed as soon as it is up.
    QTimer closer;
    closer.callOnTimeout([&background] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        background = box->palette().color(QPalette::Window);
        box->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    QTest::mouseClick(control("imgJudge"), Qt::LeftButton);
    QTRY_VERIFY2(background.isValid(), "no warning box opened");
    QCOMPARE(background, darkScheme().color(QPalette::Window));
}

void DesktopWindowTest::largeFontsFitTheControls_data()
{
    // The font the desktop hands over (desktop_font_* run this row alone under
    // GTK's settings), then application fonts.
    QTest::addColumn<int>("points");
    QTest::newRow("desktop font") << 0;
    QTest::newRow("10 pt") << 10;
    QTest::newRow("11 pt") << 11;
    QTest::newRow("14 pt") << 14;
}

void DesktopWindowTest::largeFontsFitTheControls()
{
    QFETCH(int, points);
    if (points) {
        QFont large = desktopFont;
        large.setPointSize(points);
        QApplication::setFont(large);
    } else {
        const QSettings gtk(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/gtk-3.0/settings.ini"),
                            QSettings::IniFormat);
        const QString named = gtk.value(QStringLiteral("Settings/gtk-font-name")).toString();
        if (!named.isEmpty())
            QCOMPARE(QStringLiteral("%1 %2").arg(desktopFont.family()).arg(desktopFont.pointSize()), named);
    }
    open();

    auto *choice = control<QLineEdit>("txt1");
    auto *back = control<QPushButton>("comBack");
    QCOMPARE(choice->font().family(), desktopFont.family());
    QCOMPARE(back->font().family(), desktopFont.family());

    judge();
    choice->setCursorPosition(0);
    // Under the result panel the box is not drawn; the return brings it back.
    const QImage result = shown(true);
    QVERIFY(!result.isNull());
    const QRect button = in("comBack");
    const QRect caption = inkBounds(result, button.adjusted(3, 3, -3, -3));
    const int wholeWidth = wholeInk(back->text(), back->font()).width();
    QVERIFY2(qAbs(caption.width() - wholeWidth) <= 1,
             qPrintable(QStringLiteral("caption %1 px wide on the button, %2 px whole").arg(caption.width()).arg(wholeWidth)));
    QVERIFY2(caption.left() > button.left() + 3 && caption.right() < button.right() - 3,
             "the caption touches the button's frame");

    QTest::mouseClick(back, Qt::LeftButton);
    const QImage input = shown(false);
    QVERIFY(!input.isNull());
    for (const char *name : {"txt1", "txt2"}) {
        const QString unclear = whereUnclear(input, name);
        QVERIFY2(unclear.isEmpty(), qPrintable(unclear));
    }

    // The largest size that keeps the line clear: one pixel larger, as the
    // desktop's font would allow, the line no longer stands clear.
    const int fitted = QFontInfo(choice->font()).pixelSize();
    if (fitted >= QFontInfo(QApplication::font(choice)).pixelSize())
        return;
    QFont larger = choice->font();
    larger.setPixelSize(fitted + 1);
    for (const char *name : {"txt1", "txt2"})
        control(name)->setFont(larger);
    const QImage largerShown = shown(false);
    QVERIFY(!largerShown.isNull());
    QVERIFY2(!whereUnclear(largerShown, "txt1").isEmpty() || !whereUnclear(largerShown, "txt2").isEmpty(),
             qPrintable(QStringLiteral("the choice boxes show their text at %1 px, yet at %2 px it still stands clear "
                                       "of their borders: the fit is not the largest that does")
                            .arg(fitted)
                            .arg(fitted + 1)));
}

QString DesktopWindowTest::whereUnclear(const QImage &input, const char *name) const
{
    const QRect box = in(name);
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y : {box.top(), box.bottom()})
            if (input.pixelColor(x, y) != Qt::black)
                return QStringLiteral("%1 border at %2,%3").arg(QString::fromLatin1(name)).arg(x).arg(y);
    // A row of the box's white between the line and the border, above
    // only where no capital's accent rises.
    const QRect inside = box.adjusted(1, 1, -1, -1);
    const QString line = control<QLineEdit>(name)->text();
    const QFontInfo font(control(name)->font());
    for (int y : {inside.top(), inside.bottom()}) {
        if (y == inside.top() && line == typedLine)
            continue;
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (input.pixelColor(x, y) != Qt::white)
                return QStringLiteral("%1 touches the %2 border of %3 at %4,%5, in %6 px %7")
                    .arg(line, y == inside.top() ? QStringLiteral("top") : QStringLiteral("bottom"),
                         QString::fromLatin1(name))
                    .arg(x)
                    .arg(y)
                    .arg(font.pixelSize())
                    .arg(font.family());
    }
    // Cut at the border, the text would draw less high than it is.
    const QRect text = inkBounds(input, inside);
    const int wholeHeight = wholeInk(line, control(name)->font()).height();
    if (qAbs(text.height() - wholeHeight) > 1)
        return QStringLiteral("%1: text %2 px high in %3, %4 px whole, in %5 px")
            .arg(line, QString::fromLatin1(name))
            .arg(text.height())
            .arg(wholeHeight)
            .arg(font.pixelSize());
    return {};
}

// The mascot's two frames, each as the window paints it afresh, must reach
// the display in turn, tick after tick, at the scale the session runs at.
void DesktopWindowTest::mascotShowsEachTickOnTheScreen()
{
    open();
    // Where the display holds the whole square, at any scale.
    const QRect available = form->screen()->availableGeometry();
    if (!available.contains(form->frameGeometry())) {
        form->move(available.topLeft());
        QVERIFY(QTest::qWaitFor([&] { return available.contains(form->frameGeometry()); }));
    }
    const auto *mascot = control<platform::ImageBox>("imgJudge");
    const std::array frames{control<platform::ImageBox>("nupo1")->picture(),
                            control<platform::ImageBox>("nupo2")->picture()};
    const QRect square(mascot->mapTo(form.get(), QPoint(0, 0)), mascot->size());
    const auto onScreen = [&] {
        return form->screen()
            ->grabWindow(form->winId(), square.x(), square.y(), square.width(), square.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto afresh = [&] { return form->grab(square).toImage().convertToFormat(QImage::Format_RGB32); };

    // The first tick shows the first frame; both frames, twice each.
    std::array<QImage, 2> shownFrames;
    for (int tick = 1; tick <= 4; ++tick) {
        const std::size_t frame = (tick - 1) % 2;
        QImage screen;
        QImage painted;
        const bool shows = QTest::qWaitFor(
            [&] {
                screen = onScreen();
                painted = afresh();
                return mascot->picture() == frames[frame] && screen == painted;
            },
            5000);
        if (!shows) {
            int differing = 0;
            for (int y = 0; y < qMin(screen.height(), painted.height()); ++y)
                for (int x = 0; x < qMin(screen.width(), painted.width()); ++x)
                    differing += screen.pixel(x, y) != painted.pixel(x, y);
            QFAIL(qPrintable(QStringLiteral("after tick %1 the mascot's square on the display never showed frame %2 "
                                            "as the window paints it (%3 of its %4 x %5 pixels differ): the mascot "
                                            "does not appear as it ticks")
                                 .arg(tick)
                                 .arg(frame + 1)
                                 .arg(differing)
                                 .arg(painted.width())
                                 .arg(painted.height())));
        }
        shownFrames[frame] = screen;
    }
    QVERIFY2(shownFrames[0] != shownFrames[1], "the mascot's two frames look the same on the display");
}

QTEST_MAIN(DesktopWindowTest)
#include "desktop_window_test.moc"

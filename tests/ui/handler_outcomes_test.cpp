// What each handler leaves on the screen, read back from the window's surface
// as the offscreen screen hands it out, never from a fresh paint alone: the
// entries after もういちど, the result panel over the input panel and its
// colours, the input screen after a warning, the warning box gone after OK,
// and the caret after the desktop changes its flash time.

#include "platform/accessibility/accessible_factory.h"
#include "tests/support/sequence_source.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStyleHints>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A place of the window's, in its own pixels, as the screen holds it.
QImage onScreen(const QWidget &window, const QRect &place)
{
    return rgb(
        window.screen()->grabWindow(window.winId(), place.x(), place.y(), place.width(), place.height()).toImage());
}

QImage onScreen(const QWidget &control)
{
    return onScreen(*control.window(), QRect(control.mapTo(control.window(), QPoint(0, 0)), control.size()));
}

// What the control paints for itself as it is now, with its children.
QImage afresh(QWidget &control)
{
    return rgb(control.grab().toImage());
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    return differing;
}

QString described(const QRect &rect)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// A paint on the offscreen screen takes milliseconds; this is room for a
// loaded machine, and short, as a test that fails waits it out in each row.
constexpr int paintDeadline = 3000;

// The result panel's place in the layout: down to 4 pixels above the client
// area's bottom, over the mascot.
const QRect resultPlace(0, 0, 327, 313);

// The colours of the two panels' pictures, by palette index.
const QList<QRgb> mainPalette{0x010000, 0x271B19, 0x59443C, 0xFF0066, 0xD73333, 0x8A6055, 0xFF4A49, 0xFF3F8C,
                              0xEF664D, 0x9F8787, 0xFF9833, 0xFE9699, 0xFFB470, 0xE4C0C6, 0xFADFDB, 0xFFFFFF};
const QList<QRgb> resultPalette{0x000000, 0x1A1211, 0x8B0000, 0x373332, 0xCC0200, 0x814F2E, 0x655E5E, 0xA96F55,
                                0x8C8484, 0xC39695, 0xFF9900, 0xFF9999, 0xC0BABA, 0xFFB445, 0xFFCCCC, 0xFFFFFF};

enum class Return { Click, Space };

// Counts each time a message box shows: opened again at once, a box may
// never be seen hidden between two polls.
class BoxShows final : public QObject {
public:
    BoxShows() { qApp->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched))
            ++count;
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Return)

class HandlerOutcomesTest final : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void returnShowsEveryEntryAsTyped_data();
    void returnShowsEveryEntryAsTyped();
    void resultPanelCoversTheInputPanel();
    void panelShowsItsPaletteOnTheScreen_data();
    void panelShowsItsPaletteOnTheScreen();
    void warningLeavesTheInputScreen_data();
    void warningLeavesTheInputScreen();
    void warningBoxClosesForGoodAfterOk_data();
    void warningBoxClosesForGoodAfterOk();
    void assistiveTechnologyFindsTheCoveredControlsInvisible();
    void caretFollowsANewFlashTime_data();
    void caretFollowsANewFlashTime();

private:
    QLineEdit *box(const QString &name) const { return control<QLineEdit>(name); }
    QStringList boxNames() const { return {"Odai", "txt1", "txt2", "txt3", "txt4", "txt5", "txt6", "txt7"}; }
    // A click the user makes at a place of the window: it goes to whatever
    // control lies on top there.
    void clickWindowAt(QPoint at) const { QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, at); }
    QPoint mascotCentre() const
    {
        const QWidget *mascot = control("imgJudge");
        return mascot->mapTo(form.get(), mascot->rect().center());
    }
    bool judge(QString &saw);
    bool giveBack(Return how, QString &saw);
    bool showsTheResultPanel(QString &saw);
    bool showsTheInputPanel(QString &saw);
    bool showsEveryBoxAsItIs(QString &saw);

    std::unique_ptr<SequenceSource> source;
};

void HandlerOutcomesTest::initTestCase()
{
    // The faces a screen reader finds, as the program gives them.
    platform::installAccessibleInterfaces();
}

void HandlerOutcomesTest::init()
{
    QApplication::setCursorFlashTime(0);
    source = std::make_unique<SequenceSource>();
    form = std::make_unique<ui::Form1>(*source);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void HandlerOutcomesTest::cleanup()
{
    form.reset();
    source.reset();
    QApplication::setCursorFlashTime(0);
}

// The whole result panel on the screen as it paints itself, its place in the
// layout, and the input panel only in the strip below it.
bool HandlerOutcomesTest::showsTheResultPanel(QString &saw)
{
    QWidget *result = control("Kekka");
    if (result->geometry() != resultPlace || !result->isVisible()) {
        saw = QStringLiteral("the result panel %1 at %2, its place %3")
                  .arg(result->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
                       described(result->geometry()), described(resultPlace));
        return false;
    }
    const int foreign = differingPixels(onScreen(*form, resultPlace), afresh(*result));
    QWidget *input = control("Main");
    const QRect strip(0, resultPlace.bottom() + 1, resultPlace.width(), form->height() - resultPlace.height());
    const int stripWrong = differingPixels(onScreen(*form, strip), rgb(input->grab(strip).toImage()));
    QStringList stacked;
    for (const QObject *child : form->children())
        if (child->isWidgetType() && (child->objectName() == u"Main" || child->objectName() == u"Kekka"))
            stacked.prepend(child->objectName());
    saw = QStringLiteral("%1 of the result panel's %2 pixels on the screen are not its own, %3 of the strip below it "
                         "not the input panel's; stacked from the top: %4")
              .arg(foreign)
              .arg(resultPlace.width() * resultPlace.height())
              .arg(stripWrong)
              .arg(stacked.join(QStringLiteral(", ")));
    return foreign == 0 && stripWrong == 0;
}

bool HandlerOutcomesTest::showsTheInputPanel(QString &saw)
{
    QWidget *input = control("Main");
    const int wrong = differingPixels(onScreen(*form, form->rect()), rgb(input->grab(form->rect()).toImage()));
    saw = QStringLiteral("%1 of the window's pixels on the screen are not the input panel's; the result panel %2")
              .arg(wrong)
              .arg(control("Kekka")->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
    return wrong == 0 && !control("Kekka")->isVisible();
}

// Each box on the screen is what it paints afresh for its text.
bool HandlerOutcomesTest::showsEveryBoxAsItIs(QString &saw)
{
    QStringList wrong;
    for (const QString &name : boxNames())
        if (onScreen(*box(name)) != afresh(*box(name)))
            wrong << name;
    saw = wrong.isEmpty() ? QString() : QStringLiteral("on the screen %1 not as painted afresh").arg(wrong.join(u' '));
    return wrong.isEmpty();
}

// A click at the mascot's place, then the result panel on the screen.
bool HandlerOutcomesTest::judge(QString &saw)
{
    clickWindowAt(mascotCentre());
    return QTest::qWaitFor([&] { return showsTheResultPanel(saw); }, paintDeadline);
}

bool HandlerOutcomesTest::giveBack(Return how, QString &saw)
{
    auto *back = control<QPushButton>("comBack");
    if (how == Return::Click) {
        clickWindowAt(back->mapTo(form.get(), back->rect().center()));
    } else {
        back->setFocus(Qt::TabFocusReason);
        QTest::keyClick(back, Qt::Key_Space);
    }
    return QTest::qWaitFor([&] { return showsTheInputPanel(saw); }, paintDeadline);
}

void HandlerOutcomesTest::returnShowsEveryEntryAsTyped_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<Return>("how");
    QTest::newRow("all eight, clicked") << QStringList{"晩ご飯", "カレー",   "うどん", "寿司",
                                                       "そば",   "ラーメン", "パスタ", "ピザ"}
                                        << Return::Click;
    QTest::newRow("all eight, Space") << QStringList{"晩ご飯", "カレー",   "うどん", "寿司",
                                                     "そば",   "ラーメン", "パスタ", "ピザ"}
                                      << Return::Space;
    QTest::newRow("gaps and an empty topic") << QStringList{"", "a", "b", "", "d", "", "", "g"} << Return::Click;
    QTest::newRow("blanks") << QStringList{" ", "  ", "\u3000", " x", "", "", "", ""} << Return::Space;
}

// Twice through the result panel: after each もういちど every box holds its
// text and shows it.
void HandlerOutcomesTest::returnShowsEveryEntryAsTyped()
{
    QFETCH(QStringList, entries);
    QFETCH(Return, how);
    const QStringList names = boxNames();
    for (int i = 0; i < names.size(); ++i)
        box(names[i])->setText(entries[i]);
    QString saw;
    for (int round = 1; round <= 2; ++round) {
        if (!judge(saw))
            QFAIL(qPrintable(QStringLiteral("round %1: the verdict never showed: %2").arg(round).arg(saw)));
        if (!giveBack(how, saw))
            QFAIL(qPrintable(QStringLiteral("round %1: after もういちど %2").arg(round).arg(saw)));
        QStringList changed;
        for (int i = 0; i < names.size(); ++i)
            if (box(names[i])->text() != entries[i])
                changed
                    << QStringLiteral("%1 holds \"%2\", typed \"%3\"").arg(names[i], box(names[i])->text(), entries[i]);
        if (!changed.isEmpty())
            QFAIL(qPrintable(QStringLiteral("round %1: after もういちど %2").arg(round).arg(changed.join(u"; "))));
        if (!QTest::qWaitFor([&] { return showsEveryBoxAsItIs(saw); }, paintDeadline))
            QFAIL(qPrintable(QStringLiteral("round %1: after もういちど %2").arg(round).arg(saw)));
    }
}

// Shown, the result panel lies above the input panel and covers the mascot:
// a click at the mascot's place lands on the result panel and judges nothing.
void HandlerOutcomesTest::resultPanelCoversTheInputPanel()
{
    box("Odai")->setText(QStringLiteral("おやつ"));
    box("txt1")->setText(QStringLiteral("プリン"));
    box("txt2")->setText(QStringLiteral("ゼリー"));
    const QWidget *mascot = control("imgJudge");
    const QList<QPoint> mascotCorners{mascot->mapTo(form.get(), QPoint(0, 0)), mascotCentre(),
                                      mascot->mapTo(form.get(), mascot->rect().bottomRight())};
    QString saw;
    for (int round = 1; round <= 2; ++round) {
        if (!judge(saw))
            QFAIL(qPrintable(QStringLiteral("round %1: the verdict's screen: %2").arg(round).arg(saw)));
        const std::string drawn = source->calls;
        for (const QPoint &at : mascotCorners) {
            clickWindowAt(at);
            QCoreApplication::processEvents();
            if (source->calls != drawn || !control("Kekka")->isVisible())
                QFAIL(qPrintable(
                    QStringLiteral("round %1: a click at (%2, %3), the mascot's place under the result "
                                   "panel, reached %4: the mascot is clicked through the panel")
                        .arg(round)
                        .arg(at.x())
                        .arg(at.y())
                        .arg(form->childAt(at) ? form->childAt(at)->objectName() : QStringLiteral("nothing"))));
        }
        if (!showsTheResultPanel(saw))
            QFAIL(qPrintable(QStringLiteral("round %1, after the clicks: %2").arg(round).arg(saw)));
        if (!giveBack(Return::Click, saw))
            QFAIL(qPrintable(QStringLiteral("round %1: after もういちど %2").arg(round).arg(saw)));
    }
}

void HandlerOutcomesTest::panelShowsItsPaletteOnTheScreen_data()
{
    QTest::addColumn<bool>("result");
    QTest::addColumn<QList<QRgb>>("palette");
    QTest::newRow("Main") << false << mainPalette;
    QTest::newRow("Kekka") << true << resultPalette;
}

// Every pixel of the panel's picture on the screen, outside its controls, is
// one of its sixteen colours, and each of them shows somewhere.
void HandlerOutcomesTest::panelShowsItsPaletteOnTheScreen()
{
    QFETCH(bool, result);
    QFETCH(QList<QRgb>, palette);
    QString saw;
    if (result) {
        box("txt1")->setText(QStringLiteral("a"));
        box("txt2")->setText(QStringLiteral("b"));
        if (!judge(saw))
            QFAIL(qPrintable(saw));
    } else if (!QTest::qWaitFor([&] { return showsTheInputPanel(saw); }, paintDeadline)) {
        QFAIL(qPrintable(saw));
    }
    QWidget *panel = control(QTest::currentDataTag());
    // The picture is 325 x 314; the panel shows its back colour beyond it.
    const QRect picture = QRect(0, 0, 325, 314) & QRect(QPoint(0, 0), panel->size()) & form->rect();
    QList<QRect> controls;
    for (const QWidget *child : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        controls << child->geometry();
    const QImage shown = onScreen(*form, panel->geometry() & picture);
    QSet<QRgb> seen;
    QStringList strangers;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            if (std::ranges::any_of(controls, [&](const QRect &c) { return c.contains(x, y); }))
                continue;
            const QRgb colour = shown.pixel(x, y) & 0xFFFFFF;
            seen.insert(colour);
            if (!palette.contains(colour) && strangers.size() < 5)
                strangers << QStringLiteral("%1 at (%2, %3)").arg(colour, 6, 16, QLatin1Char('0')).arg(x).arg(y);
        }
    QStringList missing;
    for (int i = 0; i < palette.size(); ++i)
        if (!seen.contains(palette[i]))
            missing << QStringLiteral("%1 (%2)").arg(palette[i], 6, 16, QLatin1Char('0')).arg(i);
    QVERIFY2(strangers.isEmpty() && missing.isEmpty(),
             qPrintable(QStringLiteral("on the screen the panel shows colours not in its palette: %1; and none of "
                                       "its entries %2")
                            .arg(strangers.isEmpty() ? QStringLiteral("none") : strangers.join(u", "),
                                 missing.isEmpty() ? QStringLiteral("missing") : missing.join(u", "))));
}

void HandlerOutcomesTest::warningLeavesTheInputScreen_data()
{
    QTest::addColumn<bool>("verdictBefore");
    QTest::addColumn<QString>("first");
    QTest::newRow("first missing") << false << "";
    QTest::newRow("second missing") << false << "A";
    QTest::newRow("first missing after a verdict") << true << "";
    QTest::newRow("second missing after a verdict") << true << "A";
}

// The box closes on OK, and the input screen stays as it was, every entry on
// it; the verdict label keeps what it held.
void HandlerOutcomesTest::warningLeavesTheInputScreen()
{
    QFETCH(bool, verdictBefore);
    QFETCH(QString, first);
    QString saw;
    if (verdictBefore) {
        box("Odai")->setText(QStringLiteral("t"));
        box("txt1")->setText(QStringLiteral("a"));
        box("txt2")->setText(QStringLiteral("b"));
        if (!judge(saw) || !giveBack(Return::Click, saw))
            QFAIL(qPrintable(QStringLiteral("the verdict before the warning: %1").arg(saw)));
    }
    const QString verdict = control<QLabel>("lblKekka")->text();
    box("txt1")->setText(first);
    box("txt2")->setText(QString());
    box("txt3")->setText(QStringLiteral("c"));
    const std::string drawn = source->calls;

    int boxes = 0;
    QTimer closer;
    closer.callOnTimeout([&] {
        if (auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); shown && shown->isVisible()) {
            ++boxes;
            shown->button(QMessageBox::Ok)->click();
        }
    });
    closer.start(10);
    clickWindowAt(mascotCentre());
    QVERIFY2(QTest::qWaitFor([&] { return boxes > 0 && !QApplication::activeModalWidget(); }, 5000),
             qPrintable(QStringLiteral("%1 warning boxes shown and closed within 5 s of the click").arg(boxes)));
    closer.stop();
    if (!QTest::qWaitFor([&] { return showsTheInputPanel(saw) && showsEveryBoxAsItIs(saw); }, paintDeadline))
        QFAIL(qPrintable(QStringLiteral("after the warning %1").arg(saw)));
    QCOMPARE(boxes, 1);
    QCOMPARE(control<QLabel>("lblKekka")->text(), verdict);
    QCOMPARE(source->calls, drawn);
    QCOMPARE(box("txt1")->text(), first);
    QCOMPARE(box("txt3")->text(), QStringLiteral("c"));
}

void HandlerOutcomesTest::warningBoxClosesForGoodAfterOk_data()
{
    QTest::addColumn<bool>("windowTakesTheKeyboard");
    QTest::newRow("OK") << false;
    // The box opens again once, as a compositor that hands the keyboard to
    // the blocked window makes it; then OK closes it.
    QTest::newRow("OK after the window took the keyboard") << true;
}

void HandlerOutcomesTest::warningBoxClosesForGoodAfterOk()
{
    QFETCH(bool, windowTakesTheKeyboard);
    const int expected = windowTakesTheKeyboard ? 2 : 1;
    BoxShows shows;
    const int &opened = shows.count;
    bool handled = false;
    QElapsedTimer firstShown;
    QTimer watcher;
    watcher.callOnTimeout([&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || !shown->isVisible())
            return;
        // No way back from a box that opens for ever: the loop it runs in
        // never returns to the test.
        if (opened > expected + 5)
            qFatal("the warning box opened %d times after its OK was clicked %d times: it never closes for good",
                   opened, opened - 1);
        // Told as the platform tells it; the offscreen one moves no focus
        // from a modal box. Without the box opening again, OK after 2 s.
        if (opened == 1 && windowTakesTheKeyboard && (!firstShown.isValid() || !firstShown.hasExpired(2000))) {
            if (!firstShown.isValid()) {
                firstShown.start();
                emit qGuiApp->focusWindowChanged(form->windowHandle());
            }
            return;
        }
        shown->button(QMessageBox::Ok)->click();
    });
    watcher.start(10);
    box("txt1")->setText(QStringLiteral("A"));
    QTimer::singleShot(0, this, [&] {
        clickWindowAt(mascotCentre());
        handled = true;
    });
    const bool returned = QTest::qWaitFor([&] { return handled && !QApplication::activeModalWidget(); }, 10000);
    watcher.stop();
    QVERIFY2(returned,
             qPrintable(QStringLiteral("the click's warning box still open 10 s after the click, opened %1 "
                                       "times")
                            .arg(opened)));
    QVERIFY2(opened == expected,
             qPrintable(QStringLiteral("the warning box opened %1 times, not %2").arg(opened).arg(expected)));
    QString saw;
    if (!QTest::qWaitFor([&] { return showsTheInputPanel(saw); }, paintDeadline))
        QFAIL(qPrintable(QStringLiteral("after OK %1").arg(saw)));
}

// Shown, the result panel covers the input panel's controls: a screen
// reader finds them invisible, as a sighted user sees them go; back, visible.
// (What it is told as they go is heard only over a real accessibility bus:
// screen_reader.)
void HandlerOutcomesTest::assistiveTechnologyFindsTheCoveredControlsInvisible()
{
    box("txt1")->setText(QStringLiteral("a"));
    box("txt2")->setText(QStringLiteral("b"));
    QStringList covered = boxNames();
    covered << QStringLiteral("imgJudge");
    QString saw;
    for (const bool result : {true, false, true}) {
        QVERIFY2(result ? judge(saw) : giveBack(Return::Click, saw), qPrintable(saw));
        QStringList wrong;
        for (const QString &name : covered)
            if (QAccessible::queryAccessibleInterface(control(name))->state().invisible != result)
                wrong << name;
        QVERIFY2(wrong.isEmpty(),
                 qPrintable(QStringLiteral("with the %1 screen a screen reader finds %2 %3")
                                .arg(result ? QStringLiteral("result") : QStringLiteral("input"), wrong.join(u", "),
                                     result ? QStringLiteral("visible") : QStringLiteral("invisible"))));
    }
}

void HandlerOutcomesTest::caretFollowsANewFlashTime_data()
{
    QTest::addColumn<bool>("caretShown");
    QTest::addColumn<int>("newFlashTime");
    QTest::newRow("faster, changed with the caret hidden") << false << 400;
    QTest::newRow("faster, changed with the caret shown") << true << 400;
    QTest::newRow("slower, changed with the caret hidden") << false << 1600;
}

// The desktop's caret flash time changes while a box blinks on the screen:
// the box blinks on at the new rhythm, each blink on the screen what it
// paints afresh, the caret shown when the line edit shows it.
void HandlerOutcomesTest::caretFollowsANewFlashTime()
{
    QFETCH(bool, caretShown);
    QFETCH(int, newFlashTime);
    QApplication::setCursorFlashTime(1000);
    QLineEdit *typed = box("txt1");
    typed->setText(QStringLiteral("カレー"));
    typed->setFocus();
    QVERIFY(QTest::qWaitFor([typed] { return typed->hasFocus(); }));
    QCoreApplication::processEvents();
    form->repaint();

    // Both phases on the screen, kept by the box, told apart by their dark
    // pixels at the caret.
    const QRect caret = typed->inputMethodQuery(Qt::ImCursorRectangle).toRect().adjusted(-1, 0, 1, 0) & typed->rect();
    const auto darkAtCaret = [&](const QImage &shown) {
        int dark = 0;
        for (int y = caret.top(); y <= caret.bottom(); ++y)
            for (int x = caret.left(); x <= caret.right(); ++x)
                dark += qGray(shown.pixel(x, y)) < 128;
        return dark;
    };
    QImage phases[2] = {onScreen(*typed), {}};
    QVERIFY2(QTest::qWaitFor([&] { return onScreen(*typed) != phases[0]; }, 5000),
             "the caret never blinked on the screen");
    phases[1] = onScreen(*typed);
    const QImage &withCaret = darkAtCaret(phases[0]) > darkAtCaret(phases[1]) ? phases[0] : phases[1];
    const QImage &without = &withCaret == &phases[0] ? phases[1] : phases[0];
    QVERIFY2(darkAtCaret(withCaret) > darkAtCaret(without), "the two phases on the screen show the same caret");
    QVERIFY2(QTest::qWaitFor([&] { return onScreen(*typed) == (caretShown ? withCaret : without); }, 5000),
             "the phase to change in never came back on the screen");

    QApplication::setCursorFlashTime(newFlashTime);
    // The line edit starts afresh with the caret shown; each blink after that
    // must reach the screen as the box paints it afresh. Read as it changes, a
    // blink may meet the line edit's next one on a loaded machine; two blinks
    // in a row wrong are the box's.
    const auto caretOf = [&](const QImage &image) {
        return darkAtCaret(image) > darkAtCaret(without) ? QStringLiteral("shown") : QStringLiteral("hidden");
    };
    QImage shown = onScreen(*typed);
    QString wrong;
    if (!QTest::qWaitFor([&] { return (shown = onScreen(*typed)) == afresh(*typed); }, 1000))
        wrong = QStringLiteral("when the flash time changed the screen shows the caret %1, the box paints it %2")
                    .arg(caretOf(shown), caretOf(afresh(*typed)));
    for (int blink = 1; blink <= 4; ++blink) {
        const QImage before = shown;
        if (!QTest::qWaitFor([&] { return (shown = onScreen(*typed)) != before; }, 2 * newFlashTime + 5000))
            QFAIL(qPrintable(QStringLiteral("blink %1 after the flash time changed to %2 ms never reached the screen")
                                 .arg(blink)
                                 .arg(newFlashTime)));
        const QImage painted = afresh(*typed);
        if (shown == painted) {
            wrong.clear();
            continue;
        }
        const QString now = QStringLiteral("blink %1: the screen shows the caret %2, the box paints it %3")
                                .arg(blink)
                                .arg(caretOf(shown), caretOf(painted));
        if (!wrong.isEmpty())
            QFAIL(qPrintable(QStringLiteral("after the flash time changed to %1 ms, %2; %3: the box keeps the old "
                                            "rhythm's phases")
                                 .arg(newFlashTime)
                                 .arg(wrong, now)));
        wrong = now;
    }
}

QTEST_MAIN(HandlerOutcomesTest)
#include "handler_outcomes_test.moc"

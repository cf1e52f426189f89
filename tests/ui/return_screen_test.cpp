// What the choice boxes show on the screen when the input screen comes back,
// after whatever happened to them unseen under the result panel: it must be
// what the line edit paints afresh for the box as it is now.

#include "platform/plain_paint.h"
#include "tests/support/sequence_source.h"
#include "ui/form1.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalBlocker>
#include <QTest>

#include <functional>

namespace {

// Built to paint plainly, the boxes keep no pixels, and only what they show is checked.
constexpr bool boxesKeepPixels = !platform::plainPaint;

// Longer than the box, so that it scrolls sideways: Latin and Japanese.
const QString longText = QStringLiteral("abcdefghij長い選択肢の文字列").repeated(20);

using Change = std::function<void(QLineEdit &)>;

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The box as the window's surface holds it, which the offscreen screen hands out.
QImage onScreen(const QLineEdit &box)
{
    const QWidget *window = box.window();
    const QRect place(box.mapTo(window, QPoint(0, 0)), box.size());
    return rgb(window->screen()->grabWindow(window->winId(), place.x(), place.y(), place.width(), place.height()).toImage());
}

// What the line edit paints for the box as it is now, never kept pixels.
QImage afresh(QLineEdit &box)
{
    return rgb(box.grab().toImage());
}

// Whether the box shows the pixels it kept rather than painting afresh: a
// change of text it does not hear of must leave the screen as it was. The
// text is put back unheard too, so the kept pixels still match the box.
bool showsKeptPixels(QLineEdit &box)
{
    const QImage before = onScreen(box);
    const QString text = box.text();
    const int caret = box.cursorPosition();
    const QSignalBlocker unheard(box);
    box.setText(QString(text.size(), QLatin1Char('W')));
    box.repaint();
    const bool kept = onScreen(box) == before;
    box.setText(text);
    box.setCursorPosition(caret);
    return kept;
}

// The result panel by the mascot, which never takes the focus, then what
// happens meanwhile, then back by the return button's press action, as a
// screen reader presses it: the focus stays where it is. A click takes it to
// the button and back, and the focus leaving a box ends what is being
// composed in it, a change of its own that would hide the one under test.
bool throughTheResult(ui::Form1 &form, const std::function<void()> &meanwhile)
{
    QWidget *result = form.findChild<QWidget *>(QStringLiteral("Kekka"));
    QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("imgJudge")), Qt::LeftButton);
    if (!QTest::qWaitFor([result] { return result->isVisible(); }))
        return false;
    form.repaint();
    meanwhile();
    QAccessible::queryAccessibleInterface(form.findChild<QWidget *>(QStringLiteral("comBack")))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    if (!QTest::qWaitFor([result] { return !result->isVisible(); }))
        return false;
    form.repaint();
    return true;
}

// The shown window's first choice box holding the long text, with the focus;
// null when the window or the focus never came.
QLineEdit *focusedLongChoice(ui::Form1 &form)
{
    form.show();
    if (!QTest::qWaitForWindowActive(&form))
        return nullptr;
    auto *box = form.findChild<QLineEdit *>(QStringLiteral("txt1"));
    box->setText(longText);
    box->setFocus();
    return QTest::qWaitFor([box] { return box->hasFocus(); }) ? box : nullptr;
}

// What a user does to a box before judging: the pointer crossing it, a
// click into it that moves the caret, with the focus there already or
// brought by the click, a typed key.
const QList<std::pair<const char *, Change>> &uses()
{
    static const QList<std::pair<const char *, Change>> all{
        {"pointer across the box",
         [](QLineEdit &box) {
             QWidget *window = box.window();
             QTest::mouseMove(window, QPoint(1, 1));
             for (const int x : {2, box.width() / 2, box.width() - 2})
                 QTest::mouseMove(&box, QPoint(x, box.height() / 2));
             QTest::mouseMove(window, QPoint(1, 1));
         }},
        {"pointer resting on the box", [](QLineEdit &box) { QTest::mouseMove(&box, box.rect().center()); }},
        {"clicked into", [](QLineEdit &box) { QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center()); }},
        {"clicked into from another box",
         [](QLineEdit &box) {
             box.window()->findChild<QLineEdit *>(QStringLiteral("txt2"))->setFocus(Qt::MouseFocusReason);
             QTest::mouseClick(&box, Qt::LeftButton, {}, box.rect().center());
         }},
        // The box paints what the key typed before the key comes up.
        {"typed a key",
         [](QLineEdit &box) {
             QTest::keyPress(&box, Qt::Key_X);
             QCoreApplication::processEvents();
             QTest::keyRelease(&box, Qt::Key_X);
         }},
    };
    return all;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class ReturnScreenTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void boxShowsItsStateAfterReturn_data();
    void boxShowsItsStateAfterReturn();
    void caretBlinksOnTheScreen();
    void boxShowsItsCaretAcrossFocusChanges_data();
    void boxShowsItsCaretAcrossFocusChanges();
    void boxKeepsItsPixelsThroughUse_data();
    void boxKeepsItsPixelsThroughUse();
    void choiceBoxesShowTheirLine();
};

void ReturnScreenTest::initTestCase()
{
    // A steady caret, so that the screen and a fresh paint cannot differ by a blink.
    QApplication::setCursorFlashTime(0);
}

void ReturnScreenTest::boxShowsItsStateAfterReturn_data()
{
    QTest::addColumn<QString>("changed");
    QTest::addColumn<Change>("change");

    // txt1 has the focus and takes keys; txt2 is changed only by code, as a
    // screen reader may, with nothing else reaching it.
    QTest::newRow("nothing") << "txt2" << Change([](QLineEdit &) {});
    QTest::newRow("typed at the end") << "txt1" << Change([](QLineEdit &box) { QTest::keyClicks(&box, "xyz"); });
    QTest::newRow("caret home") << "txt1" << Change([](QLineEdit &box) { QTest::keyClick(&box, Qt::Key_Home); });
    QTest::newRow("all selected") << "txt1"
                                  << Change([](QLineEdit &box) { QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier); });
    QTest::newRow("input method preedit") << "txt1" << Change([](QLineEdit &box) {
        QInputMethodEvent preedit(QStringLiteral("にほんご"), {});
        QCoreApplication::sendEvent(&box, &preedit);
    });
    // Each of these is told to the box by one signal alone: the caret stays
    // at the end, where setting the text put it, unless it is the change.
    QTest::newRow("caret moved by code") << "txt2" << Change([](QLineEdit &box) { box.setCursorPosition(90); });
    QTest::newRow("selected by code") << "txt2" << Change([](QLineEdit &box) {
        box.setSelection(static_cast<int>(box.text().size()) - 30, 30);
    });
    QTest::newRow("text of the same length set by code") << "txt2" << Change([](QLineEdit &box) {
        box.setText(QString(box.text()).replace(QLatin1Char('a'), QLatin1Char('A')));
    });
    QTest::newRow("shorter text set by code") << "txt2"
                                              << Change([](QLineEdit &box) { box.setText(QStringLiteral("短い")); });
}

void ReturnScreenTest::boxShowsItsStateAfterReturn()
{
    QFETCH(QString, changed);
    QFETCH(Change, change);
    SequenceSource source({0.0});
    ui::Form1 form(source);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QList<QLineEdit *> boxes{form.findChild<QLineEdit *>(QStringLiteral("txt1")),
                                   form.findChild<QLineEdit *>(QStringLiteral("txt2"))};
    for (QLineEdit *box : boxes)
        box->setText(longText);
    boxes[0]->setFocus();
    QVERIFY(QTest::qWaitFor([&boxes] { return boxes[0]->hasFocus(); }));
    // Whatever the window's activation and the focus still have queued for
    // the boxes arrives first; the whole paint after it is what they keep.
    QCoreApplication::processEvents();
    form.repaint();
    auto *box = form.findChild<QLineEdit *>(changed);

    // A round with no change first: the box comes back holding kept pixels,
    // so that in the same round with the change only the change can drop them.
    QVERIFY(throughTheResult(form, [] {}));
    if (boxesKeepPixels && !showsKeptPixels(*box))
        QFAIL(qPrintable(changed + " shows no kept pixels just before the change: the test proves nothing"));
    QVERIFY(throughTheResult(form, [&change, box] { change(*box); }));

    for (QLineEdit *box : boxes)
        if (onScreen(*box) != afresh(*box))
            QFAIL(qPrintable(QStringLiteral("%1 still shows its old pixels after \"%2\" under the result panel: the text "
                                            "boxes keep showing their pixels after a change of text, caret or selection")
                                 .arg(box->objectName(), QString::fromLatin1(QTest::currentDataTag()))));
}

void ReturnScreenTest::caretBlinksOnTheScreen()
{
    QApplication::setCursorFlashTime(1000);
    const auto steady = qScopeGuard([] { QApplication::setCursorFlashTime(0); });
    SequenceSource source;
    ui::Form1 form(source);
    QLineEdit *box = focusedLongChoice(form);
    QVERIFY2(box, "the window or the first choice's focus never came");
    // Painted whole once all that the focus brings has arrived: the caret must
    // still blink on the screen afterwards.
    QCoreApplication::processEvents();
    form.repaint();

    // Both phases of the caret, and the first again, as each blink shows them.
    QImage shown = onScreen(*box);
    for (int blink = 1; blink <= 3; ++blink) {
        if (!QTest::qWaitFor([&] { return onScreen(*box) != shown; }))
            QFAIL(qPrintable(QStringLiteral("the caret never blinked on the screen after blink %1").arg(blink - 1)));
        shown = onScreen(*box);
        if (shown != afresh(*box))
            QFAIL(qPrintable(QStringLiteral("blink %1 on the screen is not what the box paints afresh").arg(blink)));
    }
}

void ReturnScreenTest::boxShowsItsCaretAcrossFocusChanges_data()
{
    QTest::addColumn<int>("flashTime");
    QTest::addColumn<Change>("typed");
    QTest::addColumn<Qt::FocusReason>("back");
    // Whether the box can tell the caret's phase, and so shows kept pixels.
    QTest::addColumn<bool>("kept");

    const Change nothing([](QLineEdit &) {});
    QTest::newRow("steady caret") << 0 << nothing << Qt::MouseFocusReason << true;
    QTest::newRow("blinking caret") << 1000 << nothing << Qt::MouseFocusReason << true;
    QTest::newRow("typed keys, blinking caret") << 1000 << Change([](QLineEdit &box) { QTest::keyClicks(&box, "xyz"); })
                                                << Qt::MouseFocusReason << true;
    QTest::newRow("composed through an input method") << 1000 << Change([](QLineEdit &box) {
        QInputMethodEvent preedit(QStringLiteral("にほんご"), {});
        QCoreApplication::sendEvent(&box, &preedit);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("日本語"));
        QCoreApplication::sendEvent(&box, &commit);
    }) << Qt::MouseFocusReason << false;
    for (const auto &[name, use] : uses())
        QTest::newRow(name) << 1000 << use << Qt::MouseFocusReason << true;
    // Coming back by the tab key selects the whole text.
    QTest::newRow("back by the tab key") << 1000 << nothing << Qt::TabFocusReason << false;
}

// The box that had the focus loses it and gets it back, and loses it again,
// as on every judgement: each time the screen must be what it paints afresh.
void ReturnScreenTest::boxShowsItsCaretAcrossFocusChanges()
{
    QFETCH(int, flashTime);
    QFETCH(Change, typed);
    QFETCH(Qt::FocusReason, back);
    QFETCH(bool, kept);
    QApplication::setCursorFlashTime(flashTime);
    const auto steady = qScopeGuard([] { QApplication::setCursorFlashTime(0); });
    SequenceSource source;
    ui::Form1 form(source);
    QLineEdit *box = focusedLongChoice(form);
    QVERIFY2(box, "the window or the first choice's focus never came");
    auto *other = form.findChild<QLineEdit *>(QStringLiteral("txt2"));
    typed(*box);
    QCoreApplication::processEvents();
    form.repaint();
    // A blink on the screen first, so that both of the caret's phases are kept.
    if (flashTime > 0) {
        const QImage before = onScreen(*box);
        QVERIFY2(QTest::qWaitFor([&] { return onScreen(*box) != before; }), "the caret never blinked on the screen");
    }

    // Each step's own paints come first: the box must still hold the pixels
    // it kept where it can tell the caret's phase, and the whole window
    // painted again must show the box as it paints afresh.
    const auto showsItsState = [&](const char *step) {
        QCoreApplication::processEvents();
        if (boxesKeepPixels && kept && !showsKeptPixels(*box))
            QFAIL(qPrintable(
                QStringLiteral("%1: the box painted itself afresh, having dropped the pixels it kept").arg(step)));
        form.repaint();
        if (onScreen(*box) != afresh(*box))
            QFAIL(qPrintable(QStringLiteral("%1: the box shows other pixels than it paints afresh").arg(step)));
    };
    other->setFocus(Qt::MouseFocusReason);
    showsItsState("focus lost");
    box->setFocus(back);
    showsItsState("focus back");
    other->setFocus(Qt::MouseFocusReason);
    showsItsState("focus lost again");
}

void ReturnScreenTest::boxKeepsItsPixelsThroughUse_data()
{
    QTest::addColumn<Change>("use");
    for (const auto &[name, use] : uses())
        QTest::newRow(name) << use;
}

// A judgement and the return by real clicks after the box was used as people
// do: the box under the result panel loses the focus to the return button's
// press and gets it back, and must come back showing the pixels it kept, not
// the long text measured and drawn again. A text put in unheard under the
// panel tells which: kept pixels still show the old one.
void ReturnScreenTest::boxKeepsItsPixelsThroughUse()
{
    QFETCH(Change, use);
    SequenceSource source({0.0, 0.0});
    ui::Form1 form(source);
    QLineEdit *box = focusedLongChoice(form);
    QVERIFY2(box, "the window or the first choice's focus never came");
    form.findChild<QLineEdit *>(QStringLiteral("txt2"))->setText(longText);
    auto *result = form.findChild<QWidget *>(QStringLiteral("Kekka"));
    for (int round = 1; round <= 2; ++round) {
        use(*box);
        QCoreApplication::processEvents();
        const QImage before = onScreen(*box);
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("imgJudge")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([result] { return result->isVisible(); }));
        const QString text = box->text();
        const int caret = box->cursorPosition();
        const auto unheard = [box](const QString &text, int caret) {
            const QSignalBlocker blocker(box);
            box->setText(text);
            box->setCursorPosition(caret);
        };
        if (boxesKeepPixels)
            unheard(QString(text.size(), QLatin1Char('W')), caret);
        QTest::mouseClick(form.findChild<QWidget *>(QStringLiteral("comBack")), Qt::LeftButton);
        QVERIFY(QTest::qWaitFor([result] { return !result->isVisible(); }));
        QVERIFY2(box->hasFocus(), "the box did not get the focus back");
        QCoreApplication::processEvents();
        if (boxesKeepPixels) {
            const bool kept = onScreen(*box) == before;
            unheard(text, caret);
            if (!kept)
                QFAIL(qPrintable(QStringLiteral("round %1: the box came back painted afresh, having dropped the "
                                                "pixels it kept")
                                     .arg(round)));
        }
        form.repaint();
        if (onScreen(*box) != afresh(*box))
            QFAIL(qPrintable(QStringLiteral("round %1: the box shows other pixels than it paints afresh").arg(round)));
    }
}

// The seven choice boxes stand inside a line of the window's text colour and
// show a selection in the desktop's colour, unlike the topic box.
void ReturnScreenTest::choiceBoxesShowTheirLine()
{
    SequenceSource source;
    ui::Form1 form(source);
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QRgb line = form.palette().color(QPalette::WindowText).rgb();
    const QRgb selection = QGuiApplication::palette().color(QPalette::Highlight).rgb();
    QVERIFY2(selection != form.palette().color(QPalette::Highlight).rgb(), "the desktop selects in the window's colour: nothing to tell apart");
    for (int i = 1; i <= 7; ++i) {
        auto *box = form.findChild<QLineEdit *>(QStringLiteral("txt%1").arg(i));
        box->setText(QStringLiteral("選択肢"));
        box->selectAll();
        form.repaint();
        const QImage shown = onScreen(*box);
        const int right = shown.width() - 1;
        const int bottom = shown.height() - 1;
        bool lined = true;
        for (int x = 0; x <= right; ++x)
            lined = lined && shown.pixel(x, 0) == line && shown.pixel(x, bottom) == line;
        for (int y = 0; y <= bottom; ++y)
            lined = lined && shown.pixel(0, y) == line && shown.pixel(right, y) == line;
        if (!lined)
            QFAIL(qPrintable(box->objectName() + " has no line of the window's text colour all around it"));
        bool selected = false;
        for (int y = 1; y < bottom && !selected; ++y)
            for (int x = 1; x < right && !selected; ++x)
                selected = shown.pixel(x, y) == selection;
        if (!selected)
            QFAIL(qPrintable(box->objectName() + " shows its selection in another colour than the desktop's"));
    }
}

QTEST_MAIN(ReturnScreenTest)
#include "return_screen_test.moc"

// A long seeded run of random input on the window: clicks anywhere, Tab,
// Shift+Tab, Space, Enter, Escape, typing and input-method commits, with
// timer ticks between them. After every step the window must be in the state
// that a model of its rules predicts. The run plays the fixed seeds below, so
// that every run of the suite plays the same input; a seed that once failed
// joins them. NUPO_FUZZ_SEED=N plays seed N alone, NUPO_FUZZ_SEED=random a new
// one, and NUPO_FUZZ_STEPS lengthens or shortens each run.

#include "platform/controls/image_box.h"
#include "platform/random/clock_seeded_generator.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

namespace {

// Places at 96 dots per inch, as the window tests check them.
const QRect clientArea(0, 0, 327, 317);
// Spans x 27 to 58 and y 267 to 298. A left click here judges while the result is hidden; it lies
// inside the result panel's area, so with the result shown the same click must do nothing.
const QRect mascotArea(27, 267, 32, 32);
// Four rows shorter than the client area: a click at y 313 to 316 misses the panel even while the
// result shows.
const QRect resultPanelArea(0, 0, 327, 313);
const QRect backButtonArea(240, 283, 73, 21);

// The object names of the line edits, used as keys of the model's entries. A box left out would
// still take typing, but its text would not be compared.
const QStringList boxNames = {QStringLiteral("Odai"), QStringLiteral("txt1"),  QStringLiteral("txt2"),
                              QStringLiteral("txt3"), QStringLiteral("txt4"),  QStringLiteral("txt5"),
                              QStringLiteral("txt6"), QStringLiteral("txt7"),  QStringLiteral("mTxt1"),
                              QStringLiteral("mTxt2")};
// Widgets that may hold the focus though they are neither a line edit nor a push button; the focus
// check accepts them by name.
const QStringList panelNames = {QStringLiteral("Main"), QStringLiteral("Kekka"), QStringLiteral("Picture1"),
                                QStringLiteral("mKekka")};

// What the user types: markup, half- and full-width forms, and a character
// outside the basic plane, which takes two UTF-16 units.
const QStringList typedPieces = {
    QStringLiteral("a"),  QStringLiteral("Z"),  QStringLiteral("7"),    QStringLiteral("<b>"),      QStringLiteral("&amp;"),
    QStringLiteral("é"),  QStringLiteral("ぬ"), QStringLiteral("ポ"),   QStringLiteral("ｶﾅ"),       QStringLiteral("判断"),
    QStringLiteral("𠮷"), QStringLiteral("　"), QStringLiteral("決まり"), QStringLiteral("ラーメン"),
};
const QStringList committedTexts = {QStringLiteral("日本語"), QStringLiteral("お昼ごはん"), QStringLiteral("カレー"),
                                    QStringLiteral("𠮷野家"), QStringLiteral("さんせい")};

// The three texts below are compared character for character with what the box shows, so a change
// of wording in the program has to be made here too.
QString firstChoiceMissing()
{
    return QStringLiteral("選択肢は上から入れてね。");
}

QString secondChoiceMissing(const QString &first)
{
    return QStringLiteral("2個ないと、「") + first + QStringLiteral("」に決まりだよ。");
}

QString optionMissing()
{
    return QStringLiteral("決めたいことを入力してね。");
}

// Keeps failure messages readable. Sizes are in UTF-16 units: a text of 500 shows its first 40,
// then …(500).
QString shortened(const QString &text)
{
    return text.size() <= 40 ? text : text.left(40) + QStringLiteral("…(%1)").arg(text.size());
}

// The last seed needs its suffix, being too large for a signed 64-bit number. It lies 59 below
// 2^64, so the clock that counts up from it wraps to 0 after 59 readings.
const std::uint64_t fixedSeeds[] = {1, 20240229, 3141592653, 9876543210123, 18446744073709551557u};

// The seeds to play: the fixed ones, or the one NUPO_FUZZ_SEED names.
std::vector<std::uint64_t> seedsFromEnvironment()
{
    const QString named = qEnvironmentVariable("NUPO_FUZZ_SEED");
    // A variable set to nothing counts as not set.
    if (named.isEmpty())
        return {std::begin(fixedSeeds), std::end(fixedSeeds)};
    if (named == QLatin1String("random"))
        return {std::random_device{}()};
    bool valid = false;
    const std::uint64_t seed = named.toULongLong(&valid);
    // Stops the whole program rather than falling back to the fixed seeds, so that a mistyped seed
    // is not taken for a successful replay.
    if (!valid)
        qFatal("NUPO_FUZZ_SEED is %s: a number or random", qPrintable(named));
    // The braces make a list holding this one seed; parentheses would take it for the length of
    // the vector.
    return {seed};
}

int stepsFromEnvironment()
{
    bool given = false;
    const int steps = qEnvironmentVariableIntValue("NUPO_FUZZ_STEPS", &given);
    // An unset variable, or one that is not a whole number, gives 10000. Zero or less plays no
    // step and leaves just the checks at the start.
    return given ? steps : 10000;
}

} // namespace

// Plays the window and a model of it side by side. Each step works out from the model and the
// focus what the input must do, sends the input, then compares: checkOutcome takes what the step
// brought about, checkInvariants the whole state. The prediction has to come before the event,
// because it reads the cursor, selection and focus that the event changes.
class RandomInputTest final : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void randomInputKeepsTheRules_data();
    void randomInputKeepsTheRules();

private:
    // The window as the rules say it must be.
    struct Model {
        std::map<QString, QString> entries;
        // Cleared by the step that presses the return button, but set in checkOutcome, after the
        // verdict on screen has been accepted.
        bool resultShown = false;
        // Kept when the user returns to the input screen: the label must hold the old verdict
        // until the next judgement.
        QString verdict;
        // What the option labels show until a show of hands is accepted; a refused one leaves both
        // as they were.
        QString option1 = QStringLiteral("さんせい");
        QString option2 = QStringLiteral("はんたい");
        // Zero means the mascot has no picture yet; after that, odd and even pick the frame.
        int ticks = 0;
    };

    // How much of the window a run reached, printed at its end.
    struct Reach {
        int verdicts = 0;
        int warnings = 0;
        int returns = 0;
        int showsOfHands = 0;
    };

    // What one step must bring about, besides typing.
    struct Expectation {
        // Empty when the step must open no box at all.
        std::optional<QString> warning;
        // Says that a verdict is due, not which one, since the choice is drawn by the program's
        // generator.
        bool judgement = false;
    };

    QLineEdit *focusedBox() const { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    // A number from 0 to below - 1, so below must be at least 1. Every choice of the run is drawn
    // here, so an added or removed call shifts all later choices and a seed then plays different
    // input. The distribution's algorithm is left to the standard library, so another library may
    // play a seed differently too.
    int roll(int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); }
    QString randomText();

    void step(int number);
    void click(Expectation &expected);
    void space(Expectation &expected);
    void judge(Expectation &expected) const;
    void typeIntoFocus(const QString &text);
    void backspace();
    void commitThroughInputMethod();
    void tick();
    void closeWarning();
    void checkOutcome(const Expectation &expected);
    void checkInvariants();

    std::uint64_t seed = 0;
    std::mt19937_64 random;
    // Separate from random above: this one feeds the program's verdicts, the other the input.
    std::unique_ptr<platform::ClockSeededGenerator> source;
    Model model;
    Reach reach;
    QStringList warningsSeen;
    QTimer warningCloser;
    // Describes the current input for failure messages; step adds the number and seed once the
    // input has been sent.
    QString where;
    // Taken from the two holders at the start and compared by address afterwards, so a replaced
    // picture fails even if it looks the same.
    const platform::Picture *frame1 = nullptr;
    const platform::Picture *frame2 = nullptr;
};

void RandomInputTest::initTestCase()
{
    warningCloser.setInterval(0);
    // Connected once for the whole program; done for each seed, the connections would pile up and
    // the slot would run several times a tick.
    connect(&warningCloser, &QTimer::timeout, this, &RandomInputTest::closeWarning);
}

void RandomInputTest::randomInputKeepsTheRules_data()
{
    QTest::addColumn<quint64>("seed");
    // The casts matter: a test column checks the exact type put into it, and std::uint64_t may be
    // unsigned long where quint64 is unsigned long long.
    for (const std::uint64_t seed : seedsFromEnvironment())
        QTest::addRow("seed %llu", static_cast<unsigned long long>(seed)) << quint64(seed);
}

void RandomInputTest::randomInputKeepsTheRules()
{
    QFETCH(quint64, seed);
    // QFETCH declares a local that hides the member; step needs the member for its messages.
    this->seed = seed;
    qInfo("seed %llu: replay with NUPO_FUZZ_SEED=%llu (seeds and steps: docs/testing.md)",
          static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    // Engine, model and counts start afresh, so a seed plays the same whether it runs alone or
    // after others.
    random.seed(seed);
    model = {};
    reach = {};
    // The program's own generator, on a clock that counts up from the seed,
    // so that a seed replays the same verdicts.
    source = std::make_unique<platform::ClockSeededGenerator>([now = seed]() mutable { return now++; });
    form = std::make_unique<ui::Form1>(*source);
    auto *timer = control<QTimer>(QStringLiteral("Timer1"));
    // Counts every tick, the timer's own as well as those the run delivers.
    connect(timer, &QTimer::timeout, this, [this] { ++model.ticks; });
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    for (const QString &name : boxNames)
        model.entries[name] = QString();
    frame1 = control<platform::ImageBox>(QStringLiteral("nupo1"))->picture();
    frame2 = control<platform::ImageBox>(QStringLiteral("nupo2"))->picture();
    // Were both frames the same picture, the check that the mascot alternates between them would
    // prove nothing.
    QVERIFY(frame1 && frame2 && frame1 != frame2);

    where = QStringLiteral("at the start");
    checkInvariants();
    const int steps = stepsFromEnvironment();
    // A failed QVERIFY2 in a helper returns from that helper alone, so the loop has to ask whether
    // the test has failed. It stops at the first failure, before a wrong state spoils later
    // predictions.
    for (int number = 1; number <= steps && !QTest::currentTestFailed(); ++number)
        step(number);
    if (QTest::currentTestFailed())
        qWarning("failed with seed %llu", static_cast<unsigned long long>(seed));
    qInfo("%d steps: %d verdicts, %d warnings, %d returns, %d shows of hands, %d ticks", steps, reach.verdicts,
          reach.warnings, reach.returns, reach.showsOfHands, model.ticks);

    // The window was built on the generator, so it goes first.
    form.reset();
    source.reset();
}

QString RandomInputTest::randomText()
{
    // One text in a hundred is 500 UTF-16 units long, far wider than the window; the others are
    // one to three pieces.
    if (roll(100) == 0)
        return QStringLiteral("ラーメン").repeated(125);
    QString text;
    for (int pieces = 1 + roll(3); pieces > 0; --pieces)
        text += typedPieces[roll(static_cast<int>(typedPieces.size()))];
    return text;
}

void RandomInputTest::step(int number)
{
    Expectation expected;
    // Emptied and started before the input is sent, because a warning box runs its own event loop
    // and the input call does not return until the box is closed.
    warningsSeen.clear();
    warningCloser.start();

    QWindow *window = form->windowHandle();
    // Out of 100: 35 clicks, 12 Tab, 8 Shift+Tab, 10 Space, 5 Enter, 5 Escape, 10 typing, 5
    // Backspace and 10 input-method commits.
    const int action = roll(100);
    if (action < 35) {
        click(expected);
    } else if (action < 47) {
        where = QStringLiteral("Tab");
        QTest::keyClick(window, Qt::Key_Tab);
    } else if (action < 55) {
        where = QStringLiteral("Shift+Tab");
        QTest::keyClick(window, Qt::Key_Backtab, Qt::ShiftModifier);
    } else if (action < 65) {
        space(expected);
    } else if (action < 70) {
        where = QStringLiteral("Enter");
        // Nothing is expected of Enter, nor of Escape below: a warning, a verdict or a changed
        // text after either fails the step.
        QTest::keyClick(window, Qt::Key_Return);
    } else if (action < 75) {
        where = QStringLiteral("Escape");
        QTest::keyClick(window, Qt::Key_Escape);
    } else if (action < 85) {
        typeIntoFocus(randomText());
    } else if (action < 90) {
        backspace();
    } else {
        commitThroughInputMethod();
    }
    QCoreApplication::processEvents();
    warningCloser.stop();
    where = QStringLiteral("step %1 (%2), seed %3").arg(number).arg(where).arg(seed);
    // A window manager gives the focus back to the window when its box
    // closes; the offscreen platform has none to do it.
    if (!warningsSeen.isEmpty()) {
        form->activateWindow();
        QVERIFY2(QTest::qWaitForWindowActive(form.get()), qPrintable(where + QStringLiteral(": not active again")));
    }

    // Comes before the invariants because it moves the model to the new verdict; the other way
    // round, a correct judgement would look like a panel shown without cause.
    checkOutcome(expected);
    if (QTest::currentTestFailed())
        return;
    checkInvariants();
    if (QTest::currentTestFailed())
        return;
    if (roll(10) < 3) {
        tick();
        where += QStringLiteral(", then a tick");
        checkInvariants();
    }
}

void RandomInputTest::click(Expectation &expected)
{
    // Aimed at the mascot and the return button often enough to judge and
    // return many times; anywhere in the window otherwise.
    const int aim = roll(20);
    // Of 20, 6 aim at the mascot, 3 at the return button and 11 anywhere, whether or not the
    // result is showing.
    const QRect area = aim < 6 ? mascotArea : aim < 9 ? backButtonArea : clientArea;
    const QPoint at(area.left() + roll(area.width()), area.top() + roll(area.height()));
    where = QStringLiteral("click at %1,%2").arg(at.x()).arg(at.y());

    // The panel covers the mascot, so it is asked first: at 30,270 with the result shown, the
    // click lands on the panel and must not judge.
    if (model.resultShown && resultPanelArea.contains(at)) {
        if (backButtonArea.contains(at)) {
            model.resultShown = false;
            ++reach.returns;
        }
    } else if (!model.resultShown && mascotArea.contains(at)) {
        judge(expected);
    }
    QTest::mouseClick(form->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
}

void RandomInputTest::space(Expectation &expected)
{
    QWidget *focus = QApplication::focusWidget();
    // In a box Space is ordinary text, so it takes the typing path, which also predicts the entry.
    if (focusedBox()) {
        typeIntoFocus(QStringLiteral(" "));
        return;
    }
    where = QStringLiteral("Space on %1").arg(focus ? focus->objectName() : QStringLiteral("nothing"));
    if (focus == control(QStringLiteral("comBack"))) {
        model.resultShown = false;
        ++reach.returns;
    } else if (focus == control(QStringLiteral("mCom1"))) {
        const QString &first = model.entries[QStringLiteral("mTxt1")];
        const QString &second = model.entries[QStringLiteral("mTxt2")];
        // One missing option or two give the same single warning, and the labels stay as they are.
        if (first.isEmpty() || second.isEmpty()) {
            expected.warning = optionMissing();
        } else {
            model.option1 = first;
            model.option2 = second;
            ++reach.showsOfHands;
        }
    }
    QTest::keyClick(form->windowHandle(), Qt::Key_Space);
}

// Fills in the expectation and leaves the model alone. The first choice is looked at first, so
// with both empty one warning is due, the one about filling from the top.
void RandomInputTest::judge(Expectation &expected) const
{
    const QString &first = model.entries.at(QStringLiteral("txt1"));
    if (first.isEmpty())
        expected.warning = firstChoiceMissing();
    else if (model.entries.at(QStringLiteral("txt2")).isEmpty())
        expected.warning = secondChoiceMissing(first);
    else
        expected.judgement = true;
}

// Typing replaces the selection, or goes in at the cursor.
void RandomInputTest::typeIntoFocus(const QString &text)
{
    where = QStringLiteral("typing \"%1\"").arg(shortened(text));
    if (QLineEdit *box = focusedBox()) {
        // With "abcd" and "bc" selected, from is 1 and length 2, so typing Z predicts "aZd".
        // Without a selection length is 0 and the text goes in at the cursor.
        const int from = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const int length = box->hasSelectedText() ? static_cast<int>(box->selectedText().size()) : 0;
        model.entries[box->objectName()] = box->text().left(from) + text + box->text().mid(from + length);
        where += QStringLiteral(" into ") + box->objectName();
    }
    // One key a character; a character outside the basic plane is one key too.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, units);
        const Qt::Key key = character == QStringLiteral(" ") ? Qt::Key_Space : Qt::Key_unknown;
        // Sent to the window, which passes it to whatever has the focus. If that is not a box, the
        // model has predicted no change.
        QTest::sendKeyEvent(QTest::Click, form->windowHandle(), key, character, Qt::NoModifier);
        i += units;
    }
}

void RandomInputTest::backspace()
{
    const int presses = 1 + roll(3);
    where = QStringLiteral("Backspace %1 times").arg(presses);
    for (int i = 0; i < presses; ++i) {
        // Read again for each press, since the one before has already changed the text, cursor and
        // selection.
        if (QLineEdit *box = focusedBox()) {
            QString text = box->text();
            if (box->hasSelectedText()) {
                // A selection goes as a whole with one press, and the next press deletes before
                // the cursor.
                text.remove(box->selectionStart(), box->selectedText().size());
            } else if (const int cursor = box->cursorPosition(); cursor > 0) {
                // A character outside the basic plane goes as a whole: with the cursor at 2 behind
                // 𠮷, both units are removed. At cursor 0 nothing changes.
                const bool pair = cursor > 1 && text.at(cursor - 1).isLowSurrogate() && text.at(cursor - 2).isHighSurrogate();
                text.remove(cursor - (pair ? 2 : 1), pair ? 2 : 1);
            }
            model.entries[box->objectName()] = text;
        }
        QTest::keyClick(form->windowHandle(), Qt::Key_Backspace);
    }
}

// A composition shown first, then committed, as an input method sends it.
void RandomInputTest::commitThroughInputMethod()
{
    const QString committed = committedTexts[roll(static_cast<int>(committedTexts.size()))];
    where = QStringLiteral("input method commits \"%1\"").arg(committed);
    if (QLineEdit *box = focusedBox()) {
        const int from = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
        const int length = box->hasSelectedText() ? static_cast<int>(box->selectedText().size()) : 0;
        model.entries[box->objectName()] = box->text().left(from) + committed + box->text().mid(from + length);
        where += QStringLiteral(" into ") + box->objectName();
    }
    QObject *target = QGuiApplication::focusObject();
    if (!target)
        return;
    // The composition must leave no trace in the text: the prediction above holds the committed
    // text and none of this one.
    QInputMethodEvent composing(QStringLiteral("にほんご"), {});
    QCoreApplication::sendEvent(target, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QCoreApplication::sendEvent(target, &commit);
}

void RandomInputTest::tick()
{
    // Fires the signal by name, without waiting for the interval. The counter connected at the
    // start sees it like the timer's own, so the model needs no change here.
    QMetaObject::invokeMethod(control<QTimer>(QStringLiteral("Timer1")), "timeout");
}

// Runs from a zero-timer all through a step, so also inside the loop of a
// modal box, whichever event of the step opens it.
void RandomInputTest::closeWarning()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    // Noted before the click that closes the box. A second box in the same step would be added
    // too, and fail the comparison.
    warningsSeen << box->text();
    box->button(QMessageBox::Ok)->click();
}

void RandomInputTest::checkOutcome(const Expectation &expected)
{
    // Comparing whole lists catches a missing box, an unexpected one and a wrong text alike.
    const QStringList warnings = expected.warning ? QStringList{*expected.warning} : QStringList{};
    QVERIFY2(warningsSeen == warnings, qPrintable(where + QStringLiteral(": warnings shown ") + warningsSeen.join(u'|')
                                                  + QStringLiteral(", expected ") + warnings.join(u'|')));
    reach.warnings += static_cast<int>(warningsSeen.size());
    if (!expected.judgement)
        return;

    // The verdict names a choice in play: the first two, then those filled
    // from the third down to the first empty box.
    const QString shown = control<QLabel>(QStringLiteral("lblKekka"))->text();
    QStringList possible;
    for (int i = 1; i <= 7; ++i) {
        const QString &choice = model.entries.at(QStringLiteral("txt%1").arg(i));
        // With a, b, nothing and d in the first four boxes, just a and b are in play: the gap at
        // the third ends the list. The first two are known to be filled, or a warning would have
        // been due.
        if (i > 2 && choice.isEmpty())
            break;
        possible << model.entries.at(QStringLiteral("Odai")) + QStringLiteral("は") + choice + QStringLiteral("に決まり！");
    }
    QVERIFY2(possible.contains(shown), qPrintable(where + QStringLiteral(": verdict ") + shortened(shown)
                                                  + QStringLiteral(" names no choice in play")));
    // The model takes over the verdict on screen, which the invariants then hold the label to
    // until the next judgement.
    model.resultShown = true;
    model.verdict = shown;
    ++reach.verdicts;
}

void RandomInputTest::checkInvariants()
{
    for (const QString &name : boxNames) {
        const QString text = control<QLineEdit>(name)->text();
        QVERIFY2(text == model.entries[name], qPrintable(where + QStringLiteral(": ") + name + QStringLiteral(" holds ")
                                                         + shortened(text) + QStringLiteral(", typed was ")
                                                         + shortened(model.entries[name])));
    }

    QVERIFY2(control(QStringLiteral("Kekka"))->isVisible() == model.resultShown,
             qPrintable(where + (model.resultShown ? QStringLiteral(": the result panel is hidden")
                                                   : QStringLiteral(": the result panel shows"))));
    QVERIFY2(control<QLabel>(QStringLiteral("lblKekka"))->text() == model.verdict,
             qPrintable(where + QStringLiteral(": the verdict changed without a judgement")));
    QVERIFY2(control<QLabel>(QStringLiteral("mLbl1"))->text() == model.option1
                 && control<QLabel>(QStringLiteral("mLbl2"))->text() == model.option2,
             qPrintable(where + QStringLiteral(": the option labels do not hold the last accepted options")));

    // No ticks give no picture, 1 gives the first frame, 2 the second, 3 the first again.
    const platform::Picture *frame = model.ticks == 0 ? nullptr : model.ticks % 2 ? frame1 : frame2;
    QVERIFY2(control<platform::ImageBox>(QStringLiteral("imgJudge"))->picture() == frame,
             qPrintable(where + QStringLiteral(": the mascot does not follow %1 ticks").arg(model.ticks)));
    QVERIFY2(control<platform::ImageBox>(QStringLiteral("nupo1"))->picture() == frame1
                 && control<platform::ImageBox>(QStringLiteral("nupo2"))->picture() == frame2,
             qPrintable(where + QStringLiteral(": a frame holder changed its picture")));
    // These fourteen image boxes, numbered from 0 to 6 in two colours of name, must stay without a
    // picture through the whole run.
    for (int i = 0; i < 7; ++i)
        for (const QString &slot : {QStringLiteral("imgRed(%1)").arg(i), QStringLiteral("imgWh(%1)").arg(i)})
            QVERIFY2(!control<platform::ImageBox>(slot)->picture(),
                     qPrintable(where + QStringLiteral(": ") + slot + QStringLiteral(" holds a picture")));

    // The focus is always on a visible tab stop: a box, a button or a panel.
    QWidget *focus = QApplication::focusWidget();
    // Asked after each step and tick, so a panel that hides while it or its button has the focus
    // must pass the focus on to something visible.
    QVERIFY2(focus && focus->window() == form.get() && focus->isVisible()
                 && (qobject_cast<QLineEdit *>(focus) || qobject_cast<QPushButton *>(focus)
                     || panelNames.contains(focus->objectName())),
             qPrintable(where + QStringLiteral(": the focus is on ")
                        + (focus ? focus->objectName() : QStringLiteral("nothing"))));
    QVERIFY2(form->isVisible(), qPrintable(where + QStringLiteral(": the window closed")));
}

QTEST_MAIN(RandomInputTest)
#include "random_input_test.moc"

/*
 * Drives a real ui::Form1 with synthetic mouse and key events and checks its geometry, stacking,
 * fonts, tab order, verdicts, warnings and mascot animation. Each test row gets its own window and
 * its own SequenceSource: a test fills the entry boxes and source->values first, then clicks, then
 * reads the labels and the recorded calls. Controls are found by object name, and many data rows
 * use that name as their tag. A timer closes message boxes all the while, so a step that expects
 * one must run inside closeWarningOpenedBy, or the box fails the test.
 */
#include "platform/controls/image_box.h"
#include "tests/support/sequence_source.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPushButton>
#include <QTest>
#include <QTextItem>
#include <QtMath>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A copy of what the box showed, taken before it closes, so a test can read it once the box is
// gone. The defaults stand for no box at all: shown stays false unless closeWarning filled the
// record.
struct WarningSeen {
    bool shown = false;
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int buttons = 0;
    bool modal = false;
};

// A paint device that keeps only where text is drawn and how wide: what a
// label draws, line by line.
class TextRecorder final : public QPaintDevice {
public:
    // The baseline is in the device's coordinates, the width in the text's own: only the position
    // goes through the painter's transform. The two agree as long as the painter shifts the label
    // without scaling it.
    struct Item {
        qreal baseline;
        qreal width;
    };

    explicit TextRecorder(QSize size)
        : size(size)
    {
    }
    QPaintEngine *paintEngine() const override { return &engine; }
    const std::vector<Item> &items() const { return engine.items; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return size.width();
        case PdmHeight: return size.height();
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // Qt asks for the ratio as a whole number times a fixed scale, so a ratio of 1 is the
        // scale itself. It must agree with the plain ratio above.
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 96; // the dots per inch the layout is drawn at
        }
    }

private:
    // Claims all features, so that QPainter hands its transform over instead of working around a
    // missing one. Text is the only drawing it keeps; pixmaps and paths are accepted and dropped.
    struct Engine final : QPaintEngine {
        Engine()
            : QPaintEngine(AllFeatures)
        {
        }
        // QPainter refuses to start on an engine whose begin returns false, and nothing would then
        // be recorded.
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &state) override
        {
            // The state carries only what changed since the last call, so the transform is read
            // when it is flagged and kept for the text items that follow.
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawTextItem(const QPointF &at, const QTextItem &item) override
        {
            // The point comes in the painter's current coordinates. With the painter moved down by
            // 10, text placed at y 16 is recorded at 26, which can be compared with the label's
            // height.
            items.push_back({transform.map(at).y(), item.width()});
        }
        Type type() const override { return User; }

        QTransform transform;
        std::vector<Item> items;
    };

    QSize size;
    // Mutable because paintEngine is const in the base class and yet must hand out an engine that
    // painting changes.
    mutable Engine engine;
};

} // namespace

// QObject has to be the first base for moc. Qt Test runs the private slots as tests, takes the
// rows of a test from the slot with the same name plus _data, and calls init and cleanup around
// each row, so no row sees the window of another.
class Form1Test final : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opensOnTheInputScreen();
    void windowIsFixedWithACloseButtonOnly();
    void controlsSitOnTheirPixels_data();
    void controlsSitOnTheirPixels();
    void stackingOrder_data();
    void stackingOrder();
    void fontsFallBackToFacesWithTheSameMetrics();
    void coloursOfTheLayout_data();
    void coloursOfTheLayout();
    void tabWalk_data();
    void tabWalk();
    void noKeyStartsAJudgement_data();
    void noKeyStartsAJudgement();
    void judgementShowsTheVerdictAndReturnKeepsEntries();
    void eachJudgementDrawsAfresh();
    void returnBeforeAnyVerdictKeepsTheInputScreen();
    void warnings_data();
    void warnings();
    void mascotTakesAClickAnywhereInItsRectangle_data();
    void mascotTakesAClickAnywhereInItsRectangle();
    void mascotFrameFollowsTheTicks_data();
    void mascotFrameFollowsTheTicks();
    void mascotTimerRunsEverySecondThroughAVerdict();
    void mascotJudgesOnlyWhenReleasedOverIt_data();
    void mascotJudgesOnlyWhenReleasedOverIt();
    void captionsWrapAtTheWidthAndStopAtTheHeight_data();
    void captionsWrapAtTheWidthAndStopAtTheHeight();
    void handRaising_data();
    void handRaising();
    void markupIsShownAsTyped();
    void longChoiceReachesTheVerdictWhole();

private:
    QLineEdit *box(const char *name) const { return control<QLineEdit>(name); }
    // Sets the whole text at once, without key events, so it also fills boxes that lie outside the
    // window and leaves the focus where it was.
    void type(const char *name, const QString &text) const { box(name)->setText(text); }
    // The mascot clicks once the mouse event is through; this delivers that posted click.
    void deliverMascotClick() const { QCoreApplication::sendPostedEvents(control("imgJudge"), QEvent::MetaCall); }
    // The default point is the middle of the 32 x 32 mascot. A judgement has run by the time this
    // returns, so the caller can check the verdict at once.
    void clickMascot(QPoint at = {16, 16}) const
    {
        QTest::mouseClick(control("imgJudge"), Qt::LeftButton, {}, at);
        deliverMascotClick();
    }
    // Fires the signal by name, since QTimer's timeout is private and cannot be emitted from here.
    // Its directly connected receivers run before this returns, and the timer's own schedule is
    // left alone.
    void tick() const { QMetaObject::invokeMethod(control<QTimer>("Timer1"), "timeout"); }
    bool resultShown() const { return control("Kekka")->isVisible(); }
    QString verdict() const { return control<QLabel>("lblKekka")->text(); }
    // Returns the address of the picture, or null while the box holds none. Tests compare
    // addresses, not pixels, to tell which frame is set.
    const platform::Picture *mascotPicture(const char *name) const
    {
        return control<platform::ImageBox>(name)->picture();
    }

    WarningSeen closeWarningOpenedBy(const std::function<void()> &action);
    void closeWarning();

    // The window draws from this source at each judgement, so it has to outlive the window.
    std::unique_ptr<SequenceSource> source;
    // Polls all through a test, also inside the loop of a modal box, so that
    // a box no step expects fails the test at once instead of waiting for a
    // click that never comes.
    QTimer warningCloser;
    // Raised only while closeWarningOpenedBy runs its action. A box closed at any other time is a
    // failure.
    bool warningExpected = false;
    WarningSeen warningSeen;
};

void Form1Test::initTestCase()
{
    // One timer serves the whole run. It fires only while events are being processed, which a
    // modal box's own loop also does.
    warningCloser.setInterval(10);
    connect(&warningCloser, &QTimer::timeout, this, &Form1Test::closeWarning);
    warningCloser.start();
}

// Closes a warning box through its OK button and keeps what it showed.
void Form1Test::closeWarning()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box)
        return;
    // Everything is read before the button is clicked, because the click ends the box. The values
    // follow the order of the fields in WarningSeen.
    warningSeen = {true,          box->windowTitle(), box->text(),           box->informativeText(), box->icon(),
                   box->textFormat(), static_cast<int>(box->buttons().size()), box->isModal()};
    // A box without an OK button is rejected instead, so that its loop ends either way and the
    // test can go on.
    if (QAbstractButton *ok = box->button(QMessageBox::Ok))
        ok->click();
    else
        box->reject();
    // The failure is reported after the box is closed; the other way round changes nothing for the
    // result, but a box left open would block the step that opened it.
    if (!warningExpected)
        QTest::qFail(qPrintable(QStringLiteral("a warning box opened unexpectedly: ") + warningSeen.text), __FILE__,
                     __LINE__);
}

// Runs the action and closes the warning box it opens, if any.
WarningSeen Form1Test::closeWarningOpenedBy(const std::function<void()> &action)
{
    // Clears what an earlier box left, so that shown tells about this action alone. If the action
    // opened several boxes, the last one would be reported.
    warningSeen = {};
    warningExpected = true;
    action();
    // Gives events the action has posted their turn while a box is still expected; one that opened
    // after the flag drops would fail the test.
    QCoreApplication::processEvents();
    warningExpected = false;
    return warningSeen;
}

void Form1Test::init()
{
    // The source starts with no values and so draws 0.0. Tests that care about the choice assign
    // source->values after this point.
    source = std::make_unique<SequenceSource>();
    form = std::make_unique<ui::Form1>(*source);
    form->show();
    // Key events and QApplication::focusWidget depend on an active window. Without this wait, the
    // focus checks could meet a null widget.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

// The window goes before the source it draws from. The order must be spelled out: form belongs to
// the base class, so the destructors alone would free source first.
void Form1Test::cleanup()
{
    form.reset();
    source.reset();
}

void Form1Test::opensOnTheInputScreen()
{
    ui::Form1 unshown(*source);
    // Asks isHidden, not isVisible: in a window that was never shown no child is visible, so only
    // the explicit hidden flag proves that the panel starts out hidden.
    QVERIFY(unshown.findChild<QWidget *>("Kekka")->isHidden());

    QVERIFY(!resultShown());
    QVERIFY(control("Main")->isVisible());
    for (const char *name : {"Odai", "txt1", "txt2", "txt3", "txt4", "txt5", "txt6", "txt7", "mTxt1", "mTxt2"})
        QCOMPARE(box(name)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), control("Odai"));
    QCOMPARE(mascotPicture("imgJudge"), nullptr);
    QCOMPARE(verdict(), QString());
}

void Form1Test::windowIsFixedWithACloseButtonOnly()
{
    QCOMPARE(form->geometry(), QRect(187, 141, 327, 317));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form->minimumSize(), QSize(327, 317));
    QCOMPARE(form->maximumSize(), QSize(327, 317));
    QCOMPARE(form->windowTitle(), QStringLiteral("ヌポの判断"));
    const Qt::WindowFlags flags = form->windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    // This hint switches off the default title bar buttons, so the close button is there only
    // because it is asked for by its own flag.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!form->windowIcon().isNull());
}

void Form1Test::controlsSitOnTheirPixels_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("pixels");

    // Places in pixels at 96 dots per inch, as the painted fields expect them.
    const struct {
        const char *name;
        const char *parent;
        QRect pixels;
    } rows[] = {
        {"Main", "Form1", {0, 0, 329, 321}},         {"Kekka", "Form1", {0, 0, 327, 313}},
        {"Picture1", "Form1", {336, 8, 319, 310}},   {"mKekka", "Form1", {330, 4, 321, 313}},
        {"nupo1", "Form1", {10, 412, 32, 32}},       {"nupo2", "Form1", {48, 412, 32, 32}},
        {"Odai", "Main", {77, 19, 191, 18}},         {"txt1", "Main", {40, 68, 113, 18}},
        {"txt4", "Main", {40, 128, 113, 18}},        {"txt7", "Main", {40, 188, 113, 18}},
        {"imgJudge", "Main", {27, 267, 32, 32}},     {"lblKekka", "Kekka", {40, 56, 242, 73}},
        {"comBack", "Kekka", {240, 283, 73, 21}},    {"mTxt1", "Picture1", {56, 56, 112, 16}},
        {"mTxt2", "Picture1", {56, 128, 111, 17}},   {"mCom1", "Picture1", {40, 180, 129, 17}},
        {"mLbl1", "mKekka", {55, 92, 221, 21}},      {"mLbl2", "mKekka", {55, 168, 221, 21}},
        {"imgRed(0)", "mKekka", {33, 116, 32, 32}},  {"imgRed(2)", "mKekka", {99, 116, 33, 33}},
        {"imgRed(6)", "mKekka", {231, 116, 33, 33}}, {"imgWh(0)", "mKekka", {33, 196, 32, 32}},
        {"imgWh(6)", "mKekka", {231, 196, 32, 32}},
    };
    // The tag is also the name the test looks up, so a row needs a real object name. Some places
    // lie outside the 327 x 317 window on purpose of the table: Picture1 starts at x 336 and nupo1
    // at y 412.
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromLatin1(row.parent) << row.pixels;
}

void Form1Test::controlsSitOnTheirPixels()
{
    QFETCH(QString, parent);
    QFETCH(QRect, pixels);
    const QWidget *widget = control(QTest::currentDataTag());
    QCOMPARE(widget->parentWidget()->objectName(), parent);
    QCOMPARE(widget->geometry(), pixels);
}

void Form1Test::stackingOrder_data()
{
    QTest::addColumn<QStringList>("topToBottom");
    QTest::newRow("Form1") << QStringList{"mKekka", "Picture1", "Kekka", "Main", "nupo2", "nupo1"};
    QTest::newRow("Main") << QStringList{"txt7", "txt6", "txt5", "txt4", "txt1", "txt2", "txt3", "Odai", "imgJudge"};
    QTest::newRow("Kekka") << QStringList{"comBack", "lblKekka"};
    QTest::newRow("Picture1") << QStringList{"mCom1", "mTxt2", "mTxt1"};
    QStringList surface{"mLbl2", "mLbl1"};
    // Adds imgWh(6) down to imgWh(0), then imgRed(6) down to imgRed(0), so the higher index lies
    // on top within each array.
    for (const char *array : {"imgWh", "imgRed"})
        for (int i = 6; i >= 0; --i)
            surface << QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i);
    QTest::newRow("mKekka") << surface;
}

void Form1Test::stackingOrder()
{
    QFETCH(QStringList, topToBottom);
    // The lookup searches below the window and cannot find the window itself, so Form1 is handled
    // apart.
    const QWidget *parent = QTest::currentDataTag() == QLatin1String("Form1") ? form.get() : control(QTest::currentDataTag());
    // Qt keeps children from the bottom of the stack to the top, so prepending turns the list
    // round to match the rows. Children that are not widgets, such as timers, have no place in the
    // stack and are skipped.
    QStringList stacked;
    for (const QObject *child : parent->children())
        if (child->isWidgetType())
            stacked.prepend(child->objectName());
    QCOMPARE(stacked, topToBottom);
}

void Form1Test::fontsFallBackToFacesWithTheSameMetrics()
{
    const QFont verdictFont = control("lblKekka")->font();
    QCOMPARE(verdictFont.families().first(), QStringLiteral("ＭＳ Ｐゴシック"));
    // 15.75 and 14.25 pt at 96 dpi, in the window's units whatever the desktop's dpi.
    QCOMPARE(verdictFont.pixelSize(), 21);
    QCOMPARE(verdictFont.weight(), QFont::Bold);
    const QFont optionFont = control("mLbl1")->font();
    QCOMPARE(optionFont.families().first(), QStringLiteral("ＭＳ ゴシック"));
    // A point is 1/72 inch, so 14.25 x 96 / 72 = 19 pixels, and 15.75 gives 21 for the verdict in
    // the same way.
    QCOMPARE(optionFont.pixelSize(), 19);
    QCOMPARE(optionFont.weight(), QFont::Normal);

    // Where the named face is missing, the free face with its metrics serves.
    if (QFontDatabase::hasFamily(QStringLiteral("ＭＳ Ｐゴシック")))
        QSKIP("the named faces are installed here");
    // QFont repeats the family that was asked for, while QFontInfo reports the one actually
    // matched, which is what the fallback is about.
    QCOMPARE(QFontInfo(verdictFont).family(), QStringLiteral("IPAPGothic"));
    QCOMPARE(QFontInfo(optionFont).family(), QStringLiteral("IPAGothic"));
}

void Form1Test::coloursOfTheLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("verdict") << "lblKekka" << int(QPalette::WindowText) << QColor(0x80, 0x00, 0x00);
    QTest::newRow("for") << "mLbl1" << int(QPalette::WindowText) << QColor(Qt::white);
    QTest::newRow("against") << "mLbl2" << int(QPalette::WindowText) << QColor(Qt::white);
    QTest::newRow("first option background") << "mTxt1" << int(QPalette::Base) << QColor(Qt::white);
    QTest::newRow("first option text") << "mTxt1" << int(QPalette::Text) << QColor(Qt::black);
}

void Form1Test::coloursOfTheLayout()
{
    QFETCH(QString, name);
    QFETCH(int, role);
    QFETCH(QColor, colour);
    QCOMPARE(control(name.toLatin1())->palette().color(QPalette::ColorRole(role)), colour);
}

void Form1Test::tabWalk_data()
{
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("walk");
    // Odai stands at both ends to prove that the walk closes into a ring. The panels Main,
    // Picture1 and mKekka are stops themselves, and so are controls outside the visible area.
    const QStringList inputWalk{"Odai", "txt1", "txt2", "txt3", "txt4", "txt5", "txt6", "txt7", "Main",
                                "Picture1", "mTxt1", "mTxt2", "mCom1", "mKekka", "Odai"};
    QStringList resultWalk = inputWalk;
    // The result panel adds two stops right after Main: Kekka, then comBack. The second insertion
    // looks for Kekka, so it has to come second. The input boxes stay in the walk even under the
    // result panel.
    resultWalk.insert(resultWalk.indexOf("Main") + 1, "Kekka");
    resultWalk.insert(resultWalk.indexOf("Kekka") + 1, "comBack");
    QTest::newRow("input screen") << false << inputWalk;
    QTest::newRow("result screen") << true << resultWalk;
}

void Form1Test::tabWalk()
{
    QFETCH(bool, result);
    QFETCH(QStringList, walk);
    if (result) {
        type("txt1", "a");
        type("txt2", "b");
        source->values = {0.0};
        clickMascot();
        QVERIFY(resultShown());
    }

    // Backtab must visit the same ring in reverse. Each pass sets the focus on the first name,
    // then expects one further stop for each key press.
    for (auto [key, order] : {std::pair{Qt::Key_Tab, walk}, std::pair{Qt::Key_Backtab, QStringList(walk.rbegin(), walk.rend())}}) {
        control(order.first().toLatin1())->setFocus();
        for (const QString &expected : order.mid(1)) {
            QTest::keyClick(QApplication::focusWidget(), key);
            QCOMPARE(QApplication::focusWidget()->objectName(), expected);
        }
    }
}

void Form1Test::noKeyStartsAJudgement_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void Form1Test::noKeyStartsAJudgement()
{
    QFETCH(int, key);
    // Both pairs are filled so that a judgement started by a key would succeed and show, and so
    // that Space on mCom1 raises no warning of its own.
    for (const char *name : {"txt1", "txt2", "mTxt1", "mTxt2"})
        type(name, "x");

    const QStringList stops{"Odai", "txt1", "txt2", "txt3", "txt4", "txt5", "txt6", "txt7",
                            "Main", "Picture1", "mTxt1", "mTxt2", "mCom1", "mKekka"};
    for (const QString &stop : stops) {
        control(stop.toLatin1())->setFocus();
        const WarningSeen seen = closeWarningOpenedBy([key] { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); });
        QVERIFY2(!seen.shown, qPrintable(stop));
        QVERIFY2(!resultShown(), qPrintable(stop));
    }
    // An empty record means that no key even re-seeded the source, let alone drew from it.
    QCOMPARE(source->calls, std::string());
}

void Form1Test::judgementShowsTheVerdictAndReturnKeepsEntries()
{
    const QStringList entries{"晩ご飯", "カレー", "うどん", "", "寿司"};
    const char *boxes[] = {"Odai", "txt1", "txt2", "txt3", "txt4"};
    for (int i = 0; i < entries.size(); ++i)
        type(boxes[i], entries[i]);

    // The empty txt3 ends the list of choices, so 寿司 in txt4 takes no part. A draw of 0.99, close
    // to the upper end, must then give the last choice that counts, うどん.
    source->values = {0.99};
    clickMascot();
    QVERIFY(resultShown());
    QCOMPARE(verdict(), QStringLiteral("晩ご飯はうどんに決まり！"));

    // Space on the focused return button, as a click would.
    control("comBack")->setFocus();
    QTest::keyClick(control("comBack"), Qt::Key_Space);
    QVERIFY(!resultShown());
    for (int i = 0; i < entries.size(); ++i)
        QCOMPARE(box(boxes[i])->text(), entries[i]);
    // Returning hides the panel but leaves the last verdict in its label.
    QCOMPARE(verdict(), QStringLiteral("晩ご飯はうどんに決まり！"));
}

// The hidden return button can still be pressed, through its accessible
// action, before any verdict has shown.
void Form1Test::returnBeforeAnyVerdictKeepsTheInputScreen()
{
    control<QPushButton>("comBack")->click();
    QVERIFY(!resultShown());
    QCOMPARE(form->focusWidget(), control("Odai"));
}

void Form1Test::eachJudgementDrawsAfresh()
{
    type("Odai", "t");
    type("txt1", "a");
    type("txt2", "b");
    // One value for each judgement: 0.0 picks the first choice, 0.9 the second of two.
    source->values = {0.0, 0.9};
    clickMascot();
    QCOMPARE(verdict(), QStringLiteral("tはaに決まり！"));
    QTest::mouseClick(control("comBack"), Qt::LeftButton);
    clickMascot();
    QVERIFY(resultShown());
    QCOMPARE(verdict(), QStringLiteral("tはbに決まり！"));
    // S is a re-seed and N a draw, so each of the two judgements re-seeded once, just before its
    // single draw.
    QCOMPARE(source->calls, std::string("SNSN"));
}

void Form1Test::warnings_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("warning");
    QTest::newRow("first missing, others filled") << "" << "b" << "選択肢は上から入れてね。";
    QTest::newRow("both missing") << "" << "" << "選択肢は上から入れてね。";
    QTest::newRow("second missing") << "A" << "" << "2個ないと、「A」に決まりだよ。";
    // Blanks count as an entry: the first choice is taken as given, and the warning quotes both
    // spaces untrimmed.
    QTest::newRow("blanks quoted") << "  " << "" << "2個ないと、「  」に決まりだよ。";
}

void Form1Test::warnings()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, warning);
    type("txt1", first);
    type("txt2", second);
    // The third box is filled in every row, to show that a later choice does not make up for a gap
    // in the first two.
    type("txt3", "c");

    const WarningSeen seen = closeWarningOpenedBy([this] { clickMascot(); });
    QVERIFY(seen.shown);
    QVERIFY(seen.modal);
    QCOMPARE(seen.title, QStringLiteral("ヌポの判断"));
    QCOMPARE(seen.text, warning);
    QCOMPARE(seen.informativeText, QString());
    QCOMPARE(seen.icon, QMessageBox::NoIcon);
    QCOMPARE(seen.buttons, 1);
    QCOMPARE(seen.format, Qt::PlainText);

    QVERIFY(!resultShown());
    QCOMPARE(verdict(), QString());
    // The entries are checked before the source is touched, so a refused judgement leaves no calls
    // behind.
    QCOMPARE(source->calls, std::string());
}

void Form1Test::mascotTakesAClickAnywhereInItsRectangle_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("judged");
    QTest::newRow("top left") << QPoint(0, 0) << true;
    QTest::newRow("bottom right") << QPoint(31, 31) << true;
    // The mascot is 32 pixels wide, so its columns run from 0 to 31 and x 32 is the first one
    // outside.
    QTest::newRow("just right of it") << QPoint(32, 16) << false;
}

void Form1Test::mascotTakesAClickAnywhereInItsRectangle()
{
    QFETCH(QPoint, at);
    QFETCH(bool, judged);
    type("txt1", "a");
    type("txt2", "b");
    source->values = {0.0};
    // No tick has come yet, so the mascot has no picture: its rectangle takes the click, not what
    // is drawn in it.
    QCOMPARE(mascotPicture("imgJudge"), nullptr);
    // A click just outside lands on the panel around the mascot.
    QWidget *target = judged ? control("imgJudge") : control("Main");
    // The event goes straight to the widget named here, so the outside point is converted to the
    // panel's coordinates: (27, 267) + (32, 16) = (59, 283).
    QTest::mouseClick(target, Qt::LeftButton, {}, judged ? at : control("imgJudge")->geometry().topLeft() + at);
    deliverMascotClick();
    QCOMPARE(resultShown(), judged);
}

void Form1Test::mascotFrameFollowsTheTicks_data()
{
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QString>("frame");
    QTest::newRow("before the first tick") << 0 << "";
    QTest::newRow("1") << 1 << "nupo1";
    QTest::newRow("2") << 2 << "nupo2";
    QTest::newRow("3") << 3 << "nupo1";
    QTest::newRow("6") << 6 << "nupo2";
}

void Form1Test::mascotFrameFollowsTheTicks()
{
    QFETCH(int, ticks);
    QFETCH(QString, frame);
    const platform::Picture *frame1 = mascotPicture("nupo1");
    // The two frames must exist and differ, or the comparison after the ticks could pass with the
    // wrong one.
    QVERIFY(frame1 && mascotPicture("nupo2") && frame1 != mascotPicture("nupo2"));

    for (int i = 0; i < ticks; ++i)
        tick();
    // Odd ticks show nupo1 and even ones nupo2: after 3 ticks it is nupo1, after 6 nupo2. An empty
    // name in the row stands for no picture.
    QCOMPARE(mascotPicture("imgJudge"), frame.isEmpty() ? nullptr : mascotPicture(frame.toLatin1()));
    // The holders keep their own frames.
    QCOMPARE(mascotPicture("nupo1"), frame1);
}

void Form1Test::mascotTimerRunsEverySecondThroughAVerdict()
{
    const auto *timer = control<QTimer>("Timer1");
    const auto once = [&](const char *screen) {
        QVERIFY2(timer->isActive(), screen);
        QCOMPARE(timer->interval(), 1000);
        // The timer's own tick, not one fired by hand.
        const platform::Picture *before = mascotPicture("imgJudge");
        // Processes events until the picture changes, for 10 s at most. One tick is enough, since
        // each tick swaps the frame.
        QTRY_VERIFY2_WITH_TIMEOUT(mascotPicture("imgJudge") != before, screen, 10000);
    };
    once("at the start");
    type("txt1", "a");
    type("txt2", "b");
    source->values = {0.0};
    clickMascot();
    QVERIFY(resultShown());
    once("under the result panel");
    QTest::mouseClick(control("comBack"), Qt::LeftButton);
    QVERIFY(!resultShown());
    once("after the return");
}

void Form1Test::mascotJudgesOnlyWhenReleasedOverIt_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("judged");
    QTest::newRow("released on it") << QPoint(31, 31) << true;
    QTest::newRow("released just right of it") << QPoint(32, 16) << false;
    // Positions count from the mascot's own corner, so a point above it has a negative y.
    QTest::newRow("released just above it") << QPoint(16, -1) << false;
    QTest::newRow("released far off it") << QPoint(200, -150) << false;
}

void Form1Test::mascotJudgesOnlyWhenReleasedOverIt()
{
    QFETCH(QPoint, release);
    QFETCH(bool, judged);
    type("txt1", "a");
    type("txt2", "b");
    source->values = {0.0};
    // The mascot keeps the mouse from the press on, wherever it goes.
    QTest::mousePress(control("imgJudge"), Qt::LeftButton, {}, {16, 16});
    // The release is sent to the mascot even when its point lies outside, so the mascot itself has
    // to decide whether it counts as a click.
    QTest::mouseRelease(control("imgJudge"), Qt::LeftButton, {}, release);
    deliverMascotClick();
    QCOMPARE(resultShown(), judged);
}

void Form1Test::captionsWrapAtTheWidthAndStopAtTheHeight_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    // 360 letters without a space: word wrapping alone finds no place to break them.
    const QString longWord = QStringLiteral("Wonderful").repeated(40);
    const QString longText(100000, QChar(u'長'));
    for (const char *label : {"lblKekka", "mLbl1"}) {
        QTest::addRow("%s, a long Latin word", label) << QString::fromLatin1(label) << longWord;
        QTest::addRow("%s, 100,000 characters", label) << QString::fromLatin1(label) << longText;
    }
}

// Lines are drawn within the label's width, a long word wrapped inside it
// rather than clipped on both sides, down to its height and no further.
void Form1Test::captionsWrapAtTheWidthAndStopAtTheHeight()
{
    QFETCH(QString, label);
    QFETCH(QString, caption);
    auto *shown = control<QLabel>(label.toLatin1());
    shown->setText(caption);
    TextRecorder recorder(shown->size());
    shown->render(&recorder);

    // Measured against the recorder, so the ascent and height are at the same 96 dots per inch as
    // the recorded lines.
    const QFontMetricsF metrics(shown->font(), &recorder);
    // With nothing recorded, the loop below would check nothing.
    QVERIFY(!recorder.items().empty());
    qreal lastTop = 0;
    for (const TextRecorder::Item &item : recorder.items()) {
        const qreal top = item.baseline - metrics.ascent();
        QVERIFY2(item.width <= shown->width(), qPrintable(QStringLiteral("a line %1 wide").arg(item.width)));
        QVERIFY2(top < shown->height(), qPrintable(QStringLiteral("a line drawn from %1 down").arg(top)));
        lastTop = std::max(lastTop, top);
    }
    // The last line that starts inside the label is drawn, cut at its height.
    QVERIFY2(qCeil(lastTop + metrics.height()) >= shown->height(),
             qPrintable(QStringLiteral("the lines stop at %1").arg(lastTop + metrics.height())));
}

void Form1Test::handRaising_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<bool>("warned");
    QTest::newRow("both empty") << "" << "" << true;
    QTest::newRow("first empty") << "" << "b" << true;
    QTest::newRow("second empty") << "a" << "" << true;
    // Only an empty text is refused. A plain space and an ideographic one are entries like others
    // and reach the labels unchanged.
    QTest::newRow("blanks copied as typed") << " " << "\u3000 " << false;
    QTest::newRow("both filled") << "賛成案" << "反対案" << false;
}

void Form1Test::handRaising()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, warned);
    type("mTxt1", first);
    type("mTxt2", second);

    // Reached from the keyboard, as a user who tabs past the input panel would.
    control("mCom1")->setFocus();
    const WarningSeen seen = closeWarningOpenedBy([this] { QTest::keyClick(control("mCom1"), Qt::Key_Space); });
    QCOMPARE(seen.shown, warned);
    if (warned) {
        QCOMPARE(seen.text, QStringLiteral("決めたいことを入力してね。"));
        QCOMPARE(seen.title, QStringLiteral("ヌポの判断"));
    }
    // A refused press leaves both labels at their initial captions, even when one of the two boxes
    // was filled.
    QCOMPARE(control<QLabel>("mLbl1")->text(), warned ? QStringLiteral("さんせい") : first);
    QCOMPARE(control<QLabel>("mLbl2")->text(), warned ? QStringLiteral("はんたい") : second);
    // Visible here means not hidden: the panel starts at x 330, beyond the window's width of 327.
    QVERIFY(control("mKekka")->isVisible());

    // A second press takes the current texts.
    if (!warned) {
        type("mTxt1", "もう一度");
        QTest::keyClick(control("mCom1"), Qt::Key_Space);
        QCOMPARE(control<QLabel>("mLbl1")->text(), QStringLiteral("もう一度"));
    }
    // All 14 image boxes must still be without a picture, whether the press was accepted or
    // refused.
    for (const char *array : {"imgRed", "imgWh"})
        for (int i = 0; i < 7; ++i)
            QCOMPARE(mascotPicture(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(i).toLatin1()), nullptr);
}

void Form1Test::markupIsShownAsTyped()
{
    const QString topic = QStringLiteral("<b>太字</b>");
    const QString choice = QStringLiteral("<img src=\"x.png\">&amp;");
    type("Odai", topic);
    type("txt1", choice);
    type("txt2", choice);
    source->values = {0.0};
    clickMascot();
    const auto *label = control<QLabel>("lblKekka");
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), topic + "は" + choice + "に決まり！");

    QTest::mouseClick(control("comBack"), Qt::LeftButton);
    // The return kept the entries, so txt1 still holds the markup. Emptying txt2 makes the next
    // click quote it in the warning, the other place where it is shown.
    type("txt2", "");
    const WarningSeen seen = closeWarningOpenedBy([this] { clickMascot(); });
    QCOMPARE(seen.format, Qt::PlainText);
    QCOMPARE(seen.text, "2個ないと、「" + choice + "」に決まりだよ。");
}

void Form1Test::longChoiceReachesTheVerdictWhole()
{
    const QString longChoice(100000, QChar(u'長'));
    type("txt1", "a");
    type("txt2", longChoice);
    // QLineEdit cuts text at 32,767 characters unless its limit is raised, so this checks that the
    // box took all 100,000 before the verdict is judged.
    QCOMPARE(box("txt2")->text().size(), longChoice.size());
    source->values = {0.9};
    clickMascot();
    // The topic was left empty, so the verdict starts directly with は.
    QCOMPARE(verdict(), "は" + longChoice + "に決まり！");
}

// Supplies main with a QApplication and runs the slots. The class is declared in a source file, so
// moc's output has to be included after it.
QTEST_MAIN(Form1Test)
#include "form1_test.moc"

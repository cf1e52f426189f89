// The warning box on a real X display under a window manager: a dialog of
// the window that raised it, which the toolkit centres over that window.
// Runs inside scripts/desktop-session.

#include "tests/support/sequence_source.h"
#include "tests/support/shown_warning_box.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <QTest>
#include <functional>

class WarningBoxTest final : public QObject {
    Q_OBJECT

private slots:
    void isADialogOverTheWindow();
    void fitsTheScreenWhateverTheChoice_data();
    void fitsTheScreenWhateverTheChoice();
    void keepsEachTypedTextToItsDirection_data();
    void keepsEachTypedTextToItsDirection();
};

namespace {

// What the display holds there, in the screen's coordinates.
QImage readBack(const QRect &place)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The first read there that the one before it equals and that is wanted,
// polled for up to 5 s; null if none came. The last read is kept in last.
QImage settledOnScreen(const QRect &place, const std::function<bool(const QImage &)> &wanted, QImage &last)
{
    QImage settled;
    QImage before;
    const bool came = QTest::qWaitFor(
        [&] {
            last = readBack(place);
            if (last == before && wanted(last))
                settled = last;
            before = last;
            return !settled.isNull();
        },
        5000);
    return came ? settled : QImage();
}

QRect placeOnScreen(const QWidget &widget)
{
    return {widget.mapToGlobal(QPoint()), widget.size()};
}

// The box as it reached the screen, once its frame shows the box's own
// background in its corner and wanted holds; the box then closed.
QImage shownWarningBox(QWidget &form, const std::function<bool(const QImage &)> &wanted, QRect &place, QImage &last)
{
    QImage box;
    bool closed = false;
    QTimer reader;
    reader.callOnTimeout([&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || !shown->windowHandle() || !shown->windowHandle()->isExposed())
            return;
        reader.stop();
        place = placeOnScreen(*shown);
        const QRgb background = shown->palette().color(QPalette::Window).rgb();
        box = settledOnScreen(
            place, [&](const QImage &read) { return read.pixel(1, 1) == background && wanted(read); }, last);
        shown->button(QMessageBox::Ok)->click();
        closed = true;
    });
    reader.start(10);
    QTest::mouseClick(findControl(form, "imgJudge"), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return closed; }, 10000))
        return {};
    return box;
}

} // namespace

void WarningBoxTest::isADialogOverTheWindow()
{
    SequenceSource source;
    ui::Form1 form(source);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    findControl<QLineEdit>(form, "Odai")->setText(QStringLiteral("お昼"));
    findControl<QLineEdit>(form, "txt1")->setText(QStringLiteral("カレー"));
    const ShownWarningBox shown = openWarningBox(form);
    QVERIFY2(shown.closed, "no warning box opened");
    const QRect box = shown.geometry;
    QVERIFY2(box.isValid(), qPrintable(QStringLiteral("the box never showed at its own size: ") + shown.lastSeen));
    QCOMPARE(shown.parent, form.windowHandle());
    // Under a desktop theme whose toolkit marks mnemonics its own way.
    QCOMPARE(shown.okCaption, QStringLiteral("OK"));

    // The toolkit centres the box's frame on the window's client area; how
    // high a frame it allows for varies with what it can see of the window
    // manager's frames, at most the 40 pixels it assumes when it sees none.
    const QRect window = form.geometry();
    const QPoint offset = box.center() - window.center();
    const QString seen = QStringLiteral("the box at %1, the window at %2").arg(described(box), described(window));
    QVERIFY2(window.contains(box), qPrintable(seen));
    QVERIFY2(qAbs(offset.x()) <= 2, qPrintable(seen));
    QVERIFY2(qAbs(offset.y()) <= 40, qPrintable(seen));
}

void WarningBoxTest::fitsTheScreenWhateverTheChoice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::newRow("3,000 characters") << QString(3000, u'長');
    QTest::newRow("10,000 lines") << QStringLiteral("行\n").repeated(10000);
    QTest::newRow("10 MB on one line") << QString(5 * 1024 * 1024, u'長');
    QTest::newRow("10 MB of short lines") << QStringLiteral("ab\n").repeated(3 * 1024 * 1024);
    QTest::newRow("a wide word of 100,000") << QString(100000, u'W');
}

// The box opens at once and whole on its screen, its OK on it, and a screen
// reader is still given the whole warning.
void WarningBoxTest::fitsTheScreenWhateverTheChoice()
{
    QFETCH(QString, choice);
    SequenceSource source;
    ui::Form1 form(source);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    findControl<QLineEdit>(form, "txt1")->setText(choice);
    const ShownWarningBox shown = openWarningBox(form);
    QVERIFY2(shown.closed, "no warning box opened");
    QVERIFY2(shown.geometry.isValid(),
             qPrintable(QStringLiteral("the box never showed at its own size: ") + shown.lastSeen));
    const QString seen = QStringLiteral("the box at %1, its OK at %2, the screen %3")
                             .arg(described(shown.geometry), described(shown.okGeometry), described(shown.screen));
    QVERIFY2(shown.screen.contains(shown.geometry), qPrintable(seen));
    QVERIFY2(shown.screen.contains(shown.okGeometry), qPrintable(seen));
    QVERIFY2(shown.okDescription == QStringLiteral("2個ないと、「") + choice + QStringLiteral("」に決まりだよ。"),
             qPrintable(
                 QStringLiteral("OK describes %1 characters, not the whole warning").arg(shown.okDescription.size())));
}

void WarningBoxTest::keepsEachTypedTextToItsDirection_data()
{
    QTest::addColumn<bool>("verdict");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("looksLike");
    // Turned by hand behind a left-to-right mark: a format character too,
    // which a line takes the height of its font for, as it does the override's.
    const QString turned = QChar(0x200E) + QStringLiteral("cba");
    const QString override = QChar(0x202E) + QStringLiteral("abc");
    QTest::newRow("warning, an override") << false << override << turned;
    QTest::newRow("verdict, an override") << true << override << turned;
    // An isolate the user leaves open around the override.
    const QString isolate = QChar(0x2067) + override;
    QTest::newRow("warning, an open isolate") << false << isolate << turned;
    QTest::newRow("verdict, an open isolate") << true << isolate << turned;
}

// A choice typed with a right-to-left override shows its own letters turned
// and leaves the program's words around it in their order: on the screen it
// reads as the same text typed turned round by hand. Each read waits for the
// screen to have changed from what it showed before, so that no frame of
// the last step is taken for the next.
void WarningBoxTest::keepsEachTypedTextToItsDirection()
{
    QFETCH(bool, verdict);
    QFETCH(QString, typed);
    QFETCH(QString, looksLike);
    SequenceSource source;
    ui::Form1 form(source);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    findControl<QLineEdit>(form, "Odai")->setText(QStringLiteral("お題"));
    findControl<QLineEdit>(form, "txt2")->setText(verdict ? QStringLiteral("x") : QString());
    auto *txt1 = findControl<QLineEdit>(form, "txt1");
    const auto any = [](const QImage &) { return true; };
    QImage last;
    QImage expected;
    QImage seen;
    if (verdict) {
        // The input screen under the verdict, the choice typed.
        const QRect place = placeOnScreen(*findControl(form, "lblKekka"));
        txt1->setText(looksLike);
        const QImage input = settledOnScreen(place, any, last);
        QVERIFY2(!input.isNull(), "the input screen never settled on the screen");
        QTest::mouseClick(findControl(form, "imgJudge"), Qt::LeftButton);
        expected = settledOnScreen(
            place, [&](const QImage &read) { return read != input; }, last);
        QVERIFY2(!expected.isNull(), "the verdict typed turned round never settled on the screen");
        QTest::mouseClick(findControl(form, "comBack"), Qt::LeftButton);
        QVERIFY2(!settledOnScreen(
                      place, [&](const QImage &read) { return read == input; }, last)
                      .isNull(),
                 "the input screen never came back after もういちど");
        txt1->setText(typed);
        QTest::mouseClick(findControl(form, "imgJudge"), Qt::LeftButton);
        seen = settledOnScreen(
            place, [&](const QImage &read) { return read == expected; }, last);
    } else {
        QRect place;
        txt1->setText(looksLike);
        expected = shownWarningBox(form, any, place, last);
        QVERIFY2(!expected.isNull(), "the box with the text typed turned round never settled on the screen");
        QVERIFY2(!settledOnScreen(
                      place, [&](const QImage &read) { return read != expected; }, last)
                      .isNull(),
                 "the box never left the screen on OK");
        txt1->setText(typed);
        seen = shownWarningBox(
            form, [&](const QImage &read) { return read == expected; }, place, last);
    }
    if (seen.isNull()) {
        last.save(QStringLiteral("seen.png"));
        expected.save(QStringLiteral("expected.png"));
    }
    QVERIFY2(!seen.isNull(),
             "on the screen the program's words around the choice never showed as with the choice "
             "turned by hand (the last read in seen.png, expected.png)");
}

QTEST_MAIN(WarningBoxTest)
#include "warning_box_test.moc"

// The window on a bare X server, where nothing holds it to its fixed size.
// Forced larger by another client, as a tiling window manager does, it shows
// only its background beyond the client area, read back from the display,
// and its controls keep their places and Tab stops.
// Runs inside scripts/desktop-session --bare.

#include "tests/support/sequence_source.h"
#include "tests/support/shown_warning_box.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <map>
#include <memory>

namespace {

constexpr QSize clientArea(327, 317);
constexpr QSize tiled(1020, 718);

// Where each control lies in its parent, by name.
std::map<QString, QRect> geometries(const QWidget &window)
{
    std::map<QString, QRect> found;
    for (const QWidget *widget : window.findChildren<QWidget *>())
        if (!widget->objectName().isEmpty())
            found[widget->objectName()] = widget->geometry();
    return found;
}

} // namespace

class TilingWindowTest final : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void forcedLargerShowsOnlyTheBackgroundBeyondTheClientArea_data();
    void forcedLargerShowsOnlyTheBackgroundBeyondTheClientArea();
    void forcedLargerKeepsEveryControlAndTabStop();
    void forcedLargerCentresTheWarningBoxOnTheClientArea();

private:
    void forceTiledSize();
    QStringList tabWalk() const;

    SequenceSource source;
};

void TilingWindowTest::init()
{
    form = std::make_unique<ui::Form1>(source);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TilingWindowTest::cleanup()
{
    form.reset();
}

// Another client sets the size, as a window manager that ignores the
// window's size hints does; on a bare server it takes effect as asked.
void TilingWindowTest::forceTiledSize()
{
    const QString window = QString::number(form->winId());
    QCOMPARE(QProcess::execute(QStringLiteral("xdotool"),
                               {QStringLiteral("windowmove"), window, QStringLiteral("0"), QStringLiteral("0"),
                                QStringLiteral("windowsize"), window, QString::number(tiled.width()),
                                QString::number(tiled.height())}),
             0);
    QTRY_COMPARE(form->size(), tiled);
}

void TilingWindowTest::forcedLargerShowsOnlyTheBackgroundBeyondTheClientArea_data()
{
    QTest::addColumn<bool>("handsRaised");
    QTest::newRow("input screen") << false;
    QTest::newRow("hands raised") << true;
}

void TilingWindowTest::forcedLargerShowsOnlyTheBackgroundBeyondTheClientArea()
{
    QFETCH(bool, handsRaised);
    if (handsRaised) {
        findControl<QLineEdit>(*form, "mTxt1")->setText(QStringLiteral("はい"));
        findControl<QLineEdit>(*form, "mTxt2")->setText(QStringLiteral("いいえ"));
        findControl<QPushButton>(*form, "mCom1")->click();
        QVERIFY(control("mKekka")->isVisible());
    }
    forceTiledSize();

    const QRect client({}, clientArea);
    const QColor background = form->palette().color(QPalette::Window);
    QRect beyond;
    int foreign = 0;
    // Painted once the display shows the client area as the window renders
    // it; then every pixel beyond it must be the background.
    const auto shown = [&] {
        const QImage screen = form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (screen.size() != tiled
            || screen.copy(client) != form->grab(client).toImage().convertToFormat(QImage::Format_RGB32))
            return false;
        beyond = {};
        foreign = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = client.contains(0, y) ? client.width() : 0; x < screen.width(); ++x)
                if (screen.pixelColor(x, y) != background) {
                    ++foreign;
                    beyond |= QRect(x, y, 1, 1);
                }
        return foreign == 0;
    };
    QVERIFY2(QTest::qWaitFor(shown, 5000),
             qPrintable(QStringLiteral("beyond the client area %1 pixels are not the background, within (%2, %3) %4 x %5")
                            .arg(foreign)
                            .arg(beyond.x())
                            .arg(beyond.y())
                            .arg(beyond.width())
                            .arg(beyond.height())));
}

QStringList TilingWindowTest::tabWalk() const
{
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return {QStringLiteral("the window never became active")};
    control("Odai")->setFocus();
    QStringList walk{QApplication::focusWidget()->objectName()};
    do {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walk << QApplication::focusWidget()->objectName();
    } while (walk.size() < 40 && walk.last() != walk.first());
    return walk;
}

void TilingWindowTest::forcedLargerKeepsEveryControlAndTabStop()
{
    const QStringList walk{"Odai", "txt1", "txt2", "txt3", "txt4", "txt5", "txt6", "txt7", "Main",
                           "Picture1", "mTxt1", "mTxt2", "mCom1", "mKekka", "Odai"};
    QCOMPARE(tabWalk(), walk);
    const auto before = geometries(*form);
    forceTiledSize();
    QCOMPARE(geometries(*form), before);
    QCOMPARE(tabWalk(), walk);
    for (const char *name : {"Picture1", "mKekka", "nupo1", "nupo2"})
        QVERIFY2(control(name)->isVisibleTo(form.get()), name);
}

void TilingWindowTest::forcedLargerCentresTheWarningBoxOnTheClientArea()
{
    forceTiledSize();
    const ShownWarningBox shown = openWarningBox(*form);
    QVERIFY2(shown.geometry.isValid(),
             qPrintable(QStringLiteral("the box never showed at its own size: ") + shown.lastSeen));
    // With no window manager's frames to see, the toolkit allows for a frame
    // of its own guess around the box: up to 10 pixels wide and 40 high.
    const QRect client(form->geometry().topLeft(), clientArea);
    const QPoint offset = shown.geometry.center() - client.center();
    const QString seen =
        QStringLiteral("the box at %1, the client area at %2").arg(described(shown.geometry), described(client));
    QVERIFY2(client.contains(shown.geometry), qPrintable(seen));
    QVERIFY2(qAbs(offset.x()) <= 10 && qAbs(offset.y()) <= 40, qPrintable(seen));
}

QTEST_MAIN(TilingWindowTest)
#include "tiling_window_test.moc"

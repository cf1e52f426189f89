// The warning box on a real X display under a window manager: a dialog of
// the window that raised it, which the toolkit centres over that window.
// Runs inside scripts/desktop-session.

#include "tests/support/sequence_source.h"
#include "tests/support/shown_warning_box.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QLineEdit>
#include <QTest>

class WarningBoxTest final : public QObject {
    Q_OBJECT

private slots:
    void isADialogOverTheWindow();
};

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

QTEST_MAIN(WarningBoxTest)
#include "warning_box_test.moc"

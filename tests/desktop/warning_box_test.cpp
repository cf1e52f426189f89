// The warning box on a real X display under a window manager: a dialog of
// the window that raised it, which the toolkit centres over that window.
// Runs inside scripts/desktop-session.

#include "form1.h"
#include "controls.h"
#include "sequence_source.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

QString described(const QRect &rect)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

} // namespace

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
    QRect box;
    QWindow *parent = nullptr;
    QString lastSeen = QStringLiteral("no box");
    bool closed = false;
    QElapsedTimer opened;
    // The box is read and closed as soon as it shows at its own size, and
    // closed anyway when it never does.
    QTimer closer;
    closer.callOnTimeout([&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || !shown->windowHandle())
            return;
        if (!opened.isValid())
            opened.start();
        const QRect client = shown->geometry();
        lastSeen = QStringLiteral("%1, fixed at %2 x %3, %4")
                       .arg(described(client))
                       .arg(shown->minimumWidth())
                       .arg(shown->minimumHeight())
                       .arg(shown->windowHandle()->isExposed() ? QStringLiteral("exposed") : QStringLiteral("not exposed"));
        const bool placed = shown->windowHandle()->isExposed() && client.size() == shown->minimumSize();
        if (placed) {
            box = client;
            parent = shown->windowHandle()->transientParent();
        }
        if (placed || opened.hasExpired(5000)) {
            shown->button(QMessageBox::Ok)->click();
            closed = true;
        }
    });
    closer.start(10);
    QTest::mouseClick(findControl(form, "imgJudge"), Qt::LeftButton);
    QVERIFY2(QTest::qWaitFor([&closed] { return closed; }, 10000), "no warning box opened");
    QVERIFY2(box.isValid(), qPrintable(QStringLiteral("the box never showed at its own size: ") + lastSeen));
    QCOMPARE(parent, form.windowHandle());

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

// The warning box on a real X display under a window manager: a dialog of
// the window that raised it, which the toolkit places over that window.
// Runs inside scripts/desktop-session.

#include "form1.h"
#include "controls.h"
#include "sequence_source.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class WarningBoxTest final : public QObject {
    Q_OBJECT

private slots:
    void isADialogOverTheWindow();
};

void WarningBoxTest::isADialogOverTheWindow()
{
    SequenceSource source;
    Form1 form(source);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    findControl<QLineEdit>(form, "Odai")->setText(QStringLiteral("お昼"));
    findControl<QLineEdit>(form, "txt1")->setText(QStringLiteral("カレー"));
    QRect box;
    QWindow *parent = nullptr;
    // The box is read and closed as soon as the window manager has framed it.
    QTimer closer;
    closer.callOnTimeout([&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || !shown->windowHandle() || !shown->windowHandle()->isExposed())
            return;
        const QRect frame = shown->frameGeometry();
        if (shown->size() != shown->minimumSize() || !frame.contains(shown->geometry())
            || frame.height() <= shown->height())
            return;
        box = frame;
        parent = shown->windowHandle()->transientParent();
        shown->button(QMessageBox::Ok)->click();
    });
    closer.start(10);
    QTest::mouseClick(findControl(form, "imgJudge"), Qt::LeftButton);
    QTRY_VERIFY2(box.isValid(), "no warning box opened");
    QCOMPARE(parent, form.windowHandle());

    // The toolkit centres the box on the window's client area as if it
    // started where the frame does: it sits lower or higher by at most the
    // height of the window's title bar.
    const QRect window = form.frameGeometry();
    const QPoint offset = box.center() - window.center();
    const QString seen = QStringLiteral("the box at (%1, %2) %3 x %4, the window at (%5, %6) %7 x %8")
                             .arg(box.x())
                             .arg(box.y())
                             .arg(box.width())
                             .arg(box.height())
                             .arg(window.x())
                             .arg(window.y())
                             .arg(window.width())
                             .arg(window.height());
    QVERIFY2(window.contains(box), qPrintable(seen));
    QVERIFY2(qAbs(offset.x()) <= 2, qPrintable(seen));
    QVERIFY2(qAbs(offset.y()) <= form.geometry().top() - window.top(), qPrintable(seen));
}

QTEST_MAIN(WarningBoxTest)
#include "warning_box_test.moc"

#pragma once

#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

// What a test saw of the warning box the window opened.
struct ShownWarningBox {
    bool closed = false;
    // Null while the box never showed placed at its own size.
    QRect geometry;
    QWindow *parent = nullptr;
    QString okCaption;
    // The button's place on the screen and what it gives a screen reader.
    QRect okGeometry;
    QString okDescription;
    QRect screen;
    QString lastSeen = QStringLiteral("no box");
};

inline QString described(const QRect &rect)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

// Clicks the mascot, with too few choices typed, and reads the box as soon
// as it shows at its own size; closes it then, or after 5 s anyway.
inline ShownWarningBox openWarningBox(QWidget &form)
{
    ShownWarningBox seen;
    QElapsedTimer opened;
    QTimer closer;
    closer.callOnTimeout([&] {
        auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!shown || !shown->windowHandle())
            return;
        if (!opened.isValid())
            opened.start();
        const QRect client = shown->geometry();
        seen.lastSeen = QStringLiteral("%1, fixed at %2 x %3, %4")
                            .arg(described(client))
                            .arg(shown->minimumWidth())
                            .arg(shown->minimumHeight())
                            .arg(shown->windowHandle()->isExposed() ? QStringLiteral("exposed")
                                                                    : QStringLiteral("not exposed"));
        const bool placed = shown->windowHandle()->isExposed() && client.size() == shown->minimumSize();
        if (placed) {
            seen.geometry = client;
            seen.parent = shown->windowHandle()->transientParent();
            const QAbstractButton *ok = shown->button(QMessageBox::Ok);
            seen.okCaption = ok->text();
            seen.okGeometry = QRect(ok->mapToGlobal(QPoint()), ok->size());
            seen.okDescription = ok->accessibleDescription();
            seen.screen = shown->screen()->availableGeometry();
        }
        if (placed || opened.hasExpired(5000)) {
            shown->button(QMessageBox::Ok)->click();
            seen.closed = true;
        }
    });
    closer.start(10);
    QTest::mouseClick(findControl(form, "imgJudge"), Qt::LeftButton);
    if (!QTest::qWaitFor([&seen] { return seen.closed; }, 10000))
        qWarning("no warning box closed within 10 s of the click on the mascot");
    return seen;
}

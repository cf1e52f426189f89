#include "platform/desktop/warning_box.h"

#include "platform/desktop/fixed_size_keeper.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QWindow>

#include <algorithm>

namespace platform {

namespace {

// Room for three title bar buttons, each as wide as Qt's bar is high.
constexpr int titleBarButtons = 3;
constexpr int titleBarHeight = 30;
constexpr int titleBarButtonsWidth = titleBarButtons * titleBarHeight;

// Title bars centre the title, Qt's own on Wayland among them, and cut it
// off where the buttons begin: the box is wide enough for the title with
// room for the buttons on either side, in the bold face that title bars use.
void makeRoomForTitle(QMessageBox &box)
{
    int titleWidth = 0;
    for (QFont font : {box.font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        font.setBold(true);
        titleWidth = std::max(titleWidth, QFontMetrics(font).horizontalAdvance(box.windowTitle()));
    }
    const int room = titleWidth + 2 * titleBarButtonsWidth;
    // The toolkit's box lays itself out on a grid, which no interface promises.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(room, 0), grid->rowCount(), 0, 1, grid->columnCount());
    else if (box.layout())
        box.layout()->addItem(new QSpacerItem(room, 0));
}

// Qt centres a dialog on its whole window as the dialog shows. A window
// manager that ignores the fixed size makes the window larger, its client
// area in the top-left corner: the box is moved on to centre on the client
// area before its native window maps, so that it opens there.
class OverClientArea final : public QObject {
public:
    OverClientArea(QWidget &box, const QWidget &window)
        : QObject(&box)
        , box(box)
        , window(window)
    {
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        // Qt places the box when it has not been placed before.
        if (watched == &box && !box.testAttribute(Qt::WA_Moved))
            box.windowHandle()->installEventFilter(this);
        else if (watched == box.windowHandle()) {
            watched->removeEventFilter(this);
            const QSize client = window.minimumSize();
            if (client == window.maximumSize())
                box.move(box.pos() - (QRect({}, window.size()).center() - QRect({}, client).center()));
        }
        return false;
    }

private:
    QWidget &box;
    const QWidget &window;
};

} // namespace

void showWarningBox(QWidget &window, const QString &title, const QString &warning)
{
    // The warning goes in the main text, shown as plain text, so that typed
    // markup is shown as typed and never loads or draws anything.
    QMessageBox box(QMessageBox::NoIcon, title, warning, QMessageBox::Ok, &window);
    box.setTextFormat(Qt::PlainText);
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    // The desktop's theme may give the caption as a mnemonic of its own
    // toolkit ("_OK"), which would show as typed.
    ok->setText(QStringLiteral("OK"));
    // Read with the focused button, however a screen reader takes the box in.
    ok->setAccessibleDescription(box.text());
    makeRoomForTitle(box);
    yieldFixedSizeWhenMaximised(box);
    new OverClientArea(box, window);
    // Some compositors hand the keyboard to the blocked window when it is
    // clicked, and sway raises it over the box: the box then opens again, as
    // a new window of the focused one, which takes the keyboard on top.
    bool reopen = false;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &box, [&](QWindow *focused) {
        if (focused && focused == window.windowHandle() && box.isVisible()) {
            reopen = true;
            box.done(QMessageBox::Ok);
        }
    });
    do {
        reopen = false;
        box.exec();
    } while (reopen);
}

} // namespace platform

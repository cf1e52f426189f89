#include "platform/desktop/warning_box.h"

#include "platform/controls/quoted_text.h"
#include "platform/desktop/fixed_size_keeper.h"
#include "platform/desktop/modal_hint.h"
#include "platform/desktop/title_bar_repaint.h"

#include <QAccessible>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <chrono>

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

// The toolkit lays a message box's text out whole, unwrapped first, before
// the box shows: a choice of megabytes would hold the program for minutes
// and make a box taller than any screen. The quotes are cut short, and
// shorter each time the box comes out larger than its screen, before its
// native window maps.
class FitToScreen final : public QObject {
public:
    FitToScreen(QMessageBox &box, const QString &warning, const std::vector<core::Quote> &quotes)
        : QObject(&box)
        , box(box)
        , warning(warning)
        , quotes(quotes)
    {
        box.setText(drawnText(warning, quotes, bound));
        box.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Only as the box is sized to show: a maximised box fills its screen.
        if (event->type() != QEvent::Resize || fitting || (box.windowHandle() && box.windowHandle()->isVisible()))
            return false;
        // Each text set sizes the box again, which resizes it if it changes.
        fitting = true;
        while (!fits() && bound.characters > 1) {
            bound = {bound.characters / 2, std::max<qsizetype>(1, bound.lines / 2)};
            box.setText(drawnText(warning, quotes, bound));
        }
        fitting = false;
        return false;
    }

private:
    // Room for a frame, its title bar as high as the toolkit assumes when it
    // sees none.
    static constexpr int frameWidth = 20;
    static constexpr int frameHeight = 40;

    bool fits() const
    {
        const QSize screen = box.screen()->availableGeometry().size();
        return box.width() + frameWidth <= screen.width() && box.height() + frameHeight <= screen.height();
    }

    QMessageBox &box;
    const QString &warning;
    const std::vector<core::Quote> &quotes;
    // A few lines of the box's width; enough to know the choice by.
    QuoteBound bound{200, 5};
    bool fitting = false;
};

// Whether the compositor gives the box the keyboard back when it asks.
enum class Activation { Untried, Granted, Refused };

// How long a compositor that grants activation takes to, on a loaded machine.
constexpr std::chrono::milliseconds activationWait{250};

// The window takes no input while the box is open; the close that a
// compositor asks for from its own title bar, overview or command is input
// too. It also comes between two openings of the box, when nothing blocks it.
class RefuseClose final : public QObject {
public:
    explicit RefuseClose(QWidget &window)
        : window(window)
    {
        window.installEventFilter(this);
    }

    ~RefuseClose() override { window.removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != &window || event->type() != QEvent::Close)
            return false;
        event->ignore();
        return true;
    }

private:
    QWidget &window;
};

// While the blocked window has the keyboard, until the box has it back,
// screen readers hear nothing: neither the box losing it, nor the window's
// activation, nor the box opened again, which is the same box to them, so
// that it is not read anew. Other windows' taking the keyboard is heard.
class Unannounced final : public QObject {
public:
    Unannounced(const QWidget &window, const QWidget &box)
        : window(window)
        , box(box)
    {
        qApp->installEventFilter(this);
    }

    ~Unannounced() override { end(); }

    // Once the box's activation is announced, which comes after the toolkit
    // reports the box focused.
    void endSoon()
    {
        QTimer::singleShot(0, this, [this] { end(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The toolkit has the new focus window as the old one loses it.
        const bool toWindow = (event->type() == QEvent::FocusOut || event->type() == QEvent::FocusIn)
            && QGuiApplication::focusWindow() == window.windowHandle();
        if (toWindow && !quiet && box.isVisible()
            && (watched == box.windowHandle() || watched == window.windowHandle())) {
            spoken = QAccessible::installUpdateHandler([](QAccessibleEvent *) {});
            quiet = true;
            // The bridge installs its own application filter again each time
            // a screen reader registers for events, which puts it first: once
            // more, this one comes before it.
            qApp->installEventFilter(this);
        }
        // The bridge hears these from that filter; both windows are active
        // again when the box has the keyboard back.
        return quiet && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
            && (watched == &box || watched == &window);
    }

private:
    void end()
    {
        if (quiet) {
            QAccessible::installUpdateHandler(spoken);
            quiet = false;
        }
    }

    const QWidget &window;
    const QWidget &box;
    QAccessible::UpdateHandler spoken = nullptr;
    bool quiet = false;
};

} // namespace

void showWarningBox(QWidget &window, const QString &title, const QString &warning,
                    const std::vector<core::Quote> &quotes)
{
    const RefuseClose refuseClose(window);
    // The warning goes in the main text, shown as plain text, so that typed
    // markup is shown as typed and never loads or draws anything.
    QMessageBox box(QMessageBox::NoIcon, title, QString(), QMessageBox::Ok, &window);
    box.setTextFormat(Qt::PlainText);
    new FitToScreen(box, warning, quotes);
    // Read whole, however much of it shows.
    box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))->setAccessibleName(warning);
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    // The desktop's theme may give the caption as a mnemonic of its own
    // toolkit ("_OK"), which would show as typed.
    ok->setText(QStringLiteral("OK"));
    // Read with the focused button, however a screen reader takes the box in.
    ok->setAccessibleDescription(warning);
    makeRoomForTitle(box);
    yieldFixedSizeWhenMaximised(box);
    repaintTitleBarOnActivation(box);
    new OverClientArea(box, window);
    new ModalHint(box);
    // Some compositors hand the keyboard to the blocked window when it is
    // clicked, and sway raises it over the box; mutter keeps it on the box
    // from the modal hint. The box asks for the keyboard back, which KWin
    // grants; sway refuses it (it marks the box urgent), and there the box
    // opens again, as a new window of the focused one, which takes the
    // keyboard on top. Once refused and never granted, the box opens again
    // at once.
    static Activation activation = Activation::Untried;
    bool reopen = false;
    QTimer refused;
    refused.setSingleShot(true);
    refused.setTimerType(Qt::PreciseTimer);
    refused.setInterval(activationWait);
    const auto openAgain = [&] {
        reopen = true;
        box.done(QMessageBox::Ok);
    };
    Unannounced unannounced(window, box);
    // Made last, so gone first: nothing below runs as the box and the timer go.
    const QObject watching;
    QObject::connect(&refused, &QTimer::timeout, &watching, [&] {
        if (activation != Activation::Granted)
            activation = Activation::Refused;
        openAgain();
    });
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &watching, [&](QWindow *focused) {
        if (focused && focused == box.windowHandle())
            unannounced.endSoon();
        if (focused && focused == box.windowHandle() && refused.isActive()) {
            refused.stop();
            activation = Activation::Granted;
        } else if (focused && focused == window.windowHandle() && box.isVisible()) {
            if (activation == Activation::Refused) {
                openAgain();
                return;
            }
            box.windowHandle()->requestActivate();
            refused.start();
        }
    });
    do {
        reopen = false;
        box.exec();
    } while (reopen);
}

} // namespace platform

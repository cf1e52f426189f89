#include "platform/desktop/fixed_size_keeper.h"

#include "platform/desktop/display_connection.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

bool isNormal(Qt::WindowStates states)
{
    return !(states & (Qt::WindowMaximized | Qt::WindowFullScreen));
}

} // namespace

void yieldFixedSizeWhenMaximised(QWidget &window)
{
    new FixedSizeKeeper(window);
}

FixedSizeKeeper::FixedSizeKeeper(QWidget &window)
    : QObject(&window)
    , window(window)
{
    // Its native window exists once it is shown; made any earlier, a
    // dialog's would miss the modality that exec() sets.
    window.installEventFilter(this);
}

bool FixedSizeKeeper::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == &window) {
        if (event->type() == QEvent::Show)
            watch(*window.windowHandle());
    } else if (event->type() == QEvent::WindowStateChange && event->spontaneous()) {
        if (isNormal(window.windowHandle()->windowStates()))
            keep();
        else
            QMetaObject::invokeMethod(&window, [this] { window.setWindowState(Qt::WindowNoState); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::Resize && takesSizeBack(static_cast<QResizeEvent *>(event)->size())) {
        // Before the window paints at the size given, so that what it shows
        // next after taking the compositor's configure is at its own.
        static_cast<QWindow *>(watched)->resize(window.minimumSize());
    }
    return false;
}

// From Qt 6.7 a Wayland window takes whatever size the compositor gives it,
// past its size hints: a tile on a tiling compositor, a resize command. Given
// while its size is fixed and it is neither maximised nor full screen (the
// state the compositor reported with the size), that size is a hint it may
// refuse: it takes its own back, and the compositor places it in the tile.
// A window manager on X11 would only force it larger again.
bool FixedSizeKeeper::takesSizeBack(QSize given) const
{
    return onWayland() && !fixed && window.minimumSize() == window.maximumSize() && given != window.minimumSize()
        && isNormal(window.windowHandle()->windowStates());
}

void FixedSizeKeeper::watch(QWindow &native)
{
    window.removeEventFilter(this);
    // Only a maximised window must take the compositor's size. Lifted for
    // full screen, the size hints would show KWin a resizable window, and
    // Breeze keeps room for its maximise button ever after; and the size
    // sway gives back to a tiled window would be taken, the tile's.
    connect(&native, &QWindow::windowStateChanged, this, [this, &native] {
        if (native.windowStates() & Qt::WindowMaximized)
            yield();
    });
    // The toolkit keeps the window's size in device pixels across a screen
    // of another scale, and its size hints too; queued, so that the size the
    // toolkit gives for the new scale has come.
    connect(&native, &QWindow::screenChanged, this, &FixedSizeKeeper::fixAgain, Qt::QueuedConnection);
    // The window system's reports reach the native window every time; the
    // widget hears of one only when it differs from what the program last
    // asked for itself, so the report that the window is normal again,
    // answering the program's own request, would never reach it.
    native.installEventFilter(this);
}

void FixedSizeKeeper::yield()
{
    if (fixed || window.minimumSize() != window.maximumSize())
        return;
    fixed = window.minimumSize();
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void FixedSizeKeeper::fixAgain()
{
    const QSize size = window.minimumSize();
    if (fixed || size != window.maximumSize())
        return;
    // Set to the same size, the hints would not be sent again.
    window.setMinimumSize(0, 0);
    window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window.setFixedSize(size);
}

void FixedSizeKeeper::keep()
{
    if (fixed)
        window.setFixedSize(*fixed);
    fixed.reset();
}

} // namespace platform

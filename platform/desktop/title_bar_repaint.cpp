#include "platform/desktop/title_bar_repaint.h"

#include "platform/desktop/display_connection.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// Follows the focus window rather than the window's activation events,
// which another filter may take for itself.
class TitleBarRepaint final : public QObject {
public:
    explicit TitleBarRepaint(QWidget &window)
        : QObject(&window)
        , window(window)
    {
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TitleBarRepaint::repaint);
    }

private:
    void repaint()
    {
        QWindow *native = window.windowHandle();
        if (!native || !native->isVisible())
            return;
        // Setting the title again is what makes Qt draw its bar afresh; one
        // pixel of the client area makes the frame that carries it.
        native->setTitle(native->title());
        window.update(0, 0, 1, 1);
    }

    QWidget &window;
};

} // namespace

void repaintTitleBarOnActivation(QWidget &window)
{
    if (onWayland())
        new TitleBarRepaint(window);
}

} // namespace platform

#include "platform/desktop/title_bar_repaint.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

class TitleBarRepaint final : public QObject {
public:
    explicit TitleBarRepaint(QWidget &window)
        : QObject(&window)
        , window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const auto type = event->type();
        if (watched != &window || (type != QEvent::WindowActivate && type != QEvent::WindowDeactivate))
            return false;
        if (QWindow *native = window.windowHandle()) {
            // Setting the title again is what makes Qt draw its bar afresh;
            // one pixel of the client area makes the frame that carries it.
            native->setTitle(native->title());
            window.update(0, 0, 1, 1);
        }
        return false;
    }

private:
    QWidget &window;
};

} // namespace

void repaintTitleBarOnActivation(QWidget &window)
{
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        new TitleBarRepaint(window);
}

} // namespace platform

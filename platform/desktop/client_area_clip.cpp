#include "platform/desktop/client_area_clip.h"

#include <QEvent>
#include <QRegion>
#include <QWidget>

namespace platform {

namespace {

class ClientAreaClip final : public QObject {
public:
    explicit ClientAreaClip(QWidget &window)
        : QObject(&window)
        , window(window)
        , clientArea({}, window.size())
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            clip();
        return false;
    }

private:
    void clip()
    {
        const bool larger = !clientArea.contains(window.rect());
        for (QWidget *child : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (!larger) {
                child->clearMask();
                continue;
            }
            const QRegion inside = QRegion(clientArea.translated(-child->pos())) & child->rect();
            // Qt takes an empty mask for none at all: a child wholly outside
            // gets one that lies beside it and so leaves nothing of it.
            child->setMask(inside.isEmpty() ? QRegion(-1, -1, 1, 1) : inside);
        }
    }

    QWidget &window;
    const QRect clientArea;
};

} // namespace

void clipToClientArea(QWidget &window)
{
    new ClientAreaClip(window);
}

} // namespace platform

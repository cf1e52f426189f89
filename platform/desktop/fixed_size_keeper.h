#pragma once

#include <QObject>
#include <QSize>

#include <optional>

class QWidget;
class QWindow;

namespace platform {

// Where Qt draws the title bar itself (Wayland without server-side
// decorations) it offers maximise even to a fixed-size window, and the
// compositor then insists on the maximised size: a window that keeps its
// fixed size is cut off with a protocol error. The fixed size gives way
// while the compositor has the window maximised, the window asks to be
// normal again at once, and the fixed size comes back with it. From full
// screen, which a smaller window may keep, it asks back as well, keeping
// its size throughout. Every window the program opens takes it, the warning
// box too. On a screen of another scale it keeps its size in the window's
// units.
void yieldFixedSizeWhenMaximised(QWidget &window);

// The compositor's maximised size has to be taken until the compositor
// itself reports the window normal again: the fixed size gives way as soon
// as maximise is asked for, before the compositor's answer is applied, and
// comes back only when the normal state has been reported. Asked for by the
// title bar or not, a maximised window is taken back to normal at once. The
// fixed size is the one the window has when it gives way: a message box
// fixes its own only when it is shown. Owned by the window.
class FixedSizeKeeper final : public QObject {
public:
    explicit FixedSizeKeeper(QWidget &window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWindow &native);
    void yield();
    void fixAgain();
    void keep();
    bool takesSizeBack(QSize given) const;

    QWidget &window;
    std::optional<QSize> fixed;
};

} // namespace platform

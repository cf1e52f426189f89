#include "desktop_look.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QWindow>

#include <functional>
#include <optional>

namespace platform {

namespace {

// Tall accents and descenders in Latin, and Japanese, which the desktop's
// font may leave to a fallback face of other metrics.
const QString typedSample = QStringLiteral("ÁÉÇgjpqy|お題ヌポ判断ｇ");

// A line as the text engine lays it out, fallback faces included.
qreal lineHeight(const QFont &font)
{
    QTextLayout layout(typedSample, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.height();
}

QFont largestFitting(QFont font, const std::function<bool(const QFont &)> &fits)
{
    constexpr int smallestPixels = 6;
    for (int pixels = QFontInfo(font).pixelSize(); pixels > smallestPixels && !fits(font); --pixels)
        font.setPixelSize(pixels - 1);
    return font;
}

// The compositor's maximised size has to be taken until the compositor
// itself reports the window normal again: the fixed size gives way as soon
// as maximise is asked for, before the compositor's answer is applied, and
// comes back only when the normal state has been reported. Asked for by the
// title bar or not, a maximised window is taken back to normal at once. The
// fixed size is the one the window has when it gives way: a message box
// fixes its own only when it is shown.
class FixedSizeKeeper final : public QObject {
public:
    explicit FixedSizeKeeper(QWidget &window)
        : QObject(&window)
        , window(window)
    {
        // Its native window exists once it is shown; made any earlier, a
        // dialog's would miss the modality that exec() sets.
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &window) {
            if (event->type() == QEvent::Show)
                watch(*window.windowHandle());
        } else if (event->type() == QEvent::WindowStateChange && event->spontaneous()) {
            if (isNormal(window.windowHandle()->windowStates()))
                keep();
            else
                QMetaObject::invokeMethod(&window, [this] { window.setWindowState(Qt::WindowNoState); }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static bool isNormal(Qt::WindowStates states) { return !(states & (Qt::WindowMaximized | Qt::WindowFullScreen)); }
    void watch(QWindow &native)
    {
        window.removeEventFilter(this);
        connect(&native, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
            if (!isNormal(state))
                yield();
        });
        // The window system's reports reach the native window every time; the
        // widget hears of one only when it differs from what the program last
        // asked for itself, so the report that the window is normal again,
        // answering the program's own request, would never reach it.
        native.installEventFilter(this);
    }
    void yield()
    {
        if (fixed || window.minimumSize() != window.maximumSize())
            return;
        fixed = window.minimumSize();
        window.setMinimumSize(0, 0);
        window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    void keep()
    {
        if (fixed)
            window.setFixedSize(*fixed);
        fixed.reset();
    }

    QWidget &window;
    std::optional<QSize> fixed;
};

} // namespace

QPalette paintedPalette()
{
    // Light grey buttons, the shades derived from them; not the style's
    // standard palette, which follows the desktop's scheme.
    QPalette palette(QColor(0xEF, 0xEF, 0xEF), Qt::white);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::ButtonText, Qt::black);
    }
    // Every role counts as set, so a desktop scheme that changes while the
    // window is open reaches none of them.
    palette.setResolveMask(~QPalette::ResolveMask(0));
    return palette;
}

void fitTypedLine(QLineEdit &box, int innerHeight)
{
    box.setFont(largestFitting(box.font(), [innerHeight](const QFont &font) {
        return lineHeight(font) <= innerHeight && QFontMetrics(font).height() <= innerHeight;
    }));
}

void fitCaption(QPushButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    button.setFont(largestFitting(button.font(), [&button, contents](const QFont &font) {
        const QFontMetrics metrics(font);
        // A pixel or two of the button's face shows on either side.
        return metrics.horizontalAdvance(button.text()) <= contents.width() - 4
            && metrics.tightBoundingRect(button.text()).height() <= contents.height();
    }));
}

void yieldFixedSizeWhenMaximised(QWidget &window)
{
    new FixedSizeKeeper(window);
}

} // namespace platform

#include "toolkit.h"

#include "desktop_look.h"
#include "image_box.h"
#include "picture.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>

namespace platform {

namespace {

QString toQString(const core::Text &text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

// Title bars centre the title, Qt's own on Wayland among them, and cut it
// off where the buttons begin: the box is wide enough for the title with
// room for three buttons on either side, each as wide as Qt's 30-pixel bar
// is high, in the bold face that title bars use.
void makeRoomForTitle(QMessageBox &box)
{
    constexpr int buttonsWidth = 3 * 30;
    int titleWidth = 0;
    for (QFont font : {box.font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
        font.setBold(true);
        titleWidth = std::max(titleWidth, QFontMetrics(font).horizontalAdvance(box.windowTitle()));
    }
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    grid->addItem(new QSpacerItem(titleWidth + 2 * buttonsWidth, 0), grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

core::Text text(const QLineEdit &box)
{
    return box.text().toStdU16String();
}

void setCaption(QLabel &label, const core::Text &caption)
{
    label.setText(toQString(caption));
}

void setPanelVisible(QWidget &panel, bool visible)
{
    panel.setVisible(visible);
}

const Picture *picture(const ImageBox &image)
{
    return image.picture();
}

void setPicture(ImageBox &image, const Picture *picture)
{
    image.setPicture(picture);
}

std::uint32_t handle(const Picture *picture)
{
    return picture ? picture->handle() : 0;
}

void showWarning(QWidget &window, const core::Text &warning)
{
    // The warning goes in the main text, shown as plain text, so that typed
    // markup is shown as typed and never loads or draws anything.
    QMessageBox box(QMessageBox::NoIcon, QString::fromUtf16(title), toQString(warning), QMessageBox::Ok, &window);
    box.setTextFormat(Qt::PlainText);
    // Read with the focused button, however a screen reader takes the box in.
    box.button(QMessageBox::Ok)->setAccessibleDescription(box.text());
    makeRoomForTitle(box);
    yieldFixedSizeWhenMaximised(box);
    // Where the compositor hands the keyboard to the blocked window (and
    // sway raises it over the box), the box opens again: a new window
    // of the focused one takes the keyboard and opens on top.
    bool reopen = false;
    QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, &box, [&](QWindow *focused) {
        if (focused && focused == window.windowHandle() && box.isVisible()) {
            reopen = true;
            box.done(0);
        }
    });
    do {
        reopen = false;
        box.exec();
    } while (reopen);
}

} // namespace platform

#include "desktop/warning_box.h"

#include "desktop/fixed_size_keeper.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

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
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    grid->addItem(new QSpacerItem(titleWidth + 2 * titleBarButtonsWidth, 0), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

void showWarningBox(QWidget &window, const QString &title, const QString &warning)
{
    // The warning goes in the main text, shown as plain text, so that typed
    // markup is shown as typed and never loads or draws anything.
    QMessageBox box(QMessageBox::NoIcon, title, warning, QMessageBox::Ok, &window);
    box.setTextFormat(Qt::PlainText);
    // Read with the focused button, however a screen reader takes the box in.
    box.button(QMessageBox::Ok)->setAccessibleDescription(box.text());
    makeRoomForTitle(box);
    yieldFixedSizeWhenMaximised(box);
    box.exec();
}

} // namespace platform

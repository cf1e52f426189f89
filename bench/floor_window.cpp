#include "bench/floor_window.h"

#include <QLabel>
#include <QLineEdit>

FloorWindow::FloorWindow(Content content)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("ヌポの判断"));
    setGeometry(187, 141, 327, 317);
    setFixedSize(327, 317);
    if (content == Content::LineEdit) {
        auto *line = new QLineEdit(this);
        line->setGeometry(40, 56, 242, 20);
        line->setFocus();
        return;
    }
    // Japanese, as the program shows, so that both load the same fonts.
    text = new QLabel(QStringLiteral("ヌポの判断"), this);
    text->setWordWrap(true);
    text->setGeometry(40, 56, 242, 73);
}

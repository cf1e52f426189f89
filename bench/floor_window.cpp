/*
 * Builds a fixed-size window around a line edit or a label; once a choice length is set, each
 * mouse release switches the label between its title and a verdict.
 */
#include "bench/floor_window.h"

#include "bench/choices.h"

#include <QLabel>
#include <QLineEdit>

namespace {

const QString title = QStringLiteral("ヌポの判断");

} // namespace

FloorWindow::FloorWindow(Content content)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint)
{
    setWindowTitle(title);
    setGeometry(187, 141, 327, 317);
    setFixedSize(327, 317);
    if (content == Content::LineEdit) {
        auto *line = new QLineEdit(this);
        line->setGeometry(40, 56, 242, 20);
        line->setFocus();
        return;
    }
    // Japanese, as the program shows, so that both load the same fonts.
    text = new QLabel(title, this);
    text->setWordWrap(true);
    text->setGeometry(40, 56, 242, 73);
}

void FloorWindow::judgeOnClick(std::size_t length)
{
    verdictLength = length;
}

void FloorWindow::mouseReleaseEvent(QMouseEvent *)
{
    // The label is null in a line edit's window, and there is no length before judgeOnClick.
    if (!text || !verdictLength)
        return;
    // A verdict is taken off before the next goes on, so the index moves on every second click.
    if (text->text() != title) {
        text->setText(title);
        return;
    }
    text->setText(QString::fromStdString(bench::verdict(next, *verdictLength)));
    next = (next + 1) % bench::words.size();
}

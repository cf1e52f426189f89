#include "bench/floor_window.h"

#include <QApplication>

// With --line-edit, the window of one focused line edit; with --judge LENGTH,
// the label's window that shows a verdict of choices that long on a click.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool lineEdit = arguments.contains(QStringLiteral("--line-edit"));
    FloorWindow window(lineEdit ? FloorWindow::Content::LineEdit : FloorWindow::Content::Label);
    if (const qsizetype judge = arguments.indexOf(QStringLiteral("--judge"));
        judge >= 0 && judge + 1 < arguments.size())
        window.judgeOnClick(arguments[judge + 1].toULongLong());
    window.show();
    return app.exec();
}

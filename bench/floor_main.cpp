#include "bench/floor_window.h"

#include <QApplication>

// With --line-edit, the window of one focused line edit.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const bool lineEdit = QCoreApplication::arguments().contains(QStringLiteral("--line-edit"));
    FloorWindow window(lineEdit ? FloorWindow::Content::LineEdit : FloorWindow::Content::Label);
    window.show();
    return app.exec();
}

#include "accessibility.h"
#include "form1.h"
#include "program_info.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QString::fromLatin1(displayVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    platform::installAccessibleInterfaces();
    Form1 window;
    window.show();
    return app.exec();
}

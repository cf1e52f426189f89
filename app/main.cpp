#include "accessibility/accessible_factory.h"
#include "accessibility/gtk_bridge.h"
#include "form1.h"
#include "program_info.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::keepGtkBridgeOut();
    QApplication app(argc, argv);
    platform::installAccessibleInterfaces();
    QApplication::setApplicationVersion(QString::fromLatin1(displayVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    ui::Form1 window;
    window.show();
    return app.exec();
}

#include "app/program_info.h"
#include "platform/accessibility/accessible_factory.h"
#include "platform/accessibility/gtk_bridge.h"
#include "platform/desktop/display_connection.h"
#include "platform/random/clock_seeded_generator.h"
#include "ui/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    platform::keepGtkBridgeOut();
    platform::sendPaintsOverTheConnection();
    QApplication app(argc, argv);
    platform::installAccessibleInterfaces();
    QApplication::setApplicationVersion(QString::fromLatin1(displayVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    platform::ClockSeededGenerator generator;
    ui::Form1 window(generator);
    window.show();
    return platform::endAfterEventLoop(app.exec());
}

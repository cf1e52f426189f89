/*
 * Starts the program. The two calls that must come before the application object run first, then
 * the accessible factory is installed, then the window is made, and the event loop's result passes
 * through endAfterEventLoop to become the exit status.
 */
#include "accessibility/accessible_factory.h"
#include "accessibility/gtk_bridge.h"
#include "desktop/display_connection.h"
#include "form1.h"
#include "program_info.h"
#include "random/clock_seeded_generator.h"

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

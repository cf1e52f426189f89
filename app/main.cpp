/*
 * Shows one window and runs the event loop until it ends, with the platform calls placed around
 * the making of the application object, some before it and others after.
 */
#include "app/program_info.h"
#include "platform/accessibility/accessible_factory.h"
#include "platform/accessibility/gtk_bridge.h"
#include "platform/desktop/display_connection.h"
#include "platform/desktop/display_opening.h"
#include "platform/random/clock_seeded_generator.h"
#include "ui/form1.h"

#include <QApplication>

int main(int, char *[])
{
    platform::keepGtkBridgeOut();
    platform::sendPaintsOverTheConnection();
    platform::holdStartupMessages();
    // The program takes no command line: the toolkit's own options
    // (-platform, -stylesheet, -qwindowgeometry, ...) are not handed on.
    static char name[] = "nupo";
    static char *arguments[] = {name, nullptr};
    // The application refers to the count and the array for as long as it lives, so both are
    // static.
    static int argumentCount = 1;
    QApplication app(argumentCount, arguments);
    platform::releaseStartupMessages();
    platform::installAccessibleInterfaces();
    QApplication::setApplicationVersion(QString::fromLatin1(displayVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    // Declared before the window, so it is destroyed after it.
    platform::ClockSeededGenerator generator;
    ui::Form1 window(generator);
    window.show();
    return platform::endAfterEventLoop(app.exec());
}

/*
 * Sets how the toolkit will paint under X, through its environment, and how the program ends once
 * the event loop is done.
 */
#include "platform/desktop/display_connection.h"

#include <QByteArray>
#include <QGuiApplication>

#include <cstdlib>

namespace platform {

void sendPaintsOverTheConnection()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
}

int endAfterEventLoop(int status)
{
    // _Exit runs no destructors or exit handlers, so the display's teardown is not entered.
    if (onWayland())
        std::_Exit(status);
    return status;
}

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace platform

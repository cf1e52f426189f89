#include "accessibility/accessible_factory.h"
#include "accessibility/gtk_bridge.h"
#include "form1.h"
#include "program_info.h"
#include "random/clock_seeded_generator.h"

#include <QApplication>

#include <cstdlib>

int main(int argc, char *argv[])
{
    platform::keepGtkBridgeOut();
    // Under X each blink of the caret flushes a few hundred bytes; through
    // shared memory the toolkit then waits on a round trip to the server
    // before it paints there again, which costs more than sending the bytes.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication app(argc, argv);
    platform::installAccessibleInterfaces();
    QApplication::setApplicationVersion(QString::fromLatin1(displayVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    platform::ClockSeededGenerator generator;
    ui::Form1 window(generator);
    window.show();
    const int status = app.exec();
    // Qt's Wayland client can hang in its teardown at exit: the display's
    // destructor waits for its event thread, which waits in a read for another
    // reader that never reads. The window is closed and the program holds
    // nothing the system does not take back, so on Wayland it ends here.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        std::_Exit(status);
    return status;
}

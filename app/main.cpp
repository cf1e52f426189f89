#include "accessibility/accessible_factory.h"
#include "accessibility/gtk_bridge.h"
#include "form1.h"
#include "program_info.h"
#include "random/clock_seeded_generator.h"

#include <QApplication>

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
    return app.exec();
}

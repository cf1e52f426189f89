/*
 * Works through the process environment, which GTK reads as it starts.
 */
#include "platform/accessibility/gtk_bridge.h"

#include <QByteArray>

namespace platform {

void keepGtkBridgeOut()
{
    qputenv("NO_AT_BRIDGE", "1");
}

} // namespace platform

/*
 * Stands in for the toolkit's message handler while the application object is made, storing
 * messages until they can be replayed in order. A fatal message ends the program instead, with a
 * line built from the same environment variables the toolkit chooses its platform by. Holding must
 * come before releasing, as passOn is null until the first handler is replaced.
 */
#include "platform/desktop/display_opening.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

namespace {

// The context's strings are the toolkit's literals, which outlive the hold.
struct HeldMessage {
    QtMsgType type;
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

QList<HeldMessage> held;
QtMessageHandler passOn = nullptr;

QString variable(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// The display each platform the toolkit was asked for would have opened.
QString displayOf(const QString &platform)
{
    if (platform == QLatin1String("xcb")) {
        const QString display = variable("DISPLAY");
        return display.isEmpty() ? QStringLiteral("an X display (DISPLAY is not set)")
                                 : QStringLiteral("the X display \"%1\"").arg(display);
    }
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QString display = variable("WAYLAND_DISPLAY");
        return QStringLiteral("the Wayland display \"%1\"")
            .arg(display.isEmpty() ? QStringLiteral("wayland-0") : display);
    }
    return QStringLiteral("a display of the platform \"%1\"").arg(platform);
}

QString unopenedDisplays()
{
    QString asked = variable("QT_QPA_PLATFORM");
    if (asked.isEmpty())
        asked = variable("XDG_SESSION_TYPE") == QLatin1String("wayland") ? QStringLiteral("wayland;xcb")
                                                                         : QStringLiteral("xcb");
    QStringList displays;
    // "wayland;xcb" with WAYLAND_DISPLAY unset and DISPLAY ":0" gives: the Wayland display
    // "wayland-0" nor the X display ":0". Options after a colon are cut off, and platforms that
    // share a display, such as wayland and wayland-egl, name it once.
    for (const QString &platform : asked.split(u';', Qt::SkipEmptyParts)) {
        const QString display = displayOf(platform.section(u':', 0, 0));
        if (!displays.contains(display))
            displays.append(display);
    }
    return displays.join(QLatin1String(" nor "));
}

void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // The toolkit aborts as soon as the handler returns from a fatal message, so the program has
    // to end in here. What was held is dropped.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "nupo: could not open %s\n", qPrintable(unopenedDisplays()));
        std::_Exit(noDisplayStatus);
    }
    held.append({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

void holdStartupMessages()
{
    passOn = qInstallMessageHandler(hold);
}

void releaseStartupMessages()
{
    // The former handler goes back first, so that a message raised during the replay reaches it
    // directly and is not added to the held ones.
    qInstallMessageHandler(passOn);
    for (const HeldMessage &message : std::exchange(held, {}))
        passOn(message.type, QMessageLogContext(message.file, message.line, message.function, message.category),
               message.text);
}

} // namespace platform

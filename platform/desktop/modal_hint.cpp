#include "platform/desktop/modal_hint.h"

#include "platform/desktop/display_connection.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// gtk-shell as the compositor declares it, up to the requests used here:
// mutter checks none of it, but the client's library reads every event
// against these tables and drops the connection on one it does not know.
extern const wl_interface gtkSurfaceInterface;

const wl_interface *noTypes[6] = {};
const wl_interface *getGtkSurfaceTypes[] = {&gtkSurfaceInterface, &wl_surface_interface};

const wl_message shellRequests[] = {{"get_gtk_surface", "no", getGtkSurfaceTypes}};
const wl_message shellEvents[] = {{"capabilities", "u", noTypes}};
const wl_interface gtkShellInterface = {"gtk_shell1", 4, 1, shellRequests, 1, shellEvents};

const wl_message surfaceRequests[] = {
    {"set_dbus_properties", "?s?s?s?s?s?s", noTypes},
    {"set_modal", "", noTypes},
    {"unset_modal", "", noTypes},
    {"present", "u", noTypes},
    {"request_focus", "3?s", noTypes},
    {"release", "4", noTypes},
};
const wl_message surfaceEvents[] = {
    {"configure", "a", noTypes},
    {"configure_edges", "2a", noTypes},
};
const wl_interface gtkSurfaceInterface = {"gtk_surface1", 4, 6, surfaceRequests, 2, surfaceEvents};

constexpr uint32_t getGtkSurface = 0;
constexpr uint32_t setModal = 1;
constexpr uint32_t releaseSurface = 5;
// The first version that lets a client give its surface's hint up, so that
// a dialog shown again on the same surface may ask for it afresh.
constexpr uint32_t releaseVersion = 4;

// The compositor's gtk_shell1, bound once on a queue of the program's own so
// that Qt's dispatch never sees its events; null where there is none.
class GtkShell final {
public:
    static GtkShell &of(wl_display *display)
    {
        static GtkShell shell(display);
        return shell;
    }

    wl_proxy *surfaceFor(wl_surface *surface)
    {
        if (!shell)
            return nullptr;
        // Its configure events come on this queue: taken as they come.
        wl_display_dispatch_queue_pending(display, queue);
        auto *made = wl_proxy_marshal_flags(shell, getGtkSurface, &gtkSurfaceInterface, wl_proxy_get_version(shell), 0,
                                            nullptr, surface);
        wl_proxy_marshal_flags(made, setModal, nullptr, wl_proxy_get_version(made), 0);
        wl_display_flush(display);
        return made;
    }

    void release(wl_proxy *surface)
    {
        wl_proxy_marshal_flags(surface, releaseSurface, nullptr, wl_proxy_get_version(surface),
                               WL_MARSHAL_FLAG_DESTROY);
        wl_display_flush(display);
    }

private:
    explicit GtkShell(wl_display *display)
        : display(display)
        , queue(wl_display_create_queue(display))
    {
        auto *wrapped = static_cast<wl_display *>(wl_proxy_create_wrapper(display));
        wl_proxy_set_queue(reinterpret_cast<wl_proxy *>(wrapped), queue);
        wl_registry *registry = wl_display_get_registry(wrapped);
        wl_proxy_wrapper_destroy(wrapped);
        static const wl_registry_listener listener = {
            [](void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t version) {
                auto &self = *static_cast<GtkShell *>(data);
                if (std::strcmp(interface, gtkShellInterface.name) == 0 && version >= releaseVersion)
                    self.shell = static_cast<wl_proxy *>(wl_registry_bind(
                        registry, name, &gtkShellInterface,
                        std::min<uint32_t>(version, static_cast<uint32_t>(gtkShellInterface.version))));
            },
            [](void *, wl_registry *, uint32_t) {},
        };
        wl_registry_add_listener(registry, &listener, this);
        wl_display_roundtrip_queue(display, queue);
        wl_registry_destroy(registry);
    }

    wl_display *display;
    wl_event_queue *queue;
    wl_proxy *shell = nullptr;
};

} // namespace

ModalHint::ModalHint(QWidget &dialog)
    : QObject(&dialog)
    , dialog(dialog)
{
    if (onWayland())
        dialog.installEventFilter(this);
}

ModalHint::~ModalHint()
{
    release();
}

bool ModalHint::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *window = dialog.windowHandle();
    if (watched == &dialog && event->type() == QEvent::Show) {
        // The native window exists by now; its shell surface once it shows.
        window->installEventFilter(this);
    } else if (watched == window && event->type() == QEvent::Expose && !gtkSurface && window->isExposed()) {
        // Exposed, the compositor has the dialog's window, which the hint
        // needs; before its first frame, so that it is placed as modal.
        QPlatformNativeInterface *native = QGuiApplication::platformNativeInterface();
        display = static_cast<wl_display *>(native->nativeResourceForWindow("display", window));
        auto *surface = static_cast<wl_surface *>(native->nativeResourceForWindow("surface", window));
        if (display && surface)
            gtkSurface = GtkShell::of(display).surfaceFor(surface);
    } else if (watched == window && event->type() == QEvent::Hide) {
        release();
    }
    return false;
}

void ModalHint::release()
{
    if (!gtkSurface)
        return;
    GtkShell::of(display).release(gtkSurface);
    gtkSurface = nullptr;
}

} // namespace platform

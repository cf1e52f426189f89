#pragma once

#include <QObject>

class QWidget;
struct wl_display;
struct wl_proxy;

namespace platform {

// Tells a Wayland compositor that speaks gtk-shell (GNOME's mutter) that the
// dialog is modal, which Qt 6.4 has no protocol for: mutter then keeps the
// keyboard on the dialog when its parent is clicked, and centres it there.
// Each time the dialog shows; nothing where the compositor has no gtk-shell.
class ModalHint final : public QObject {
public:
    explicit ModalHint(QWidget &dialog);
    ~ModalHint() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void release();

    QWidget &dialog;
    wl_display *display = nullptr;
    wl_proxy *gtkSurface = nullptr;
};

} // namespace platform

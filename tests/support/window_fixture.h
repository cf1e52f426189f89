#pragma once

#include "ui/form1.h"

#include <QBackingStore>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

// The window's control of that name; no test can go on without it.
template <class T = QWidget>
T *findControl(const QObject &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

// The window's surface, in device pixels, which the offscreen screen hands
// out: its grab of a scaled window stops at the window's size in device
// pixels, so the surface is read where the screen reads it.
inline QImage surfaceOf(const QWidget &window)
{
    QPaintDevice *surface = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
    if (!surface || surface->devType() != QInternal::Image)
        qFatal("the window has no surface of its own to read");
    QImage shown = static_cast<const QImage *>(surface)->convertToFormat(QImage::Format_RGB32);
    shown.setDevicePixelRatio(1);
    return shown;
}

// What a test class that holds one window at a time inherits: the window,
// which a test resets before what the window was given goes, and its
// controls by name.
class WindowFixture {
protected:
    template <class T = QWidget>
    T *control(const QString &name) const
    {
        return findControl<T>(*form, name);
    }

    std::unique_ptr<ui::Form1> form;
};

// A panel of a shown window as it paints itself, and where its children lie
// over its background, in its own coordinates.
struct PanelGrab {
    QWidget *panel;
    QImage image;
    QList<QRect> children;
};

inline PanelGrab grabPanel(const QObject &window, const QString &name)
{
    PanelGrab grab{findControl(window, name), {}, {}};
    grab.image = grab.panel->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (const QWidget *child : grab.panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        grab.children << child->geometry();
    return grab;
}

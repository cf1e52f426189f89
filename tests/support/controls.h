#pragma once

#include <QObject>
#include <QString>
#include <QWidget>

// The window's control of that name; no test can go on without it.
template <class T = QWidget>
T *findControl(const QObject &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

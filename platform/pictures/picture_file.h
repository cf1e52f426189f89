#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace platform {

// A built-in picture file's pixels: held at one byte a pixel where the file
// has a palette of opaque colours (a panel copies those onto the window's
// surface itself, and they take a quarter of the memory), else as the
// surface takes them. Null where the file cannot be read.
QImage readPicture(const QString &resource);

// The file's size in pixels, from its headers alone.
QSize pictureSize(const QString &resource);

// The picture in the four bytes a pixel the window's surface takes.
void convertToSurface(QImage &image);

} // namespace platform

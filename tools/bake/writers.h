#pragma once

#include "tools/bake/baked_image.h"

#include <QByteArray>

namespace bake {

// Uncompressed Windows BMP, 4 bits a pixel, 16 palette entries.
QByteArray bmpBytes(const BakedImage &image);

// PNG as the toolkit writes it, compressed as far as it goes; a palette
// picture at 8 bits a pixel, the toolkit's only depth for one.
QByteArray pngBytes(const QImage &image);

// ICO with one image, 4 bits a pixel, 16 palette entries, then the 1-bit mask.
QByteArray icoBytes(const BakedImage &image);

} // namespace bake

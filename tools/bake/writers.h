#pragma once

#include "baked_image.h"

#include <QByteArray>

namespace bake {

// Uncompressed Windows BMP, 4 bits a pixel, 16 palette entries.
QByteArray bmpBytes(const BakedImage &image);

// PNG, 4 bits a pixel, 16 palette entries, rows unfiltered, no other chunks.
QByteArray pngBytes(const BakedImage &image);

// ICO with one image, 4 bits a pixel, 16 palette entries, then the 1-bit mask.
QByteArray icoBytes(const BakedImage &image);

} // namespace bake

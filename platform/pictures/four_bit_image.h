#pragma once

#include <QByteArrayView>
#include <QImage>

namespace platform {

// Decodes the two kinds of file the pictures' 1x bakes are: an uncompressed
// bottom-up BMP of 4 bits a pixel, held as Indexed8 with its palette, and an
// ICO of one such image with its 1-bit mask, held as ARGB32_Premultiplied.
// The pixels are those of the toolkit's own reader, without the
// image plugins it looks through first. Anything else, or a file whose sizes,
// palette or data do not hold together, gives a null image: every read is
// checked against the end of the data.
QImage decodeFourBitImage(QByteArrayView data);

// The size a decode would give, from the headers alone, whose every field is
// checked as the decode checks it; an invalid size where the headers do not
// hold together. The pixels are not read.
QSize fourBitImageSize(QByteArrayView data);

} // namespace platform

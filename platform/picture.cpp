/*
 * Loads a picture's pixmap and numbers pictures from 1 in construction order.
 */
#include "picture.h"

namespace platform {

namespace {

std::uint32_t nextHandle()
{
    static std::uint32_t last = 0;
    return ++last;
}

} // namespace

Picture::Picture(const QString &resource)
    : image(resource)
    , id(nextHandle())
{
}

} // namespace platform

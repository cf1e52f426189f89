#pragma once

#include <QPixmap>
#include <QString>

#include <cstdint>

namespace platform {

// A picture object with an identity: each one has its own non-zero handle,
// so a holder can tell which object it shows without comparing pixels.
class Picture final {
public:
    explicit Picture(const QString &resource);
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    const QPixmap &pixmap() const { return image; }
    std::uint32_t handle() const { return id; }

private:
    QPixmap image;
    std::uint32_t id;
};

} // namespace platform

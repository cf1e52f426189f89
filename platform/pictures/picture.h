#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace platform {

// A picture object with an identity: each one has its own non-zero handle,
// so a holder can tell which object it shows without comparing pixels.
//
// Beside its 1x file (NAME.bmp) a picture may have files made for larger
// desktop scales (NAME@2x.png, NAME@1.25x.png). It reads none until a paint
// asks for one, and then keeps that scale's pixels alone.
class Picture final {
public:
    explicit Picture(const QString &resource);
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;

    // The picture for a device pixel ratio, with that ratio: the file made for
    // it, or else the nearest larger one (the largest, above them all) scaled
    // smoothly to it.
    const QImage &image(qreal devicePixelRatio) const;
    std::uint32_t handle() const { return id; }
    // An icon of every file the picture has, each read when a size is asked for.
    QIcon icon() const;

private:
    struct ScaledFile {
        qreal scale;
        QString resource;
    };
    const ScaledFile &bakeFor(qreal devicePixelRatio) const;

    std::vector<ScaledFile> bakes; // by scale, 1x first
    mutable QImage shown;
    mutable qreal shownRatio = 0;
    std::uint32_t id;
};

} // namespace platform

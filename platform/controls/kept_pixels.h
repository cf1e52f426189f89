#pragma once

#include <QImage>

#include <array>
#include <optional>

class QRegion;

namespace platform {

// A text box's own pixels on the window's surface as last wholly painted,
// then the same with the caret in its other phase, once that is painted.
class KeptPixels final {
public:
    // Whether a place at that origin on a surface of that ratio lies on whole
    // device pixels, the only places that can be kept.
    static bool onWholePixels(const QRect &place, QPoint origin, qreal ratio);

    void forget();
    // The caret has turned to its other phase.
    void blink();
    // The caret is now drawn or not, as after a change of focus; without
    // knowing that or what the kept pixels show, they are forgotten.
    void showCaret(std::optional<bool> drawn);
    bool isEmpty() const;
    // The pixels of the caret's present phase; null while they are not kept.
    const QImage &shown() const;
    // Forgets pixels kept at another ratio or size than the surface and box now have.
    void fit(const QImage &surface, QSize size);
    // Keeps what was just painted at that offset on the surface: the whole
    // box while nothing is kept, else the caret's place in its other phase.
    // Whether the paint drew the caret, where that is known.
    void keep(const QImage &surface, QPoint offset, const QRegion &painted, const QRect &box, const QRect &caret,
              std::optional<bool> caretDrawn);

private:
    std::array<QImage, 2> kept;
    // Whether the caret is in its other phase than in kept[0].
    bool blinked = false;
    // Whether kept[0] shows the caret, where that was known.
    std::optional<bool> caretInFirst;
};

} // namespace platform

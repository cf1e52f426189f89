#include "platform/pictures/baked_icon_engine.h"

#include "platform/pictures/picture_file.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyleOption>

namespace platform {

BakedIconEngine::BakedIconEngine(std::vector<IconFile> bakes)
    : bakes(std::move(bakes))
{
}

const BakedIconEngine::IconFile *BakedIconEngine::bestFor(const QSize &size) const
{
    const auto area = [](const QSize &s) { return qint64(s.width()) * s.height(); };
    const qint64 asked = area(size);
    const IconFile *best = nullptr;
    for (const IconFile &bake : bakes) {
        if (!best) {
            best = &bake;
            continue;
        }
        const qint64 mine = area(bake.pixels), theirs = area(best->pixels);
        // Of two at least as large as asked, the smaller; else the larger.
        if (mine >= asked && theirs >= asked ? mine < theirs : mine > theirs)
            best = &bake;
    }
    return best;
}

// The bake's size, reduced to fit where it is larger than asked.
QSize BakedIconEngine::fitted(const IconFile &bake, const QSize &size)
{
    QSize actual = bake.pixels;
    if (actual.width() > size.width() || actual.height() > size.height())
        actual.scale(size, Qt::KeepAspectRatio);
    return actual;
}

QSize BakedIconEngine::actualSize(const QSize &size, QIcon::Mode, QIcon::State)
{
    const IconFile *best = bestFor(size);
    return best ? fitted(*best, size) : QSize();
}

QPixmap BakedIconEngine::pixmap(const QSize &size, QIcon::Mode mode, QIcon::State)
{
    const IconFile *best = bestFor(size);
    if (!best)
        return {};
    QImage image = readPicture(best->resource);
    // Held at its size in pixels: the reader gives an @2x file a ratio of 2.
    image.setDevicePixelRatio(1);
    if (const QSize actual = fitted(*best, size); image.size() != actual)
        image = image.scaled(actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPixmap shown = QPixmap::fromImage(std::move(image));
    // A disabled or selected icon is the style's, as the toolkit's icons make it.
    if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        shown = QApplication::style()->generatedIconPixmap(mode, shown, &option);
    }
    return shown;
}

namespace {

// Whether the toolkit gives an engine's scaledPixmap the size in device pixels
// (Qt 6.4) or in the icon's own (Qt 6.8): asked of the toolkit, once.
bool scaledSizeIsInDevicePixels()
{
    static const bool inDevicePixels = [] {
        QSize asked;
        class Probe final : public QIconEngine {
        public:
            explicit Probe(QSize &asked)
                : asked(asked)
            {
            }
            void paint(QPainter *, const QRect &, QIcon::Mode, QIcon::State) override {}
            QPixmap scaledPixmap(const QSize &size, QIcon::Mode, QIcon::State, qreal) override
            {
                asked = size;
                return {};
            }
            QIconEngine *clone() const override { return new Probe(asked); }

        private:
            QSize &asked;
        };
        QIcon(new Probe(asked)).pixmap(QSize(1, 1), 2.0);
        return asked == QSize(2, 2);
    }();
    return inDevicePixels;
}

} // namespace

// Asked for a size at a scale, the icon gives the file of that size before the
// scale: the window system takes the icon's every size so at the screen's
// scale (X11 made its list of 64, 80 and five times 96 at 2), and finds the
// one it needs among them itself. A paint takes the scale's pixels in paint().
QPixmap BakedIconEngine::scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    const bool divide = scale > 0 && scaledSizeIsInDevicePixels();
    return pixmap(divide ? (QSizeF(size) / scale).toSize() : size, mode, state);
}

void BakedIconEngine::paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : qApp->devicePixelRatio();
    QPixmap shown = pixmap(rect.size() * ratio, mode, state);
    painter->drawPixmap(rect, shown);
}

// The toolkit's icon lists the sizes it holds for the normal mode alone.
QList<QSize> BakedIconEngine::availableSizes(QIcon::Mode mode, QIcon::State state)
{
    QList<QSize> sizes;
    if (mode == QIcon::Normal && state == QIcon::Off)
        for (const IconFile &bake : bakes)
            sizes.push_back(bake.pixels);
    return sizes;
}

bool BakedIconEngine::isNull()
{
    return bakes.empty();
}

QIconEngine *BakedIconEngine::clone() const
{
    return new BakedIconEngine(*this);
}

} // namespace platform

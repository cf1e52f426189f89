#pragma once

#include <QIconEngine>
#include <QSize>
#include <QString>

#include <vector>

namespace platform {

// An icon of a picture's bakes that keeps no pixels: each is read when a size
// is asked for and let go after. The window system is handed the icon once,
// when a window is made, and keeps its own copy. It chooses among the bakes
// as the toolkit's icon of the same pixmaps does: the smallest at least as
// large as asked, else the largest, reduced smoothly to fit.
class BakedIconEngine final : public QIconEngine {
public:
    struct IconFile {
        QSize pixels;
        QString resource;
    };

    explicit BakedIconEngine(std::vector<IconFile> bakes);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    bool isNull() override;
    QIconEngine *clone() const override;

private:
    const IconFile *bestFor(const QSize &size) const;
    static QSize fitted(const IconFile &bake, const QSize &size);

    std::vector<IconFile> bakes;
};

} // namespace platform

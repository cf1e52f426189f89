#pragma once

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRect>
#include <QString>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

// Peak signal-to-noise ratio over the pixels of a and b that lie in area and
// outside every skipped rectangle, in dB; how many were compared goes to compared.
inline double psnr(const QImage &a, const QImage &b, const QRect &area, const QList<QRect> &skipped, int &compared)
{
    double squares = 0;
    compared = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            if (std::ranges::any_of(skipped, [&](const QRect &r) { return r.contains(x, y); }))
                continue;
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int dr = qRed(p) - qRed(q), dg = qGreen(p) - qGreen(q), db = qBlue(p) - qBlue(q);
            squares += dr * dr + dg * dg + db * db;
            ++compared;
        }
    if (squares == 0)
        return INFINITY;
    return 10 * std::log10(255.0 * 255.0 * 3 * compared / squares);
}

// The source as the bake draws it before it takes the palette: on white,
// antialiased, one unit `scale` pixels, nothing outside its own rectangle.
inline QImage drawnAt(const QString &source, qreal scale)
{
    QSvgRenderer renderer(source);
    const QSizeF size = QSizeF(renderer.defaultSize()) * scale;
    QImage image(QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setClipRect(QRectF(QPointF(0, 0), size));
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

// The window at a desktop scale that is no whole number (QT_SCALE_FACTOR),
// between the bakes or on one, read back from the screen: the backgrounds as
// their sources drawn at the scale, the mascot resized smoothly, and the
// choice boxes' line as wide as a line of one unit rounds to.

#include "tests/assets/drawn_sources.h"
#include "tests/assets/expected_pictures.h"
#include "tests/support/sequence_source.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QFile>
#include <QPainter>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// The scale of the bake of `file` the window draws at `scale` from: the
// smallest at or above it, the largest above them all.
double bakeFor(const QString &file, qreal scale)
{
    double chosen = pictureScales[std::size(pictureScales) - 1];
    for (const double bake : pictureScales)
        if (bake >= scale - 1e-9 && bake < chosen
            && QFile::exists(resource(atScale(file, bake, file.endsWith(u".ico") ? "ico" : "png"))))
            chosen = bake;
    return chosen;
}

// Over the pixels a and b both have, at least half of them compared.
double psnr(const QImage &a, const QImage &b, const QList<QRect> &skipped)
{
    const QRect area = a.rect() & b.rect();
    int compared = 0;
    const double db = psnr(a, b, area, skipped, compared);
    if (compared < area.width() * area.height() / 2)
        qFatal("fewer than half the pixels compared");
    return db;
}

QRect onDevice(const QWidget &control, const QWidget &window, qreal scale)
{
    const QRectF place(QPointF(control.mapTo(&window, QPoint(0, 0))) * scale, QSizeF(control.size()) * scale);
    return place.toAlignedRect();
}

} // namespace

class FractionalScaleTest final : public QObject, private WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void backgroundIsItsSourceSmoothly_data();
    void backgroundIsItsSourceSmoothly();
    void mascotIsResizedSmoothly();
    void choiceBoxLineIsAsWideAsTheScaleRounds();

private:
    bool paintedAtTheScale(QString &saw) const;

    qreal scale = 1;
    SequenceSource source;
};

void FractionalScaleTest::initTestCase()
{
    bool ok = false;
    scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    QVERIFY2(ok && scale != std::floor(scale), "QT_SCALE_FACTOR gives a scale between whole numbers");
}

void FractionalScaleTest::init()
{
    form = std::make_unique<ui::Form1>(source);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QString saw;
    QVERIFY2(QTest::qWaitFor([&] { return paintedAtTheScale(saw); }, 5000), qPrintable(saw));
}

void FractionalScaleTest::cleanup()
{
    form.reset();
}

bool FractionalScaleTest::paintedAtTheScale(QString &saw) const
{
    const QSize expected = (QSizeF(form->size()) * scale).toSize();
    const QImage shown = surfaceOf(*form);
    saw = QStringLiteral("the screen holds %1 x %2 device pixels of the window, not %3 x %4 at %5")
              .arg(shown.width())
              .arg(shown.height())
              .arg(expected.width())
              .arg(expected.height())
              .arg(scale);
    return std::abs(shown.width() - expected.width()) <= 1 && std::abs(shown.height() - expected.height()) <= 1;
}

void FractionalScaleTest::backgroundIsItsSourceSmoothly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("source");
    // The input panel shows on its own; the result panel is hidden.
    QTest::newRow("Main") << QStringLiteral("main.bmp") << QStringLiteral("main.svg");
}

// Between the bakes the input panel is the bake above the scale made
// smaller: resized smoothly it comes 2.6 to 4.7 dB nearer its source than
// the same bake resized pixel by pixel, whose edges stair-step. On a bake it
// is that bake, 33 dB or more from its source.
void FractionalScaleTest::backgroundIsItsSourceSmoothly()
{
    QFETCH(QString, file);
    QFETCH(QString, source);
    const QImage shown = surfaceOf(*form);
    const QImage expected = drawnAt(QStringLiteral(ASSETS_DIR "/") + source, scale);
    QList<QRect> controls;
    for (const QWidget *child : control("Main")->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        controls << onDevice(*child, *form, scale).adjusted(-2, -2, 2, 2);
    const double db = psnr(shown, expected, controls);
    const double bake = bakeFor(file, scale);
    if (qFuzzyCompare(bake, scale)) {
        QVERIFY2(db >= 33,
                 qPrintable(QStringLiteral("the input panel on the screen is %1 dB from its source at its "
                                           "bake's scale %2")
                                .arg(db, 0, 'f', 1)
                                .arg(scale)));
        return;
    }
    QImage baked(resource(atScale(file, bake, "png")));
    QVERIFY2(!baked.isNull(), qPrintable(atScale(file, bake, "png")));
    const QSize size = timesScale(QImage(resource(file)).size(), scale);
    const QImage stairs =
        baked.convertToFormat(QImage::Format_RGB32).scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const double stepped = psnr(stairs, expected, controls);
    QVERIFY2(db >= stepped + 1.5,
             qPrintable(QStringLiteral("the input panel on the screen is %1 dB from its source at %2, its %3x bake "
                                       "resized pixel by pixel %4 dB: resized pixel by pixel, not smoothly")
                            .arg(db, 0, 'f', 1)
                            .arg(scale)
                            .arg(bake)
                            .arg(stepped, 0, 'f', 1)));
}

// Between the bakes the frame is its nearest larger drawing made smaller:
// smoothly, its outline takes tones between its colours and the white
// square; pixel by pixel it keeps its few colours and stair-steps.
void FractionalScaleTest::mascotIsResizedSmoothly()
{
    QMetaObject::invokeMethod(control<QTimer>("Timer1"), "timeout");
    const QWidget *mascot = control("imgJudge");
    const QRect square = onDevice(*mascot, *form, scale).adjusted(1, 1, -1, -1);
    QSet<QRgb> colours;
    QImage shown;
    const auto tonesShown = [&] {
        shown = surfaceOf(*form).copy(square);
        colours.clear();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                colours.insert(shown.pixel(x, y));
        return colours.size();
    };
    // Frame 1 uses 12 colours and the square's white shows through it; a
    // bake at the scale is shown as it is.
    if (qFuzzyCompare(bakeFor(QStringLiteral("nupo1.ico"), scale), scale)) {
        QVERIFY2(QTest::qWaitFor(
                     [&] {
                         const qsizetype tones = tonesShown();
                         return tones > 3 && tones <= 13;
                     },
                     5000),
                 qPrintable(QStringLiteral("the mascot at its bake's scale %1 shows %2 colours on the screen")
                                .arg(scale)
                                .arg(colours.size())));
        return;
    }
    QVERIFY2(QTest::qWaitFor([&] { return tonesShown() > 13; }, 5000),
             qPrintable(QStringLiteral("the mascot at %1 shows %2 colours on the screen, no more than its own and the "
                                       "white around it: resized pixel by pixel, not smoothly")
                            .arg(scale)
                            .arg(colours.size())));
}

// The choice boxes' line is drawn in whole device pixels, as many as a line
// of one unit of the pictures around it rounds to: at 1.5, 1.75 and 2.5
// thinner than that beside the painted lines, as a scale cut down to a
// whole number would draw it.
void FractionalScaleTest::choiceBoxLineIsAsWideAsTheScaleRounds()
{
    const int expected = std::max(1, int(std::lround(scale)));
    const QImage screen = surfaceOf(*form);
    const QRgb line = form->palette().color(QPalette::WindowText).rgb();
    const QRgb white = qRgb(255, 255, 255);
    // From inside the empty box outward: the white, then the line.
    const auto run = [&](QPoint at, QPoint step) {
        while (screen.rect().contains(at) && screen.pixel(at) == white)
            at += step;
        int length = 0;
        while (screen.rect().contains(at) && screen.pixel(at) == line) {
            ++length;
            at += step;
        }
        return length;
    };
    for (int i = 1; i <= 7; ++i) {
        const QString name = QStringLiteral("txt%1").arg(i);
        const QPoint centre = onDevice(*control(name), *form, scale).center();
        const struct {
            const char *side;
            QPoint step;
        } sides[] = {{"left", {-1, 0}}, {"right", {1, 0}}, {"top", {0, -1}}, {"bottom", {0, 1}}};
        for (const auto &side : sides) {
            const int width = run(centre, side.step);
            QVERIFY2(width == expected,
                     qPrintable(QStringLiteral("%1's %2 line is %3 device pixels wide on the screen at %4, a line of "
                                               "one unit there %5")
                                    .arg(name, QLatin1String(side.side))
                                    .arg(width)
                                    .arg(scale)
                                    .arg(expected)));
        }
    }
}

QTEST_MAIN(FractionalScaleTest)
#include "fractional_scale_test.moc"

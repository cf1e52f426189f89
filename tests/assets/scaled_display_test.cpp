// The window on a real X display at the scale the session sets: by
// QT_SCALE_FACTOR, QT_SCREEN_SCALE_FACTORS, or Xft.dpi under one of Qt's
// rounding policies or with Qt's scaling off (scaled_display.sh sets them and
// names the device pixel ratio that must come of it in NUPO_RATIO). What the
// display shows is read back: where a control or a panel's edge falls inside
// a device pixel, the text against the pictures, the typed line in its box.

#include "platform/controls/picture_panel.h"
#include "platform/pictures/picture.h"
#include "tests/support/sequence_source.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

// A rectangle's device pixels: every one it touches, and those it covers whole.
QRect touchedPixels(const QRectF &device)
{
    return device.toAlignedRect();
}

QRect wholePixels(const QRectF &device)
{
    return QRect(QPoint(int(std::ceil(device.left())), int(std::ceil(device.top()))),
                 QPoint(int(std::floor(device.right())) - 1, int(std::floor(device.bottom())) - 1));
}

QString colour(QRgb pixel)
{
    return QColor(pixel).name();
}

// The bounds of a region's ink, the pixels that differ from what lies beneath.
QRect inkBounds(const QImage &image, const QRect &region, const std::function<QRgb(int, int)> &beneath)
{
    QRect bounds;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            if (image.pixel(x, y) != beneath(x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QRgb white(int, int)
{
    return qRgb(255, 255, 255);
}

// A text's ink in device pixels at that ratio, drawn in a box of that width
// in the window's units, wrapped and centred as a caption is.
QSize inkAt(const QString &text, const QFont &font, qreal ratio, int width)
{
    QImage image((QSizeF(width, 400) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, 0, width, 400), text, option);
    painter.end();
    return inkBounds(image, image.rect(), white).size();
}

// The desktop's font as the layout means it: its points at 96 dpi, in the
// window's units.
QFont atLayoutPixels(QFont font, qreal points)
{
    font.setPixelSize(qRound(points * 96 / 72));
    return font;
}

const QString typedLine = QStringLiteral("Ágjお題");
// Without the accent of a capital, which may rise to the row under the border.
const QString clearLine = QStringLiteral("gj|お題");

// Empty where the ink on the display is the size the text has at the
// layout's size, within a row or so and a twentieth of its width; else what
// differs.
QString inkSizeDiffers(const QString &what, QSize ink, QSize expected, qreal ratio)
{
    if (qAbs(ink.height() - expected.height()) <= 1 + ratio && qAbs(ink.width() - expected.width()) <= expected.width() / 20)
        return {};
    return QStringLiteral("at %1 %2's ink is %3 x %4 px on the display, %5 x %6 at the layout's size")
        .arg(ratio)
        .arg(what)
        .arg(ink.width())
        .arg(ink.height())
        .arg(expected.width())
        .arg(expected.height());
}

} // namespace

class ScaledDisplayTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void controlsLeaveThePaintedLinesWhole();
    void typedLineClearsTheBorder();
    void topicKeepsItsSizeAgainstThePictures();
    void windowIconHoldsEachSizeOnce();
    void resultPanelCoversWhatItCovers();
    void verdictAndCaptionKeepTheirSizeAgainstThePictures();
    void verdictIsAsBoldAsAtOne();
    void returnShowsTheInputPanelBesideTheResultPanel();

private:
    template <class T = QWidget>
    T *control(const char *name) const
    {
        return findControl<T>(*form, name);
    }
    // A control's rectangle on the window's surface, in device pixels.
    QRectF onSurface(const QWidget *widget) const
    {
        return QRectF(QPointF(widget->mapTo(form.get(), QPoint(0, 0))) * ratio, QSizeF(widget->size()) * ratio);
    }
    // What a panel shows at a device pixel of the window: its picture, or
    // its background colour where the picture ends.
    QRgb panelPixel(const char *name, int x, int y) const;
    // The window as the display shows it, once it shows the screen asked for.
    QImage shown(bool result);
    // Waits for the pixels at a panel's fractional edges to show the picture
    // of the panel that must show there; what they showed, if they never did.
    QString edgesShowing(const char *edgesOf, const char *showing);

    qreal ratio = 1;
    SequenceSource source;
    std::unique_ptr<ui::Form1> form;
};

QRgb ScaledDisplayTest::panelPixel(const char *name, int x, int y) const
{
    const auto *panel = control<platform::PicturePanel>(name);
    const QImage &picture = panel->picture().image(ratio);
    const QPoint at = QPoint(x, y) - onSurface(panel).topLeft().toPoint();
    return picture.rect().contains(at) ? picture.pixel(at) : panel->palette().color(QPalette::Base).rgb();
}

void ScaledDisplayTest::initTestCase()
{
    bool given = false;
    const qreal expected = qEnvironmentVariable("NUPO_RATIO").toDouble(&given);
    QVERIFY2(given, "NUPO_RATIO names the device pixel ratio the session's scale gives");
    form = std::make_unique<ui::Form1>(source);
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    ratio = form->devicePixelRatioF();
    QCOMPARE(ratio, expected);

    control<QLineEdit>("Odai")->setText(QStringLiteral("今日のおやつ"));
    control<QLineEdit>("txt1")->setText(typedLine);
    control<QLineEdit>("txt2")->setText(clearLine);
    // No caret to read as ink.
    control("Main")->setFocus();
}

QImage ScaledDisplayTest::shown(bool result)
{
    // Shown once the display has every typed text and, at the place where the
    // two screens differ in their pictures, the screen's own colour.
    const QPoint probe = (QPointF(162, 20) * ratio).toPoint();
    const char *panel = result ? "Kekka" : "Main";
    QImage screen;
    const auto painted = [&] {
        screen = form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        if (!screen.rect().contains(probe) || screen.pixel(probe) != panelPixel(panel, probe.x(), probe.y()))
            return false;
        for (const char *box : {"Odai", "txt1", "txt2"})
            if (!result && inkBounds(screen, wholePixels(onSurface(control(box))), white).height() < 4 * ratio)
                return false;
        return true;
    };
    if (!QTest::qWaitFor(painted, 10000))
        qWarning("at %g the display never showed the %s screen", ratio, result ? "result" : "input");
    return screen;
}

QString ScaledDisplayTest::edgesShowing(const char *edgesOf, const char *showing)
{
    const QRectF device = onSurface(control(edgesOf));
    QString wrong;
    // The panels beneath may come to those pixels in a paint of their own.
    const auto showsThem = [&] {
        const QImage screen =
            form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QRegion edges = QRegion(touchedPixels(device) & screen.rect()) - wholePixels(device);
        int differ = 0, compared = 0;
        QString first;
        for (const QRect &part : edges)
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x) {
                    ++compared;
                    const QRgb expected = panelPixel(showing, x, y);
                    if (screen.pixel(x, y) != expected && !differ++)
                        first = QStringLiteral("%1,%2 is %3, not %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(colour(screen.pixel(x, y)), colour(expected));
                }
        wrong = QStringLiteral("at %1, %2 of the %3 pixels at %4's fractional edges are not %5's picture (%6)")
                    .arg(ratio)
                    .arg(differ)
                    .arg(compared)
                    .arg(QString::fromLatin1(edgesOf), QString::fromLatin1(showing), first);
        return differ == 0;
    };
    return QTest::qWaitFor(showsThem, 2000) ? QString() : wrong;
}

// A box whose edge falls inside a device pixel leaves that pixel to the
// picture beneath: painted over, a line of the picture it meets stops at the
// box's ends. The choice boxes' border is drawn in whole pixels of its own.
void ScaledDisplayTest::controlsLeaveThePaintedLinesWhole()
{
    const QImage screen = shown(false);
    QVERIFY(!screen.isNull());
    const int border = std::max(1, int(std::lround(ratio)));
    for (const char *name : {"Odai", "txt1", "txt2", "txt3", "txt4", "txt5", "txt6", "txt7"}) {
        const QWidget *box = control(name);
        const QRectF device = onSurface(box);
        const QRect lined = box->objectName() == u"Odai" ? QRect() : device.toRect();
        const QRegion edges = QRegion(touchedPixels(device)) - wholePixels(device) - (QRegion(lined) - lined.adjusted(border, border, -border, -border));
        int wrong = 0;
        QString first;
        for (const QRect &part : edges)
            for (int y = part.top(); y <= part.bottom(); ++y)
                for (int x = part.left(); x <= part.right(); ++x)
                    if (screen.pixel(x, y) != panelPixel("Main", x, y) && !wrong++)
                        first = QStringLiteral("%1,%2 is %3, the picture %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(colour(screen.pixel(x, y)), colour(panelPixel("Main", x, y)));
        QVERIFY2(!wrong, qPrintable(QStringLiteral("at %1, %2 pixels at %3's fractional edges are not the input panel's picture (%4)")
                                         .arg(ratio)
                                         .arg(wrong)
                                         .arg(QString::fromLatin1(name), first)));
    }
}

// Inside the border a row of the box's white stays above and below the
// typed line, in device pixels at the scale; above only where no capital's
// accent rises.
void ScaledDisplayTest::typedLineClearsTheBorder()
{
    const QImage screen = shown(false);
    QVERIFY(!screen.isNull());
    const int border = std::max(1, int(std::lround(ratio)));
    for (const char *name : {"txt1", "txt2"}) {
        const auto *box = control<QLineEdit>(name);
        const QRect lined = onSurface(box).toRect();
        const QRect inside = lined.adjusted(border, border, -border, -border);
        for (int y : {inside.top(), inside.bottom()}) {
            if (y == inside.top() && box->text() == typedLine)
                continue;
            for (int x = inside.left(); x <= inside.right(); ++x)
                QVERIFY2(screen.pixel(x, y) == qRgb(255, 255, 255),
                         qPrintable(QStringLiteral("at %1, %2 touches the %3 border of %4 at %5,%6, in %7 px")
                                        .arg(ratio)
                                        .arg(box->text(), y == inside.top() ? QStringLiteral("top") : QStringLiteral("bottom"),
                                             QString::fromLatin1(name))
                                        .arg(x)
                                        .arg(y)
                                        .arg(QFontInfo(box->font()).pixelSize())));
        }
    }
}

// The desktop's font follows the window's scale as the pictures do, not
// the desktop's dpi: on the display, the typed topic is as large against the
// panel as the desktop's points at 96 dpi, scaled.
void ScaledDisplayTest::topicKeepsItsSizeAgainstThePictures()
{
    const QImage screen = shown(false);
    QVERIFY(!screen.isNull());
    const auto *topic = control<QLineEdit>("Odai");
    const QSize ink = inkBounds(screen, wholePixels(onSurface(topic)), white).size();
    const QSize expected = inkAt(topic->text(), atLayoutPixels(QApplication::font(), QApplication::font().pointSizeF()),
                                 ratio, 10000);
    const QString differs = inkSizeDiffers(QStringLiteral("the topic"), ink, expected, ratio);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// The window system is given frame 1 at each size it is drawn at, once, at
// every scale, and a panel takes the one it needs (at 2 it was given 64, 80
// and five times 96).
void ScaledDisplayTest::windowIconHoldsEachSizeOnce()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(form->winId()), QStringLiteral("-notype"),
                 QStringLiteral("32c"), QStringLiteral("_NET_WM_ICON")});
    QVERIFY(xprop.waitForFinished(10000));
    const QByteArray said = xprop.readAllStandardOutput();
    QList<quint32> values;
    for (const QByteArray &value : said.mid(said.indexOf('=') + 1).split(','))
        values << value.trimmed().toUInt();
    QStringList sizes;
    for (qsizetype at = 0; at + 1 < values.size(); at += 2 + qsizetype(values[at]) * values[at + 1])
        sizes << QStringLiteral("%1x%2").arg(values[at]).arg(values[at + 1]);
    const QStringList drawn{"32x32", "40x40", "48x48", "56x56", "64x64", "80x80", "96x96"};
    QVERIFY2(sizes == drawn,
             qPrintable(QStringLiteral("at %1 the window icon holds %2").arg(ratio).arg(sizes.join(u' '))));
}

// Where the result panel's edge falls inside a device pixel, the pixel is
// the result panel's: the input panel beneath must not show beside it.
void ScaledDisplayTest::resultPanelCoversWhatItCovers()
{
    source.values = {0.0};
    QTest::mouseClick(control("imgJudge"), Qt::LeftButton);
    QTRY_VERIFY(control("Kekka")->isVisible());
    QVERIFY(!shown(true).isNull());
    const QString wrong = edgesShowing("Kekka", "Kekka");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The verdict, in the layout's 15.75 pt at 96 dpi, and the return button's
// caption, in the desktop's points at 96 dpi, drawn as large against the
// result panel as at 1, scaled: in points at the desktop's dpi they shrink,
// grow, wrap mid-word or lose their second line where Qt rounds the scale.
// Fitted to its button, the caption may be up to two pixels smaller.
void ScaledDisplayTest::verdictAndCaptionKeepTheirSizeAgainstThePictures()
{
    QVERIFY(control("Kekka")->isVisible());
    const QImage screen = shown(true);
    QVERIFY(!screen.isNull());
    const auto *verdict = control<QLabel>("lblKekka");
    const QSize verdictInk =
        inkBounds(screen, wholePixels(onSurface(verdict)), [&](int x, int y) { return panelPixel("Kekka", x, y); }).size();
    const QSize verdictExpected = inkAt(verdict->text(), atLayoutPixels(verdict->font(), 15.75), ratio, verdict->width());
    const QString differs = inkSizeDiffers(QStringLiteral("the verdict"), verdictInk, verdictExpected, ratio);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));

    // Inside the button's frame, the caption's dark pixels on its light face.
    const auto *back = control<QPushButton>("comBack");
    const int frame = int(std::ceil(3 * ratio));
    const QRect face = wholePixels(onSurface(back)).adjusted(frame, frame, -frame, -frame);
    const QSize captionInk = inkBounds(screen, face, [&](int x, int y) {
                                 const QRgb pixel = screen.pixel(x, y);
                                 return QColor(pixel).lightness() < 96 ? qRgb(255, 255, 255) : pixel;
                             }).size();
    const QFont desktop = atLayoutPixels(QApplication::font(), QApplication::font().pointSizeF());
    QFont fitted = desktop;
    fitted.setPixelSize(desktop.pixelSize() - 2);
    const QSize largest = inkAt(back->text(), desktop, ratio, 10000);
    const QSize smallest = inkAt(back->text(), fitted, ratio, 10000);
    QVERIFY2(captionInk.width() <= largest.width() + ratio && captionInk.width() >= smallest.width() - ratio,
             qPrintable(QStringLiteral("at %1 the caption's ink is %2 px wide on the display, %3 to %4 at the layout's size")
                            .arg(ratio)
                            .arg(captionInk.width())
                            .arg(smallest.width())
                            .arg(largest.width())));
}

// The verdict's face has no bold of its own, so the font engine makes it
// bold, by as much at any scale as at 1: on the display its ink covers as
// much of the label, within a tenth, as the label drawn at 1 (it fell from
// 23.1 % at 1 to 18.3 % at 2 and 17.0 % at 3, close to regular text). Ink is
// counted by how far each pixel has gone from the ground to the text's
// colour, so that the soft edges weigh alike at every scale.
void ScaledDisplayTest::verdictIsAsBoldAsAtOne()
{
    QVERIFY(control("Kekka")->isVisible());
    const QImage screen = shown(true);
    QVERIFY(!screen.isNull());
    auto *verdict = control<QLabel>("lblKekka");
    const int text = qGreen(verdict->palette().color(QPalette::WindowText).rgb());
    const auto ink = [text](QRgb pixel, QRgb ground) {
        return std::clamp(double(qGreen(ground) - qGreen(pixel)) / (qGreen(ground) - text), 0.0, 1.0);
    };
    const QRect label = wholePixels(onSurface(verdict));
    double inked = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            inked += ink(screen.pixel(x, y), panelPixel("Kekka", x, y));
    QImage atOne(verdict->size(), QImage::Format_RGB32);
    atOne.fill(Qt::white);
    verdict->render(&atOne, {}, {}, QWidget::DrawChildren);
    double inkedAtOne = 0;
    for (int y = 0; y < atOne.height(); ++y)
        for (int x = 0; x < atOne.width(); ++x)
            inkedAtOne += ink(atOne.pixel(x, y), qRgb(255, 255, 255));
    const double share = inked / (label.width() * label.height());
    const double shareAtOne = inkedAtOne / (atOne.width() * atOne.height());
    qInfo("at %g the verdict's ink covers %.1f %% of its label, %.1f %% at 1", ratio, 100 * share, 100 * shareAtOne);
    QVERIFY2(std::abs(share - shareAtOne) <= 0.1 * shareAtOne,
             qPrintable(QStringLiteral("at %1 the verdict's ink covers %2 % of its label on the display, %3 % at 1")
                            .arg(ratio)
                            .arg(100 * share, 0, 'f', 1)
                            .arg(100 * shareAtOne, 0, 'f', 1)));
}

// Back on the input screen, the pixels the result panel held at its edges
// are the input panel's again.
void ScaledDisplayTest::returnShowsTheInputPanelBesideTheResultPanel()
{
    QVERIFY(control("Kekka")->isVisible());
    QTest::mouseClick(control("comBack"), Qt::LeftButton);
    QVERIFY(!control("Kekka")->isVisible());
    QVERIFY(!shown(false).isNull());
    const QString wrong = edgesShowing("Kekka", "Main");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

QTEST_MAIN(ScaledDisplayTest)
#include "scaled_display_test.moc"

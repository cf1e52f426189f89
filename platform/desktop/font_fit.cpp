#include "platform/desktop/font_fit.h"

#include "platform/controls/text_box.h"
#include "platform/plain_paint.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// Descenders, the bar and Japanese, which the desktop's font may leave to a
// fallback face of other metrics; the accents of capitals rise above them all.
const QString clearSample = QStringLiteral("gjpqy|お題ヌポ判断ｇ");
const QString accentSample = QStringLiteral("ÁÉÇ");
const QString typedSample = accentSample + clearSample;

// Rows of the box's background kept between a typed line's ink and a border.
constexpr int clearRows = 1;
// Pixels of a button's face that show on either side of its caption.
constexpr int faceBesideCaption = 2;

// Where a box lies on the window's surface: the device pixel ratio, and how
// far into its first device row its top edge falls.
struct OnSurface {
    qreal ratio;
    qreal topFraction;

    bool operator==(const OnSurface &) const = default;
};

// The first and the last device row of a text's ink, counted from the box's
// first device row.
struct InkRows {
    int top;
    int bottom;

    bool operator==(const InkRows &) const = default;
};

// Read from the text drawn as the box draws it, its baseline that many units
// below the box's top edge and the whole painted lower by `drop`, inside the
// clip the line edit sets, when given: the font's metrics of the glyphs'
// bounds miss the hinted ink by a row at some sizes, and at a fractional
// scale the ink falls on device rows of its own.
InkRows inkRows(const QString &text, const QFont &font, int baseline, qreal drop, const OnSurface &surface,
                const std::optional<QRect> &clip = std::nullopt)
{
    const QFontMetrics metrics(font);
    const int margin = int(std::ceil(2 * metrics.height() * surface.ratio));
    QImage image(int(std::ceil((metrics.horizontalAdvance(text) + 2 * metrics.height()) * surface.ratio)),
                 2 * margin + int(std::ceil(baseline * surface.ratio)), QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.translate(0, margin + surface.topFraction);
    painter.scale(surface.ratio, surface.ratio);
    painter.translate(0, drop);
    if (clip)
        painter.setClipRect(*clip);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(metrics.height(), baseline), text);
    painter.end();
    InkRows rows{INT_MAX, INT_MIN};
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        if (std::any_of(line, line + image.width(), [](uchar alpha) { return alpha != 0; })) {
            rows.top = std::min(rows.top, y - margin);
            rows.bottom = y - margin;
        }
    }
    return rows;
}

// A line as the text engine lays it out, fallback faces included.
qreal lineHeight(const QFont &font)
{
    QTextLayout layout(typedSample, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.height();
}

// Where a line typed in the font keeps a row of the box's background from
// the border above and below, in device pixels: the border is drawn in whole
// ones; the accents of capitals may reach the border but are never cut. The
// line edit centres a line in the inner height by the font's height or, when
// taller, by the height of the text's faces together, and puts the baseline
// the font's ascent below: a line of Latin alone sits lowest, one with
// Japanese from a taller fallback face highest. Of the offsets from there by
// whole device pixels, less than a unit either way (TextBox::placeLine), the
// one that keeps both lines furthest from the borders; none where no offset
// keeps them clear.
std::optional<qreal> clearPlace(const QFont &font, int height, int innerHeight, const OnSurface &surface)
{
    const QFontMetrics metrics(font);
    const int tallest = std::max(metrics.height(), metrics.boundingRect(typedSample).height());
    const QRect border = QRectF(0, surface.topFraction, 1, height * surface.ratio).toRect();
    const int width = std::max(1, int(std::lround(surface.ratio)));
    const int inside = border.top() + width, insideBottom = border.bottom() - width;
    const int borderMargin = (height - innerHeight) / 2;
    // The rows kept clear on the closer side, at the least; none where a line
    // touches a border or is cut.
    const auto clearance = [&](qreal offset) -> std::optional<int> {
        const int lifted = offset < 0 ? 1 : 0;
        const qreal drop = offset + lifted;
        const QRect clip(0, borderMargin - lifted, metrics.horizontalAdvance(typedSample) + 2 * metrics.height(),
                         height - 2 * borderMargin);
        int least = INT_MAX;
        for (const int centred : {metrics.height(), tallest}) {
            const int baseline = borderMargin - lifted + (innerHeight - centred + 1) / 2 + metrics.ascent();
            for (const QString &sample : {clearSample, accentSample}) {
                const InkRows ink = inkRows(sample, font, baseline, drop, surface);
                if (inkRows(sample, font, baseline, drop, surface, clip) != ink)
                    return std::nullopt;
                const int rows = sample == clearSample ? clearRows : 0;
                const int closer = std::min(ink.top - inside, insideBottom - ink.bottom) - rows;
                if (closer < 0)
                    return std::nullopt;
                if (sample == clearSample)
                    least = std::min(least, closer);
            }
        }
        return least;
    };
    std::optional<qreal> best;
    int bestClearance = -1;
    // From the line edit's own place outward, higher first.
    for (int pixels = 0; pixels < surface.ratio; ++pixels)
        for (const int sign : {-1, 1}) {
            if (pixels == 0 && sign == 1)
                continue;
            const qreal offset = sign * pixels / surface.ratio;
            if (const std::optional<int> clear = clearance(offset); clear && *clear > bestClearance) {
                best = offset;
                bestClearance = *clear;
            }
        }
    return best;
}

QFont largestFitting(QFont font, const std::function<bool(const QFont &)> &fits)
{
    constexpr int smallestPixels = 6;
    for (int pixels = QFontInfo(font).pixelSize(); pixels > smallestPixels && !fits(font); --pixels)
        font.setPixelSize(pixels - 1);
    return font;
}

// A move to another screen, or from Qt 6.6 on a change of the screen's scale.
bool changesScale(QEvent::Type type)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    if (type == QEvent::DevicePixelRatioChange)
        return true;
#endif
    return type == QEvent::ScreenChangeInternal;
}

// A fit waits until the window's first paint is on the screen, where it costs
// the start nothing (the first one loads the Japanese face, which that paint
// does not need), unless its control needs its font before: on the focus,
// typed or composed text, or a paint that shows text or the caret. Once made,
// it is made again whenever the control moves to another screen, whose scale
// it may be judged at.
class ControlFit final : public QObject {
public:
    // The window's, not the control's child: a text box drops its kept
    // pixels on every event of a child.
    ControlFit(QWidget &control, std::function<void()> fit, std::function<bool()> paintNeedsFont)
        : QObject(control.window())
        , control(&control)
        , fit(std::move(fit))
        , paintNeedsFont(std::move(paintNeedsFont))
    {
        control.installEventFilter(this);
        if constexpr (plainPaint) {
            made = true;
            this->fit();
        } else {
            waiting().push_back(this);
        }
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (changesScale(event->type())) {
            if (made && control)
                fit();
            return false;
        }
        if (made)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::InputMethod:
            run();
            break;
        case QEvent::Paint:
            if (paintNeedsFont()) {
                run();
                break;
            }
            // The first paint's flush to the screen ends the pass that paints.
            if (!queued) {
                queued = true;
                QTimer::singleShot(0, [] { runAll(); });
            }
            break;
        default:
            break;
        }
        return false;
    }

    // In the order asked, so that boxes of one size follow each other.
    static void runAll()
    {
        queued = false;
        const std::vector<QPointer<ControlFit>> fits = std::exchange(waiting(), {});
        for (const QPointer<ControlFit> &fit : fits)
            if (fit)
                fit->run();
    }

private:
    void run()
    {
        std::erase(waiting(), this);
        if (made || !control)
            return;
        made = true;
        fit();
    }

    static std::vector<QPointer<ControlFit>> &waiting()
    {
        static std::vector<QPointer<ControlFit>> fits;
        return fits;
    }

    inline static bool queued = false;
    QPointer<QWidget> control;
    std::function<void()> fit;
    std::function<bool()> paintNeedsFont;
    bool made = false;
};

void fitTypedLineNow(TextBox &box, const QFont &asked, int innerHeight)
{
    const qreal ratio = box.devicePixelRatioF();
    const qreal top = box.mapTo(box.window(), QPoint(0, 0)).y() * ratio;
    const OnSurface surface{ratio, top - std::floor(top)};
    const bool bordered = innerHeight < box.height();
    // Boxes of one size ask the same in a row, as the seven choice boxes do;
    // the last answer serves them, as each fit draws its sample line.
    struct Fitted {
        QFont asked;
        int height;
        int innerHeight;
        OnSurface surface;
        QFont font;
        qreal offset;
    };
    static std::optional<Fitted> last;
    if (!last || last->asked != asked || last->height != box.height() || last->innerHeight != innerHeight
        || last->surface != surface) {
        const int height = box.height();
        std::optional<qreal> offset;
        const QFont font = largestFitting(inWindowUnits(asked), [&](const QFont &font) {
            offset = bordered ? clearPlace(font, height, innerHeight, surface) : std::optional<qreal>(0);
            return lineHeight(font) <= innerHeight && QFontMetrics(font).height() <= innerHeight && offset;
        });
        last = Fitted{asked, height, innerHeight, surface, font, offset.value_or(0)};
    }
    box.setFont(last->font);
    if (bordered)
        box.placeLine(last->offset);
}

void fitCaptionNow(QPushButton &button, const QFont &asked)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    button.setFont(largestFitting(inWindowUnits(asked), [&button, contents](const QFont &font) {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(button.text()) <= contents.width() - 2 * faceBesideCaption
            && metrics.tightBoundingRect(button.text()).height() <= contents.height();
    }));
}

} // namespace

QFont inWindowUnits(QFont font)
{
    constexpr qreal pixelsPerPoint = 96.0 / 72;
    if (font.pointSizeF() > 0)
        font.setPixelSize(qRound(font.pointSizeF() * pixelsPerPoint));
    return font;
}

// An empty box without the focus paints only its background and border,
// alike in every font.
void fitTypedLine(TextBox &box, int innerHeight)
{
    new ControlFit(
        box, [&box, asked = box.font(), innerHeight] { fitTypedLineNow(box, asked, innerHeight); },
        [&box] { return box.hasFocus() || !box.text().isEmpty(); });
}

void fitCaption(QPushButton &button)
{
    new ControlFit(
        button, [&button, asked = button.font()] { fitCaptionNow(button, asked); }, [] { return true; });
}

} // namespace platform

#include "desktop/font_fit.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <optional>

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

// The first and the last row of a text's ink, counted from its baseline.
struct InkRows {
    int top;
    int bottom;
};

// Read from the text drawn as the boxes draw it: the font's metrics of the
// glyphs' bounds miss the hinted ink by a row at some sizes.
InkRows inkRows(const QString &text, const QFont &font)
{
    const QFontMetrics metrics(font);
    const int above = 2 * metrics.height();
    QImage image(metrics.horizontalAdvance(text) + 2 * metrics.height(), 4 * metrics.height(), QImage::Format_Grayscale8);
    image.fill(0);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPoint(metrics.height(), above), text);
    painter.end();
    InkRows rows{INT_MAX, INT_MIN};
    for (int y = 0; y < image.height(); ++y) {
        const uchar *line = image.constScanLine(y);
        if (std::any_of(line, line + image.width(), [](uchar alpha) { return alpha != 0; })) {
            rows.top = std::min(rows.top, y - above);
            rows.bottom = y - above;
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

// Whether a line typed in the font keeps a row of the box's background from
// a border right above and below the inner height; the accents of capitals
// may reach the border but are never cut. The line edit centres a line by the
// font's height or, when taller, by the height of the text's faces together,
// and puts the baseline the font's ascent below: a line of Latin alone sits
// lowest, one with Japanese from a taller fallback face highest.
bool clearOfBorder(const QFont &font, int innerHeight)
{
    const QFontMetrics metrics(font);
    const InkRows clear = inkRows(clearSample, font);
    const InkRows accents = inkRows(accentSample, font);
    const int tallest = std::max(metrics.height(), metrics.boundingRect(typedSample).height());
    return std::ranges::all_of(std::array{metrics.height(), tallest}, [&](int centred) {
        const int baseline = (innerHeight - centred + 1) / 2 + metrics.ascent();
        return baseline + clear.top >= clearRows && baseline + clear.bottom < innerHeight - clearRows
            && baseline + accents.top >= 0
            && baseline + accents.bottom < innerHeight;
    });
}

QFont largestFitting(QFont font, const std::function<bool(const QFont &)> &fits)
{
    constexpr int smallestPixels = 6;
    for (int pixels = QFontInfo(font).pixelSize(); pixels > smallestPixels && !fits(font); --pixels)
        font.setPixelSize(pixels - 1);
    return font;
}

} // namespace

void fitTypedLine(QLineEdit &box, int innerHeight)
{
    // Boxes of one size ask the same in a row, as the seven choice boxes do;
    // the last answer serves them, as each fit draws its sample line.
    struct Fitted {
        QFont asked;
        int height;
        int innerHeight;
        QFont font;
    };
    static std::optional<Fitted> last;
    if (!last || last->asked != box.font() || last->height != box.height() || last->innerHeight != innerHeight) {
        const bool bordered = innerHeight < box.height();
        last = Fitted{box.font(), box.height(), innerHeight,
                      largestFitting(box.font(), [innerHeight, bordered](const QFont &font) {
                          return lineHeight(font) <= innerHeight && QFontMetrics(font).height() <= innerHeight
                              && (!bordered || clearOfBorder(font, innerHeight));
                      })};
    }
    box.setFont(last->font);
}

void fitCaption(QPushButton &button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    button.setFont(largestFitting(button.font(), [&button, contents](const QFont &font) {
        const QFontMetrics metrics(font);
        return metrics.horizontalAdvance(button.text()) <= contents.width() - 2 * faceBesideCaption
            && metrics.tightBoundingRect(button.text()).height() <= contents.height();
    }));
}

} // namespace platform

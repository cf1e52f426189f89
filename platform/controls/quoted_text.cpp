/*
 * Builds the drawn form of a text in one pass, copying what lies between quotes unchanged. Each
 * quote is first cut to the bound, then what remains is searched for characters that turn
 * direction, and isolated if one is found. The text passed in is not altered.
 */
#include "platform/controls/quoted_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace platform {

namespace {

constexpr QChar firstStrongIsolate(0x2068);
constexpr QChar popDirectionalIsolate(0x2069);

bool breaksLine(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// Where the bound cuts the quote, at the end of a character as the user sees it.
qsizetype cutAt(QStringView quote, QuoteBound bound)
{
    qsizetype end = std::min(quote.size(), bound.characters);
    qsizetype lines = 1;
    for (qsizetype i = 0; i < end; ++i) {
        // With a bound of two lines, "a\nb\nc" ends at its second break, index 3, which is itself
        // left out.
        if (breaksLine(quote[i]) && ++lines > bound.lines)
            end = i;
    }
    if (end == quote.size())
        return end;
    // One unit past the cut lets the finder see whether the cut splits a character; if so, it
    // moves back, to 0 when the first character alone exceeds the bound.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, quote.left(end + 1));
    graphemes.setPosition(end);
    return graphemes.isAtBoundary() ? end : graphemes.toPreviousBoundary();
}

void appendDrawn(QString &drawn, QStringView quote, QuoteBound bound)
{
    const qsizetype end = cutAt(quote, bound);
    const QStringView shown = quote.left(end);
    bool turns = false;
    for (qsizetype i = 0; i < shown.size() && !turns; ++i) {
        // A surrogate pair is judged as one code point, since its halves have no direction of
        // their own.
        const bool pair = shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate();
        turns = turnsDirection(
            QChar::direction(pair ? QChar::surrogateToUcs4(shown[i], shown[i + 1]) : shown[i].unicode()));
        i += pair ? 1 : 0;
    }
    if (turns)
        drawn += firstStrongIsolate;
    drawn += shown;
    if (end < quote.size())
        drawn += QChar(0x2026);
    if (turns)
        drawn += popDirectionalIsolate;
}

} // namespace

QString drawnText(const QString &text, const std::vector<core::Quote> &quotes, QuoteBound bound)
{
    QString drawn;
    qsizetype from = 0;
    // Quotes must come in order without overlapping: with ten characters and a quote at 3 of
    // length 4, 0 to 2 and 7 to 9 are copied as they are.
    for (const core::Quote &quote : quotes) {
        const auto start = static_cast<qsizetype>(quote.start);
        drawn += QStringView(text).mid(from, start - from);
        appendDrawn(drawn, QStringView(text).mid(start, static_cast<qsizetype>(quote.length)), bound);
        from = start + static_cast<qsizetype>(quote.length);
    }
    drawn += QStringView(text).mid(from);
    return drawn;
}

bool turnsDirection(QChar::Direction direction)
{
    switch (direction) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirLRO:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

} // namespace platform

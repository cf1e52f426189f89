#include "platform/controls/caption_label.h"

#include "platform/controls/quoted_text.h"
#include "platform/plain_paint.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

// The toolkit shapes a caption in runs of one script and direction, each at
// most this long, and a line is as tall as every font that any glyph of its
// runs takes, however far on that glyph lies.
constexpr qsizetype longestRun = 4096;

// Lines laid out past the shown ones: each shown line ended where something
// after it did not fit, and that lies in the line after it.
constexpr int followingLines = 2;

enum class Prefix { Decides, TooShort, Never };

char32_t codePointAt(QStringView text, qsizetype &i)
{
    const QChar c = text[i++];
    if (c.isHighSurrogate() && i < text.size() && text[i].isLowSurrogate())
        return QChar::surrogateToUcs4(c, text[i++]);
    return c.unicode();
}

// Scripts whose breaks the toolkit finds from each character and the ones
// before it; others (Thai's dictionary, the Indic clusters) look at the whole
// run of their script.
bool breaksLocally(QChar::Script script)
{
    switch (script) {
    case QChar::Script_Common:
    case QChar::Script_Inherited:
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
        return true;
    default:
        return false;
    }
}

// Whether the lines of a prefix's layout up to shownEnd are those of the whole
// text's. A line depends on the text after it only through
//  - the runs it is shaped in: the run that holds shownEnd ends within
//    longestRun characters, wherever the runs before it began, once the
//    scripts and directions of the prefix are its own. A character's script
//    follows from it and the ones before it, but for neutral characters
//    before the first letter. With no right-to-left character or control,
//    a character's direction follows from the paragraph's and the text
//    before it up to the next letter;
//  - its breaks: decided from each character and those before it, but that
//    a number, its separators and the spaces between them, once it ends,
//    clears the breaks inside it back to where it began. Two letters in a
//    row after the shown lines end any number there;
//  - the lines after it (followingLines).
Prefix decides(QStringView prefix, qsizetype shownEnd)
{
    if (prefix.size() < shownEnd + longestRun)
        return Prefix::TooShort;
    bool lettersAfter = false;
    bool afterLetter = false;
    for (qsizetype i = 0; i < prefix.size();) {
        const bool after = i > shownEnd;
        const char32_t c = codePointAt(prefix, i);
        const QChar::Direction bidi = QChar::direction(c);
        const QChar::Script script = QChar::script(c);
        if (turnsDirection(bidi) || !breaksLocally(script))
            return Prefix::Never;
        const bool letter = QChar::isLetter(c) && bidi == QChar::DirL && script > QChar::Script_Common;
        lettersAfter = lettersAfter || (after && afterLetter && letter);
        afterLetter = letter;
    }
    return lettersAfter ? Prefix::Decides : Prefix::TooShort;
}

// Lays out the lines that reach into the height, and `following` more if the
// text has them; returns how many reach into it.
int layOut(QTextLayout &layout, qreal width, qreal height, int following)
{
    int shown = 0;
    qreal y = 0;
    layout.beginLayout();
    while (y < height || following-- > 0) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        if (y < height)
            ++shown;
        y += line.height();
    }
    layout.endLayout();
    return shown;
}

} // namespace

qreal boldMissing(const QFont &font, qreal ratio)
{
    const QFontInfo shown(font);
    if (ratio <= 1 || !shown.bold())
        return 0;
    const QString family = shown.family();
    const QStringList styles = QFontDatabase::styles(family);
    if (std::ranges::any_of(styles,
                            [&](const QString &style) { return QFontDatabase::weight(family, style) >= QFont::Bold; }))
        return 0;
    constexpr qreal widening = 1.0 / 24;
    return (ratio - 1) * shown.pixelSize() * widening / ratio;
}

CaptionLabel::CaptionLabel(QWidget *parent, Qt::Alignment alignment)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(alignment | Qt::AlignTop);
    setFocusPolicy(Qt::NoFocus);
    if (parent && !plainPaint)
        parent->window()->installEventFilter(this);
}

// The first caption a label draws opens its font's files, milliseconds of the
// first verdict. The window turns active once it is mapped, after its first
// paint as a rule; the font is opened in the pass after that.
bool CaptionLabel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate) {
        watched->removeEventFilter(this);
        QTimer::singleShot(0, this, &CaptionLabel::openFont);
    }
    return false;
}

void CaptionLabel::openFont() const
{
    QImage nowhere(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&nowhere);
    painter.setFont(font());
    // What every verdict holds, and Katakana and Latin: the toolkit finds a
    // face for each script on its first use, and renders each glyph once.
    painter.drawText(QPointF(0, 0), QStringLiteral("はラAに決まり！"));
}

void CaptionLabel::setAnnouncedWhenShown(bool announced)
{
    this->announced = announced;
}

bool CaptionLabel::announcedWhenShown() const
{
    return announced;
}

void CaptionLabel::setCaption(const QString &caption, const std::vector<core::Quote> &quotes)
{
    drawn = drawnText(caption, quotes);
    setText(caption);
}

void CaptionLabel::paintEvent(QPaintEvent *)
{
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QString caption = drawn.isNull() ? text() : drawn;

    // A caption may be far longer than what fits, and the toolkit analyses the
    // whole text before its first line: a prefix is laid out instead, doubled
    // until its shown lines are provably those of the whole text.
    QTextLayout layout;
    layout.setFont(font());
    layout.setTextOption(option);
    // Kept from the layout to the draw, which would otherwise analyse the
    // text again.
    layout.setCacheEnabled(true);
    int shown = 0;
    qsizetype length = plainPaint ? caption.size() : 2 * longestRun;
    for (;;) {
        const bool whole = length >= caption.size();
        layout.setText(whole ? caption : caption.left(length));
        shown = layOut(layout, width(), height(), whole ? 0 : followingLines);
        if (whole || shown == 0)
            break;
        const QTextLine last = layout.lineAt(shown - 1);
        const Prefix prefix = layout.lineCount() < shown + followingLines
            ? Prefix::TooShort
            : decides(layout.text(), last.textStart() + last.textLength());
        if (prefix == Prefix::Decides)
            break;
        length = prefix == Prefix::Never ? caption.size() : 2 * length;
    }

    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < shown; ++i)
        layout.lineAt(i).draw(&painter, QPointF(0, 0));
    // At the scale of the surface it is drawn on.
    if (const qreal widened = boldMissing(font(), painter.deviceTransform().m22()); widened > 0)
        for (int i = 0; i < shown; ++i)
            layout.lineAt(i).draw(&painter, QPointF(widened, widened));
}

} // namespace platform

// The caption label lays out only a prefix of a long caption: what it paints
// must be the whole caption's lines, at every scale and alignment.

#include "platform/controls/caption_label.h"

#include <QApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>
#include <QTextLayout>

namespace {

QString repeated(const QString &piece, qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += piece;
    text.truncate(length);
    return text;
}

QImage blank(QSize size, qreal scale)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    return image;
}

// The label's lines from the whole caption laid out, down to its height.
QImage wholeLayout(const platform::CaptionLabel &label, qreal scale)
{
    QTextOption option(label.alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    QTextLayout layout(label.text(), label.font());
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    while (y < label.height()) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(label.width());
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    QImage image = blank(label.size(), scale);
    QPainter painter(&image);
    painter.setPen(label.palette().color(QPalette::WindowText));
    layout.draw(&painter, QPointF(0, 0));
    if (const qreal widened = platform::boldMissing(label.font(), scale); widened > 0)
        layout.draw(&painter, QPointF(widened, widened));
    return image;
}

QImage painted(platform::CaptionLabel &label, qreal scale)
{
    QImage image = blank(label.size(), scale);
    // The label alone: it is transparent over its panel.
    label.render(&image, {}, {}, {});
    return image;
}

// Pieces that each lay out lines their own way: scripts, faces of their own
// (the bowl, the notes, the joiners'), marks, numbers, right to left, controls.
const QStringList pieces = {
    QStringLiteral("お昼ごはん"),
    QStringLiteral("ラーメン"),
    QStringLiteral("判断"),
    QStringLiteral("lunch "),
    QStringLiteral("supercalifragilistic"),
    QStringLiteral("Обед "),
    QStringLiteral("שלום "),
    QStringLiteral("مرحبا "),
    QStringLiteral("١٢٣ "),
    QStringLiteral("ข้าวผัด"),
    QStringLiteral("2026 "),
    QStringLiteral("3.14, "),
    QStringLiteral("!? "),
    QStringLiteral("\u200B"),
    QStringLiteral("\u200D"),
    QStringLiteral("\u2060"),
    QStringLiteral("\uFEFF"),
    QStringLiteral("e\u0301\u0308"),
    QStringLiteral("\u3099"),
    QStringLiteral("\U0001F35C"),
    QStringLiteral("\u266B"),
    QStringLiteral("\u3000"),
    QStringLiteral("(「"),
    QStringLiteral("」)"),
    QStringLiteral("\u2067"),
    QStringLiteral("\u2069"),
    QStringLiteral("\u202B"),
    QStringLiteral("\u202C"),
    QStringLiteral("\t"),
};

// A text of pieces and runs of them, some long (spaces, one piece).
QString randomText(quint32 seed)
{
    QRandomGenerator random(seed);
    const qsizetype length = random.bounded(300, 40'000);
    QString text;
    while (text.size() < length) {
        const QString piece
            = random.bounded(8) == 0 ? QString(random.bounded(1, 2'000), u' ') : pieces[random.bounded(pieces.size())];
        text += random.bounded(10) == 0 ? repeated(piece, random.bounded(1, 3'000)) : piece;
    }
    return text;
}

} // namespace

class CaptionLabelTest final : public QObject {
    Q_OBJECT

private slots:
    void showsTheWholeCaptionsLines_data();
    void showsTheWholeCaptionsLines();
};

void CaptionLabelTest::showsTheWholeCaptionsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Qt::LayoutDirection>("direction");
    const auto row = [](const QByteArray &name, const QString &text, Qt::LayoutDirection direction = Qt::LeftToRight) {
        QTest::newRow(name.constData()) << text << direction;
    };
    const auto many = [](const char *piece, qsizetype length) { return repeated(QString::fromUtf8(piece), length); };

    row("short", QStringLiteral("お昼ごはんはラーメンに決まり！"));
    row("700,000 characters", QStringLiteral("お昼ごはんは") + many("ラーメン", 700'000) + QStringLiteral("に決まり！"));
    row("words", many("lunch or dinner ", 20'000));
    row("one long word", many("a", 100'000));
    // A glyph from a taller face (the word joiner's, here) makes every line of
    // its run taller: it lies in the first run of Latin, thousands of
    // characters on.
    for (const qsizetype far : {2'500, 4'000, 4'090})
        row("taller face " + QByteArray::number(far) + " characters on",
            many("lunch ", far) + QStringLiteral("\u2060") + many("lunch ", 20'000));
    row("spaces past every prefix", QStringLiteral("お昼") + QString(100'000, u' ') + QStringLiteral("ごはん"));
    row("spaces after three lines", many("ごはん", 60) + QString(20'000, u' ') + many("ごはん", 1'000));
    row("zero-width spaces", many("\u200B", 50'000) + QStringLiteral("ごはん"));
    row("joiners between words", many("ramen\u2060\u200D", 20'000));
    row("marks on one letter", QStringLiteral("a") + many("\u0301", 20'000) + QStringLiteral("b"));
    row("marks on every letter", many("e\u0301\u0323 ", 30'000));
    // A number keeps its breaks only until it ends, however far on.
    row("one long number", many("12,", 20'000) + QStringLiteral("abc"));
    row("numbers and spaces", many("12 3.4 ", 20'000) + QStringLiteral("abc"));
    row("Thai, broken by its words", many("ข้าวผัดกุ้งอร่อยมาก", 20'000));
    row("right to left", many("שלום עולם ", 20'000));
    row("Arabic, joined", many("مرحبا بالعالم", 20'000));
    // Neutrals between two right-to-left letters are right to left, before
    // the end of the text left to right: the second letter lies past any prefix.
    row("neutrals up to a far letter", QStringLiteral("א") + many("!? ", 20'000) + QStringLiteral("א"));
    row("digits up to a far letter", QStringLiteral("א ") + many("12 ", 20'000) + QStringLiteral("abc"));
    row("neutrals before a far script", many("12 !? ", 20'000) + QStringLiteral("مرحبا"));
    // An isolate joins the neutrals before it to those after its end.
    row("isolate closed far away",
        QStringLiteral("א") + many("! ", 100) + QStringLiteral("\u2066") + many("abc ", 20'000)
            + QStringLiteral("\u2069א"));
    row("isolate closed far away, between marks",
        QStringLiteral("\u200F! \u2066") + many("abc ", 20'000) + QStringLiteral("\u2069\u200F"));
    row("embedding", QStringLiteral("\u202B") + many("abc ! ", 20'000));
    // A right-to-left desktop makes the paragraph right to left: neutrals
    // before its end are, and those between two letters are not.
    row("words, right to left desktop", many("lunch or dinner ", 20'000), Qt::RightToLeft);
    row("neutrals up to a far letter, right to left desktop",
        QStringLiteral("abc") + many("!? ", 20'000) + QStringLiteral("abc"), Qt::RightToLeft);
    const int seeds = qEnvironmentVariableIsSet("SEEDS") ? qEnvironmentVariableIntValue("SEEDS") : 40;
    for (quint32 seed = 1; seed <= quint32(seeds); ++seed)
        row("random " + QByteArray::number(seed), randomText(seed));
}

void CaptionLabelTest::showsTheWholeCaptionsLines()
{
    QFETCH(QString, text);
    QFETCH(Qt::LayoutDirection, direction);
    QGuiApplication::setLayoutDirection(direction);
    const auto leftToRight = qScopeGuard([] { QGuiApplication::setLayoutDirection(Qt::LeftToRight); });
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignHCenter}) {
        platform::CaptionLabel label(nullptr, alignment);
        // The verdict's face, size and place.
        QFont font(QStringLiteral("IPAPGothic"));
        font.setPixelSize(21);
        font.setBold(true);
        label.setFont(font);
        label.resize(242, 73);
        label.setText(text);
        for (const qreal scale : {1.0, 1.5, 2.0}) {
            const QImage expected = wholeLayout(label, scale);
            const QImage shown = painted(label, scale);
            if (shown != expected) {
                shown.save(QStringLiteral("caption-shown.png"));
                expected.save(QStringLiteral("caption-expected.png"));
                QFAIL(qPrintable(QStringLiteral("at scale %1, aligned %2, the label differs from "
                                                "the whole caption's "
                                                "lines (caption-shown.png, caption-expected.png)")
                                     .arg(scale)
                                     .arg(alignment == Qt::AlignLeft ? "left" : "centre")));
            }
        }
    }
}

QTEST_MAIN(CaptionLabelTest)
#include "caption_label_test.moc"

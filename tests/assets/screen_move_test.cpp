// The window moved between screens of scale 1 and 2 and back, as a user
// with a laptop beside a monitor of another scale does: on X11 one X screen
// split into monitors at 1, 1.5 and 2, moved under openbox; on Wayland two
// outputs of sway at 1 and 2, moved by sway's command (screen_move.sh sets
// them up and names the moves).
// After each move what the display shows is read back: the whole face at the
// new scale, the mascot and the choice boxes, and typed text clear of both
// borders of its box.

#include "platform/controls/image_box.h"
#include "platform/controls/picture_panel.h"
#include "platform/pictures/picture.h"
#include "tests/support/sequence_source.h"
#include "tests/support/window_fixture.h"
#include "ui/form1.h"

#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

const QSize clientArea(327, 317);
const QString typedLines[] = {QStringLiteral("gjpqy|"), QStringLiteral("ラーメン|お題")};
const char *const choiceBoxes[] = {"txt1", "txt2", "txt3", "txt4", "txt5", "txt6", "txt7"};

QString colour(QRgb pixel)
{
    return QColor(pixel).name();
}

// A built-in picture's bake for the scale, read from its file, not through
// the window's choice of it.
QImage bake(const char *name, const char *suffix, qreal ratio)
{
    const QString file = ratio == 1
        ? QStringLiteral(":/assets/%1.%2").arg(name, suffix)
        : QStringLiteral(":/assets/%1@%2x.%3").arg(QLatin1String(name)).arg(ratio).arg(suffix);
    QImage image(file);
    if (image.isNull())
        qFatal("no picture %s", qPrintable(file));
    return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(u' ')),
               (process.readAllStandardOutput() + process.readAllStandardError()).constData());
    return process.readAllStandardOutput();
}

// Where a patch lies whole in the image, or none.
std::optional<QPoint> findPatch(const QImage &image, const QImage &patch)
{
    const auto row = [](const QImage &of, int y) { return reinterpret_cast<const QRgb *>(of.constScanLine(y)); };
    const auto liesAt = [&](int x, int y) {
        for (int dy = 1; dy < patch.height(); ++dy)
            if (!std::equal(row(patch, dy), row(patch, dy) + patch.width(), row(image, y + dy) + x))
                return false;
        return true;
    };
    const QRgb *first = row(patch, 0), *firstEnd = first + patch.width();
    for (int y = 0; y + patch.height() <= image.height(); ++y) {
        const QRgb *line = row(image, y), *end = line + image.width();
        for (const QRgb *at = std::search(line, end, first, firstEnd); at != end;
             at = std::search(at + 1, end, first, firstEnd))
            if (liesAt(int(at - line), y))
                return QPoint(int(at - line), y);
    }
    return std::nullopt;
}

} // namespace

class ScreenMoveTest final : public QObject, WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase();
    void movesBetweenScales_data();
    void movesBetweenScales();
    void cleanupTestCase();

private:
    bool onWayland() const { return QGuiApplication::platformName() == u"wayland"; }
    void moveTo(qreal scale);
    // The client area as the display shows it, cut from what the display
    // holds; null where the window is not found on it.
    QImage shown(qreal ratio) const;
    // Empty when the display shows the window whole at that scale; else what
    // differs.
    QString differences(const QImage &screen, qreal ratio) const;
    QRectF onSurface(const QWidget *widget, qreal ratio) const
    {
        return QRectF(QPointF(widget->mapTo(form.get(), QPoint(0, 0))) * ratio, QSizeF(widget->size()) * ratio);
    }

    SequenceSource source;
};

void ScreenMoveTest::initTestCase()
{
    form = std::make_unique<ui::Form1>(source);
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    for (std::size_t i = 0; i < std::size(typedLines); ++i)
        control<QLineEdit>(choiceBoxes[i])->setText(typedLines[i]);
    // No caret to read as ink.
    control("Main")->setFocus();
}

void ScreenMoveTest::cleanupTestCase()
{
    form.reset();
}

void ScreenMoveTest::moveTo(qreal scale)
{
    if (onWayland()) {
        const QString output = QStringLiteral("X11-%1").arg(scale == 1 ? 1 : 2);
        const QString command =
            QStringLiteral("[app_id=\"%1\"] move to output %2").arg(QCoreApplication::applicationName(), output);
        // sway knows the window once its first frame has come.
        QProcess swaymsg;
        const bool moved = QTest::qWaitFor(
            [&] {
                swaymsg.start(QStringLiteral("swaymsg"), {command});
                return swaymsg.waitForFinished(20000) && swaymsg.exitStatus() == QProcess::NormalExit
                    && swaymsg.exitCode() == 0;
            },
            10000);
        if (!moved)
            qFatal("swaymsg %s failed: %s", qPrintable(command), swaymsg.readAllStandardOutput().constData());
        return;
    }
    // Moved by another client, which openbox answers as it answers a drag;
    // the monitors at 1, 1.5 and 2 lie side by side, 1024 pixels wide.
    const int monitor = scale == 1 ? 0 : scale == 2 ? 2 : 1;
    run(QStringLiteral("xdotool"),
        {QStringLiteral("windowmove"), QString::number(form->winId()), QString::number(1024 * monitor + 187),
         QStringLiteral("141")});
}

QImage ScreenMoveTest::shown(qreal ratio) const
{
    if (!onWayland())
        return form->screen()->grabWindow(form->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    // sway's outputs are windows of the session's X display: the client area
    // is found there by a part of the input panel's picture that no control
    // covers, the mascot's head over the framed box.
    const QString output = qEnvironmentVariable(ratio == 1 ? "NUPO_OUTPUT_WINDOW_1" : "NUPO_OUTPUT_WINDOW_2");
    const QImage display =
        QImage::fromData(run(QStringLiteral("import"), {QStringLiteral("-window"), output, QStringLiteral("png:-")}))
            .convertToFormat(QImage::Format_RGB32);
    const QImage picture = bake("main", ratio == 1 ? "bmp" : "png", ratio);
    const QRect head(QPoint(160, 42) * ratio, QSize(150, 24) * ratio);
    const std::optional<QPoint> found = findPatch(display, picture.copy(head).convertToFormat(QImage::Format_RGB32));
    if (!found)
        return {};
    return display.copy(QRect(*found - head.topLeft(), clientArea * ratio));
}

QString ScreenMoveTest::differences(const QImage &screen, qreal ratio) const
{
    if (screen.isNull())
        return QStringLiteral("the display shows no input panel at %1").arg(ratio);
    // A part pixel at the right or bottom edge goes either way.
    if (std::abs(screen.width() - clientArea.width() * ratio) >= 1
        || std::abs(screen.height() - clientArea.height() * ratio) >= 1)
        return QStringLiteral("the client area is %1 x %2 device pixels").arg(screen.width()).arg(screen.height());

    // The input panel's picture wherever no control lies over it, to its
    // bottom-right corner.
    const auto *main = control<platform::PicturePanel>("Main");
    const QImage picture = bake("main", ratio == 1 ? "bmp" : "png", ratio);
    QRegion controls;
    for (const QWidget *child : main->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        controls |= onSurface(child, ratio).toAlignedRect();
    int wrong = 0;
    QString first;
    for (int y = 0; y < std::min(picture.height(), screen.height()); ++y)
        for (int x = 0; x < std::min(picture.width(), screen.width()); ++x)
            if (!controls.contains(QPoint(x, y)) && screen.pixel(x, y) != picture.pixel(x, y) && !wrong++)
                first = QStringLiteral("%1,%2 is %3, not %4")
                            .arg(x)
                            .arg(y)
                            .arg(colour(screen.pixel(x, y)), colour(picture.pixel(x, y)));
    if (wrong)
        return QStringLiteral("%1 pixels of the input panel are not its picture at %2 (%3)")
            .arg(wrong)
            .arg(ratio)
            .arg(first);

    // The mascot, one of its two frames at this scale over the panel.
    const auto *judge = control<platform::ImageBox>("imgJudge");
    const QPoint corner = onSurface(judge, ratio).topLeft().toPoint();
    const bool mascot = std::ranges::any_of(std::array{"nupo1", "nupo2"}, [&](const char *name) {
        const QImage frame = bake(name, "ico", ratio);
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (qAlpha(frame.pixel(x, y)) == 255
                    && screen.pixel(corner + QPoint(x, y)) != (frame.pixel(x, y) | 0xFF000000))
                    return false;
        return true;
    });
    if (!mascot)
        return QStringLiteral("the mascot's square shows neither frame at %1").arg(ratio);

    // Each choice box's border whole, and the row inside it white above and
    // below a typed line.
    const int border = std::max(1, int(std::lround(ratio)));
    for (const char *name : choiceBoxes) {
        const auto *box = control<QLineEdit>(name);
        const QRect lined = onSurface(box, ratio).toRect();
        const QRect inside = lined.adjusted(border, border, -border, -border);
        for (int x = lined.left(); x <= lined.right(); ++x)
            for (int y : {lined.top(), lined.bottom()})
                if (screen.pixel(x, y) != box->palette().color(QPalette::WindowText).rgb())
                    return QStringLiteral("%1's border is broken at %2,%3 (%4) at %5")
                        .arg(name)
                        .arg(x)
                        .arg(y)
                        .arg(colour(screen.pixel(x, y)))
                        .arg(ratio);
        for (int x = inside.left(); x <= inside.right(); ++x)
            for (int y : {inside.top(), inside.bottom()})
                if (screen.pixel(x, y) != qRgb(255, 255, 255))
                    return QStringLiteral("at %1, %2 touches the %3 border of %4 at %5,%6, in %7 px")
                        .arg(ratio)
                        .arg(box->text(), y == inside.top() ? QStringLiteral("top") : QStringLiteral("bottom"),
                             QString::fromLatin1(name))
                        .arg(x)
                        .arg(y)
                        .arg(QFontInfo(box->font()).pixelSize());
    }
    return {};
}

// The scales of the screens in the order the window visits them, from
// NUPO_MOVES; every one comes back to 1 once.
void ScreenMoveTest::movesBetweenScales_data()
{
    QTest::addColumn<qreal>("scale");
    int move = 0;
    for (const QString &scale : qEnvironmentVariable("NUPO_MOVES").split(u' ', Qt::SkipEmptyParts))
        QTest::addRow("%d: to the screen at %s", ++move, qPrintable(scale)) << scale.toDouble();
}

void ScreenMoveTest::movesBetweenScales()
{
    QFETCH(qreal, scale);
    moveTo(scale);
    QString seen;
    const bool whole = QTest::qWaitFor(
        [&] {
            const qreal ratio = form->devicePixelRatioF();
            seen = ratio != scale ? QStringLiteral("the window's device pixel ratio is %1").arg(ratio)
                                  : differences(shown(ratio), ratio);
            return seen.isEmpty();
        },
        10000);
    QVERIFY2(whole, qPrintable(QStringLiteral("moved to the screen at %1: %2").arg(scale).arg(seen)));
}

QTEST_MAIN(ScreenMoveTest)
#include "screen_move_test.moc"

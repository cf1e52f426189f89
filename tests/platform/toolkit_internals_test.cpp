#include "platform/accessibility/accessible_factory.h"
#include "platform/desktop/painted_palette.h"
#include "platform/desktop/warning_box.h"

#include <QAccessible>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPalette>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

const QString title = QStringLiteral("ヌポの判断");
const QString warning = QStringLiteral("決めたいことを入力してね。");

} // namespace

// What the toolkit does inside, unpromised by its interfaces, that the
// warning box relies on; each checked by what the user gets of it, so that
// a toolkit that does otherwise fails here, offscreen.
class ToolkitInternalsTest final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void warningBoxHasRoomForItsTitle();
    void warningTextIsReadWithItsButton();
    void paintedPaletteOutlastsTheDesktopsScheme();

private:
    // Opens the warning box, checks it once it shows at its own size, and
    // closes it; returns what the check found wrong, or that no box showed.
    QString whileWarningShows(const std::function<QString(QMessageBox &)> &check);
};

void ToolkitInternalsTest::initTestCase()
{
    platform::installAccessibleInterfaces();
}

QString ToolkitInternalsTest::whileWarningShows(const std::function<QString(QMessageBox &)> &check)
{
    QWidget window;
    window.setFixedSize(327, 317);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return QStringLiteral("the window never showed");
    QString found = QStringLiteral("no warning box showed within 5 s");
    const QDeadlineTimer deadline(5000);
    QTimer poll;
    poll.callOnTimeout([&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        const bool shown = box && box->windowHandle() && box->windowHandle()->isExposed();
        if (shown)
            found = check(*box);
        if (box && (shown || deadline.hasExpired()))
            box->button(QMessageBox::Ok)->click();
    });
    poll.start(10);
    platform::showWarningBox(window, title, warning, {});
    return found;
}

// The box lays itself out on a grid, and takes a spacer added to it as
// room: it is wide enough for its bold title between title bar buttons.
void ToolkitInternalsTest::warningBoxHasRoomForItsTitle()
{
    const QString wrong = whileWarningShows([](QMessageBox &box) {
        int titleWidth = 0;
        for (QFont font : {box.font(), QFontDatabase::systemFont(QFontDatabase::TitleFont)}) {
            font.setBold(true);
            titleWidth = std::max(titleWidth, QFontMetrics(font).horizontalAdvance(title));
        }
        // Three buttons of a 30-pixel title bar on either side.
        const int needed = titleWidth + 2 * 3 * 30;
        return box.width() >= needed
            ? QString()
            : QStringLiteral("the box is %1 pixels wide, its title needs %2").arg(box.width()).arg(needed);
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// The box's main text, a label the toolkit names qt_msgbox_label, gets the
// warning's own accessible face, which names the OK button as labelled by it.
void ToolkitInternalsTest::warningTextIsReadWithItsButton()
{
    const QString wrong = whileWarningShows([](QMessageBox &box) {
        const QLabel *text = nullptr;
        for (const QLabel *label : box.findChildren<QLabel *>())
            if (!label->text().isEmpty())
                text = label;
        if (!text)
            return QStringLiteral("the box shows no text");
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(const_cast<QLabel *>(text));
        QAccessibleInterface *ok = QAccessible::queryAccessibleInterface(box.button(QMessageBox::Ok));
        if (!face || face->text(QAccessible::Name) != warning)
            return QStringLiteral("the box's text is not read as the warning");
        for (const auto &[other, relation] : face->relations(QAccessible::Labelled))
            if (other == ok)
                return QString();
        return QStringLiteral("the box's text has no relation to its OK button: it has the toolkit's face, not the "
                              "warning's");
    });
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// A widget takes a changed application palette for each role its own palette
// has not set; the painted palette counts every role as set.
void ToolkitInternalsTest::paintedPaletteOutlastsTheDesktopsScheme()
{
    const QPalette desktops = QApplication::palette();
    QWidget window;
    window.setPalette(platform::paintedPalette());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QPalette dark(QColor(0x30, 0x30, 0x30), QColor(0x20, 0x20, 0x20));
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        dark.setColor(QPalette::ColorRole(role), QColor(0x10, 0x20, 0x30 + role));
    QApplication::setPalette(dark);
    QCoreApplication::processEvents();
    const QPalette painted = platform::paintedPalette();
    const QMetaEnum groups = QMetaEnum::fromType<QPalette::ColorGroup>();
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    QStringList changed;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int i = 0; i < QPalette::NColorRoles; ++i) {
            const auto role = QPalette::ColorRole(i);
            if (window.palette().color(group, role) != painted.color(group, role))
                changed << QLatin1String(groups.valueToKey(group)) + u' ' + QLatin1String(roles.valueToKey(role));
        }
    QApplication::setPalette(desktops);
    QVERIFY2(changed.isEmpty(),
             qPrintable(QStringLiteral("the desktop's scheme reached ") + changed.join(QStringLiteral(", "))));
}

QTEST_MAIN(ToolkitInternalsTest)
#include "toolkit_internals_test.moc"

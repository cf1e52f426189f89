// What a push button shows once it is released, whether the release clicked
// it or not, and once it is shown again after its click hid it: the button
// paints its release in the pass after the click, and it must be what the
// button paints afresh as it is then.

#include "platform/controls/push_button.h"

#include <QApplication>
#include <QScreen>
#include <QTest>

#include <functional>

namespace {

QImage rgb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The button as the window's surface holds it, which the offscreen screen hands out.
QImage onScreen(const QWidget &button)
{
    const QWidget *window = button.window();
    const QRect place(button.mapTo(window, QPoint(0, 0)), button.size());
    return rgb(
        window->screen()->grabWindow(window->winId(), place.x(), place.y(), place.width(), place.height()).toImage());
}

QImage afresh(QWidget &button)
{
    return rgb(button.grab().toImage());
}

int differing(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height();
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// A window with a panel that holds the button, and what the button's click does.
struct Fixture {
    QWidget window;
    QWidget panel{&window};
    platform::PushButton button{&panel};

    explicit Fixture(bool clickHidesPanel)
    {
        window.resize(240, 120);
        panel.setGeometry(0, 0, 240, 120);
        panel.setAutoFillBackground(true);
        button.setText(QStringLiteral("もういちど"));
        button.setGeometry(40, 40, 120, 32);
        if (clickHidesPanel)
            QObject::connect(&button, &QPushButton::clicked, &panel, &QWidget::hide);
        window.show();
    }
};

using Release = std::function<void(QWidget &)>;

} // namespace

class PushButtonTest final : public QObject {
    Q_OBJECT

private slots:
    void releaseReachesTheScreen_data();
    void releaseReachesTheScreen();
};

void PushButtonTest::releaseReachesTheScreen_data()
{
    QTest::addColumn<Release>("press");
    QTest::addColumn<Release>("release");
    QTest::addColumn<bool>("clickHidesPanel");
    const Release mouseDown = [](QWidget &button) { QTest::mousePress(&button, Qt::LeftButton); };
    const Release mouseUp = [](QWidget &button) { QTest::mouseRelease(&button, Qt::LeftButton); };
    const Release spaceDown = [](QWidget &button) { QTest::keyPress(&button, Qt::Key_Space); };
    const Release spaceUp = [](QWidget &button) { QTest::keyRelease(&button, Qt::Key_Space); };
    QTest::newRow("clicked, left shown") << mouseDown << mouseUp << false;
    QTest::newRow("clicked by Space, left shown") << spaceDown << spaceUp << false;
    QTest::newRow("clicked, hidden by the click, shown again") << mouseDown << mouseUp << true;
    QTest::newRow("clicked by Space, hidden by the click, shown again") << spaceDown << spaceUp << true;
}

void PushButtonTest::releaseReachesTheScreen()
{
    QFETCH(Release, press);
    QFETCH(Release, release);
    QFETCH(bool, clickHidesPanel);
    Fixture fixture(clickHidesPanel);
    QWidget &button = fixture.button;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    button.setFocus();
    QVERIFY(QTest::qWaitFor([&] { return onScreen(button) == afresh(button); }, 5000));
    const QImage released = onScreen(button);

    press(button);
    // Unless the press shows, the release has nothing to undo: the test would prove nothing.
    QVERIFY2(QTest::qWaitFor([&] { return onScreen(button) != released; }, 5000),
             "the pressed button never showed on the screen");
    release(button);
    if (clickHidesPanel) {
        QVERIFY2(fixture.panel.isHidden(), "the click did not hide the panel");
        fixture.panel.show();
    }
    if (!QTest::qWaitFor([&] { return onScreen(button) == afresh(button); }, 5000))
        QFAIL(qPrintable(QStringLiteral("%1 of the button's %2 pixels on the screen are not what it paints afresh "
                                        "(%3 differ from its face before the press)")
                             .arg(differing(onScreen(button), afresh(button)))
                             .arg(released.width() * released.height())
                             .arg(differing(onScreen(button), released))));
}

QTEST_MAIN(PushButtonTest)
#include "push_button_test.moc"

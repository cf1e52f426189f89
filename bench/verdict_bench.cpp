// Time from a click on the mascot to the verdict on screen, measured inside
// the process, against the floor window putting the same verdict on its label;
// and from a click on the return button until every box of the input screen
// is on screen again.

#include "bench/floor_window.h"
#include "bench/paint_watch.h"
#include "platform/desktop/display_connection.h"
#include "platform/random/clock_seeded_generator.h"
#include "ui/form1.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

const QString topic = QStringLiteral("お昼ごはん");
const std::array<QString, 7> words = {
    QStringLiteral("ラーメン"), QStringLiteral("カレー"), QStringLiteral("うどん"), QStringLiteral("そば"),
    QStringLiteral("寿司"),     QStringLiteral("パスタ"), QStringLiteral("ピザ"),
};

// Seven choices, each its word repeated to the given length.
std::array<QString, 7> choicesOf(qsizetype length)
{
    std::array<QString, 7> choices;
    for (std::size_t i = 0; i < words.size(); ++i) {
        while (choices[i].size() < length)
            choices[i] += words[i];
        choices[i].truncate(length);
    }
    return choices;
}

const std::array<QString, 7> shortChoices = words;
const std::array<QString, 7> longChoices = choicesOf(100'000);

// Lets the window paint and flush what it has to, as between a user's clicks,
// so that no paint is left for the next timing; it paints nothing more than
// the click asked for.
void settle()
{
    QCoreApplication::processEvents();
    QTest::qWait(2);
    QCoreApplication::processEvents();
}

void time(benchmark::State &state, Clock::time_point start, bool painted)
{
    if (!painted)
        state.SkipWithError("the verdict was not painted within five seconds");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

QLineEdit *box(ui::Form1 &window, const QString &name)
{
    return window.findChild<QLineEdit *>(name);
}

QLineEdit *choiceBox(ui::Form1 &window, std::size_t index)
{
    return box(window, QStringLiteral("txt%1").arg(index + 1));
}

void showFilled(benchmark::State &state, ui::Form1 &window, const std::array<QString, 7> &choices)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window was never exposed");
    box(window, QStringLiteral("Odai"))->setText(topic);
    for (std::size_t i = 0; i < choices.size(); ++i)
        choiceBox(window, i)->setText(choices[i]);
}

void programVerdict(benchmark::State &state, const std::array<QString, 7> &choices)
{
    platform::ClockSeededGenerator generator;
    ui::Form1 window(generator);
    showFilled(state, window, choices);
    auto *mascot = window.findChild<QWidget *>(QStringLiteral("imgJudge"));
    auto *back = window.findChild<QWidget *>(QStringLiteral("comBack"));
    auto *verdict = window.findChild<QLabel *>(QStringLiteral("lblKekka"));
    PaintWatch watch{verdict};
    settle();

    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        time(state, start, watch.runUntilPainted([mascot] { QTest::mouseClick(mascot, Qt::LeftButton); }));
        QTest::mouseClick(back, Qt::LeftButton);
        settle();
    }
    if (!verdict->text().startsWith(topic + QStringLiteral("は")))
        state.SkipWithError("the click gave no verdict");
}

// The focus is in the box named before each judgement, as where the user typed last.
void programReturn(benchmark::State &state, const std::array<QString, 7> &choices, const QString &typedLast)
{
    platform::ClockSeededGenerator generator;
    ui::Form1 window(generator);
    showFilled(state, window, choices);
    if (!QTest::qWaitForWindowActive(&window))
        state.SkipWithError("the window never became active");
    auto *mascot = window.findChild<QWidget *>(QStringLiteral("imgJudge"));
    auto *back = window.findChild<QWidget *>(QStringLiteral("comBack"));
    PaintWatch watch{box(window, QStringLiteral("Odai")), choiceBox(window, 0), choiceBox(window, 1),
                     choiceBox(window, 2),                choiceBox(window, 3), choiceBox(window, 4),
                     choiceBox(window, 5),                choiceBox(window, 6)};
    settle();

    for (auto _ : state) {
        box(window, typedLast)->setFocus();
        QTest::mouseClick(mascot, Qt::LeftButton);
        settle();
        const Clock::time_point start = Clock::now();
        time(state, start, watch.runUntilPainted([back] { QTest::mouseClick(back, Qt::LeftButton); }));
    }
    if (window.findChild<QWidget *>(QStringLiteral("Kekka"))->isVisible())
        state.SkipWithError("the click left the result screen shown");
}

void floorVerdict(benchmark::State &state, const std::array<QString, 7> &choices)
{
    FloorWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window was never exposed");
    QLabel *label = window.label();
    PaintWatch watch{label};
    settle();

    std::size_t next = 0;
    for (auto _ : state) {
        const QString verdict = topic + QStringLiteral("は") + choices[next] + QStringLiteral("に決まり！");
        next = (next + 1) % choices.size();
        const Clock::time_point start = Clock::now();
        time(state, start, watch.runUntilPainted([label, &verdict] { label->setText(verdict); }));
        label->clear();
        settle();
    }
}

} // namespace

BENCHMARK_CAPTURE(programVerdict, short, shortChoices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(floorVerdict, short, shortChoices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(programVerdict, long, longChoices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(floorVerdict, long, longChoices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(programReturn, short, shortChoices, QStringLiteral("Odai"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(programReturn, long, longChoices, QStringLiteral("Odai"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(programReturn, long_typed_last, longChoices, QStringLiteral("txt7"))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    // Paints reach the display as they do in the program, which makes the
    // same choice before its application exists; the floor's label, in this
    // process too, is the faster for it.
    platform::sendPaintsOverTheConnection();
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

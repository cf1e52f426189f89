// Time from a click on the mascot to the verdict on screen, measured inside
// the process, against the floor window putting the same verdict on its label.

#include "floor_window.h"
#include "form1.h"
#include "paint_watch.h"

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

// Paints the whole window at once, so that no paint is left for the next timing.
void settle(QWidget &window)
{
    QCoreApplication::processEvents();
    window.repaint();
    QCoreApplication::processEvents();
}

void time(benchmark::State &state, Clock::time_point start, bool painted)
{
    if (!painted)
        state.SkipWithError("the verdict was not painted within five seconds");
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
}

void programVerdict(benchmark::State &state, const std::array<QString, 7> &choices)
{
    Form1 window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window was never exposed");
    window.findChild<QLineEdit *>(QStringLiteral("Odai"))->setText(topic);
    for (std::size_t i = 0; i < choices.size(); ++i)
        window.findChild<QLineEdit *>(QStringLiteral("txt%1").arg(i + 1))->setText(choices[i]);
    auto *mascot = window.findChild<QWidget *>(QStringLiteral("imgJudge"));
    auto *back = window.findChild<QWidget *>(QStringLiteral("comBack"));
    auto *verdict = window.findChild<QLabel *>(QStringLiteral("lblKekka"));
    PaintWatch watch(*verdict);
    settle(window);

    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        time(state, start, watch.runUntilPainted([mascot] { QTest::mouseClick(mascot, Qt::LeftButton); }));
        QTest::mouseClick(back, Qt::LeftButton);
        settle(window);
    }
    if (!verdict->text().startsWith(topic + QStringLiteral("は")))
        state.SkipWithError("the click gave no verdict");
}

void floorVerdict(benchmark::State &state, const std::array<QString, 7> &choices)
{
    FloorWindow window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        state.SkipWithError("the window was never exposed");
    QLabel *label = window.label();
    PaintWatch watch(*label);
    settle(window);

    std::size_t next = 0;
    for (auto _ : state) {
        const QString verdict = topic + QStringLiteral("は") + choices[next] + QStringLiteral("に決まり！");
        next = (next + 1) % choices.size();
        const Clock::time_point start = Clock::now();
        time(state, start, watch.runUntilPainted([label, &verdict] { label->setText(verdict); }));
        label->clear();
        settle(window);
    }
}

} // namespace

BENCHMARK_CAPTURE(programVerdict, short, shortChoices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(floorVerdict, short, shortChoices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(programVerdict, long, longChoices)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(floorVerdict, long, longChoices)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    QApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

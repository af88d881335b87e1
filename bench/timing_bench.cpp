// The real-time figures of the clock's services, which the tests bound only loosely so that
// they hold on a loaded machine:
// - how late after the turn of the second a timer on the second ticks (the header clock),
//   against a plain precise Qt timer aimed at the same moment;
// - how long the measurement threads take to go when their owner goes while two workers
//   sleep between readings, against waking and joining one bare thread.
// Each figure is the time of one event (manual time), its ratio against its baseline from
// the same run.
#include "domain/measure/testsession.h"
#include "platform/clock.h"
#include "platform/measurementthread.h"
#include "platform/timerservice.h"
#include "support/services.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

double secondsSince(Steady::time_point start) {
    return std::chrono::duration<double>(Steady::now() - start).count();
}

// Seconds after the turn of the second at which a timer on the second ticks.
void OnTheSecondLateness(benchmark::State& state) {
    for (auto _ : state) {
        Clock clock(TimeMode::Host);
        TimerService timers(clock);
        QEventLoop loop;
        int late = 0;
        timers.start(
            1, 1, 100,
            [&](int) {
                late = 1000 - clock.msToNextSecond();
                loop.quit();
            },
            HostCadence::OnTheSecond);
        loop.exec();
        timers.kill(1, 1);
        state.SetIterationTime(late / 1000.0);
    }
}
BENCHMARK(OnTheSecondLateness)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// A precise single-shot Qt timer aimed at the next turn of the host's second.
void PreciseTimerBaseline(benchmark::State& state) {
    for (auto _ : state) {
        const auto now = std::chrono::system_clock::now();
        const auto next = std::chrono::ceil<std::chrono::seconds>(now + std::chrono::milliseconds(1));
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
        const auto due = Steady::now() + wait;
        QEventLoop loop;
        double late = 0;
        QTimer::singleShot(wait, Qt::PreciseTimer, [&] {
            late = std::chrono::duration<double>(Steady::now() - due).count();
            loop.quit();
        });
        loop.exec();
        state.SetIterationTime(std::max(late, 0.0));
    }
}
BENCHMARK(PreciseTimerBaseline)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The owner of two workers asleep between readings goes: every worker is woken and joined.
void WorkersJoinedAtExit(benchmark::State& state) {
    for (auto _ : state) {
        probe::Services s(TimeMode::Host);
        TestSession first, second;
        std::optional<MeasurementThreads> threads(std::in_place, s.ui);
        threads->start(first, 1000, beginMeasurement(first));
        threads->start(second, 1000, beginMeasurement(second));
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // both asleep by now
        const auto start = Steady::now();
        threads.reset();
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(WorkersJoinedAtExit)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// One bare thread asleep on a condition variable, woken and joined.
void ThreadJoinBaseline(benchmark::State& state) {
    for (auto _ : state) {
        std::mutex mutex;
        std::condition_variable wake;
        bool stop = false;
        std::optional<std::jthread> thread(std::in_place, [&] {
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::seconds(1), [&] { return stop; });
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto start = Steady::now();
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        thread.reset();
        state.SetIterationTime(secondsSince(start));
    }
}
BENCHMARK(ThreadJoinBaseline)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

// The console report, then each figure as a multiple of its own baseline from the same run.
class PairReporter : public benchmark::ConsoleReporter {
public:
    explicit PairReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : m_pairs(std::move(pairs)) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [figure, baseline] : m_pairs)
            if (m_times.count(figure) && m_times[baseline] > 0)
                std::printf("%s / %s = %.2f\n", figure.c_str(), baseline.c_str(),
                            m_times[figure] / m_times[baseline]);
    }

private:
    std::vector<std::pair<std::string, std::string>> m_pairs;
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PairReporter reporter(
        {{"OnTheSecondLateness", "PreciseTimerBaseline"}, {"WorkersJoinedAtExit", "ThreadJoinBaseline"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

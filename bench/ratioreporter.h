#pragma once
// The console report, followed by every benchmark's time as a multiple of the baseline
// measured in the same run.
#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string baseline = "EmptyDialogBaseline") : m_baseline(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto baseline = m_times.find(m_baseline);
        if (baseline == m_times.end() || baseline->second <= 0)
            return;
        for (const auto& [name, time] : m_times)
            if (name != baseline->first)
                std::printf("%s / %s = %.2f\n", name.c_str(), m_baseline.c_str(), time / baseline->second);
    }

private:
    std::string m_baseline;
    std::map<std::string, double> m_times;
};

// The baseline of the chart programs: an empty 800 x 480 dialog, painted once.
inline void EmptyDialogBaseline(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        dialog.resize(800, 480);
        QPixmap picture = dialog.grab();
        benchmark::DoNotOptimize(picture);
    }
}

// The main of a benchmark program over the screens: the application object on the offscreen
// platform unless told otherwise, then every benchmark, reported with its ratio to baseline.
inline int runBenchmarksWithRatios(int argc, char** argv,
                                   const std::string& baseline = "EmptyDialogBaseline") {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(baseline);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// Cost of composing the test screen's reaction curve, against opening and painting an empty
// full-screen dialog in the same run.
#include "domain/charts/chartcontext.h"
#include "platform/imagecanvas.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// A three-minute reading, one point per second, on a chart of the test screen's size.
void fillReactionChart(ChartContext& chart) {
    chart.kind = ReactionKind;
    chart.ConfigureScreenStyle();
    chart.SetPlotRect(Rect{0, 0, 480, 300});
    chart.xCaption = "(s)";
    chart.yCaption = "(Abs)";
    chart.xMin = 0;
    chart.xMax = 180;
    chart.yCentre = 0;
    chart.yHalfRange = 0.3f;
    chart.ClearPoints();
    for (int i = 0; i <= 180; ++i) {
        chart.AddPoint(static_cast<float>(i), 0.0f);
    }
}

void ReactionChartWithBackground(benchmark::State& state) {
    ChartContext chart;
    fillReactionChart(chart);
    ImageCanvas target(480, 300);
    for (auto _ : state) {
        chart.DrawReactionCurve(target, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReactionChartWithBackground)->Unit(benchmark::kMicrosecond);

void ReactionChartReusingBackground(benchmark::State& state) {
    ChartContext chart;
    fillReactionChart(chart);
    ImageCanvas target(480, 300);
    chart.DrawReactionCurve(target, 1);
    for (auto _ : state) {
        chart.DrawReactionCurve(target, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReactionChartReusingBackground)->Unit(benchmark::kMicrosecond);

BENCHMARK(EmptyDialogBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithRatios(argc, argv);
}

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

// A chart drawn again from the same inputs is only copied; taking its background surface (as
// a new reading's chart does not, but any change to the range would) makes it compose both
// the background and the curve in every iteration.
void ReactionChartWithBackground(benchmark::State& state) {
    ChartContext chart;
    fillReactionChart(chart);
    ImageCanvas target(480, 300);
    for (auto _ : state) {
        chart.GridSurface(target);
        chart.DrawReactionCurve(target, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReactionChartWithBackground)->Unit(benchmark::kMicrosecond);

// The curve composed on the background composed before (a new reading): taking the
// composition surface makes it compose the curve again.
void ReactionChartReusingBackground(benchmark::State& state) {
    ChartContext chart;
    fillReactionChart(chart);
    ImageCanvas target(480, 300);
    chart.DrawReactionCurve(target, 1);
    for (auto _ : state) {
        chart.DrawSurface(target);
        chart.DrawReactionCurve(target, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReactionChartReusingBackground)->Unit(benchmark::kMicrosecond);

// The same chart painted again unchanged (the test screen opened on its empty chart): the last
// composition copied.
void ReactionChartShownAgain(benchmark::State& state) {
    ChartContext chart;
    fillReactionChart(chart);
    ImageCanvas target(480, 300);
    chart.DrawReactionCurve(target, 1);
    for (auto _ : state) {
        chart.DrawReactionCurve(target, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(ReactionChartShownAgain)->Unit(benchmark::kMicrosecond);

BENCHMARK(EmptyDialogBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithRatios(argc, argv);
}

// Cost of composing and showing the QC chart (20 results) and the calibration curve (10
// standards) at the size the records screens show them, against opening and painting an empty
// full-screen dialog in the same run.
#include "domain/charts/calibrationchart.h"
#include "domain/charts/chartcontext.h"
#include "domain/charts/qcchart.h"
#include "platform/imagecanvas.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

namespace {

// The records screens' chart area.
constexpr int kWidth = 525;
constexpr int kHeight = 422;

// A window that paints the chart through the program's canvas, as the screens do.
class ChartWindow : public QWidget {
public:
    // The window has the size of the baseline's empty dialog, so the ratio compares equal areas.
    // The plot ends at x 270 + 525 = 795 and y 50 + 422 = 472, inside it.
    explicit ChartWindow(std::function<void(Canvas&)> draw) : m_draw(std::move(draw)) { resize(800, 480); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Declared after the painter it draws through, so it is destroyed first.
        PainterCanvas target(painter);
        m_draw(target);
    }

private:
    std::function<void(Canvas&)> m_draw;
};

void fillQcChart(ChartContext& chart) {
    chart.kind = QcKind;
    chart.ConfigureScreenStyle();
    chart.SetPlotRect(Rect{270, 50, 270 + kWidth, 50 + kHeight});
    chart.ClearPoints();
    const std::int32_t start = 1765184711; // 8 December 2025
    for (int i = 0; i < 20; ++i) {
        // The step of 90061 s is one day, one hour, one minute and one second, so both date and
        // time of day change from point to point. As 7 and 20 share no factor, the 20 results take
        // each value from 78 to 97 once, which gives the mean of 87.5 and the deviation of about
        // 5.8 set below.
        chart.AddQcPoint(start + i * 90061, static_cast<float>(78 + (i * 7) % 20));
    }
    chart.startDate = start;
    // The date of the last point, i = 19.
    chart.endDate = start + 19 * 90061;
    chart.mean = 87.5f;
    chart.sd = 5.8f;
    chart.caption = "Result: out of control";
}

void fillCalibrationCurve(ChartContext& chart) {
    chart.kind = CalibrationKind;
    chart.ConfigureScreenStyle();
    chart.SetPlotRect(Rect{270, 50, 270 + kWidth, 50 + kHeight});
    chart.ClearPoints();
    chart.AddPoint(0, 0);
    for (int i = 1; i <= 10; ++i) {
        // A quadratic curve: 0.005 at i = 1, 0.125 at 5 and 0.5 at 10, which just fills the y
        // range of 0.25 ± 0.25.
        chart.AddPoint(static_cast<float>(i), 0.05f * static_cast<float>(i * i) / 10.0f);
    }
    chart.xCaption = "C";
    chart.yCaption = "Abs";
    chart.xMin = 0;
    chart.xMax = 10;
    chart.yCentre = 0.25f;
    chart.yHalfRange = 0.25f;
    chart.xDivisions = 5;
    chart.yDivisions = 5;
}

void QcChartComposedAndShown(benchmark::State& state) {
    ChartContext chart;
    fillQcChart(chart);
    // The lambda holds the chart by reference, so the chart is declared before the window and
    // outlives it.
    ChartWindow window([&](Canvas& target) { DrawQcChart(chart, target, 1); });
    for (auto _ : state) {
        QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(QcChartComposedAndShown)->Unit(benchmark::kMicrosecond);

void QcChartShownAgain(benchmark::State& state) {
    ChartContext chart;
    fillQcChart(chart);
    // Only the first paint passes 1. That paint falls inside the timed loop, so its cost is spread
    // over the iterations.
    int redraw = 1;
    ChartWindow window([&](Canvas& target) {
        DrawQcChart(chart, target, redraw);
        redraw = 0;
    });
    for (auto _ : state) {
        QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(QcChartShownAgain)->Unit(benchmark::kMicrosecond);

void CalibrationCurveComposedAndShown(benchmark::State& state) {
    ChartContext chart;
    fillCalibrationCurve(chart);
    ChartWindow window([&](Canvas& target) { DrawCalibrationCurve(chart, target); });
    for (auto _ : state) {
        QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(CalibrationCurveComposedAndShown)->Unit(benchmark::kMicrosecond);

// Must stay registered under this name: the reporter looks it up among the run's times and prints
// no ratios without it.
BENCHMARK(EmptyDialogBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarksWithRatios(argc, argv);
}

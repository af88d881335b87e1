/*
 * Draws calibration charts into an in-memory canvas and checks them in two ways: by the texts and
 * lines the context recorded for its last drawing, and by pixels read back from the canvas. The
 * fixture styles and places the chart for each test; a test then loads standards, if it needs
 * them, before it draws. Recorded lines are in chart coordinates, so pixel checks add the corner
 * of kArea.
 */
#include "domain/charts/calibrationchart.h"

#include "chartfixture.h"
#include "domain/charts/memorycanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr Rect kArea{10, 20, 410, 270};
constexpr Colour kGrid = rgb(0, 80, 0);

class CalibrationChartTest : public ::testing::Test {
protected:
    ChartContext chart;
    MemoryCanvas target{420, 280};

    void SetUp() override {
        chart.kind = CalibrationKind;
        chart.ConfigureScreenStyle();
        chart.SetPlotRect(kArea);
    }

    // Puts the origin before the given standards, which must not be empty and must end with the
    // largest x, because the last one sets xMax. Centre and half range are both half the largest
    // absorbance, so 3.6 gives 1.8 plus or minus 1.8, a scale from 0 to 3.6.
    void standards(const std::vector<ChartPoint>& points, float largestAbsorbance) {
        chart.ClearPoints();
        chart.AddPoint(0, 0);
        for (const ChartPoint& p : points) {
            chart.AddPoint(p.x, p.y);
        }
        chart.xMin = 0;
        chart.xMax = points.back().x;
        chart.yCentre = largestAbsorbance / 2;
        chart.yHalfRange = largestAbsorbance / 2;
    }

    int gridPixels() const {
        int n = 0;
        for (int y = 0; y < target.height(); ++y) {
            for (int x = 0; x < target.width(); ++x) {
                n += target.pixel(x, y) == kGrid ? 1 : 0;
            }
        }
        return n;
    }
};

TEST_F(CalibrationChartTest, OneStandardRunsFromTheOriginToTheTopRightCorner) {
    standards({{2.0f, 0.05f}}, 0.05f);
    DrawCalibrationCurve(chart, target);
    const std::vector<std::string> expected = {"C",     "Abs",   "0.000", "0.400", "0.800", "1.200", "1.600",
                                               "2.000", "0.000", "0.010", "0.020", "0.030", "0.040", "0.050"};
    EXPECT_EQ(drawnTexts(chart), expected);
    const int x0 = chart.leftMargin;
    const int y0 = kArea.height() - chart.bottomMargin;
    const int w = chart.PlotWidth();
    const int h = chart.PlotHeight();
    ASSERT_EQ(chart.lastDrawing().lines.size(), 1u);
    EXPECT_EQ(chart.lastDrawing().lines[0], (DrawnLine{x0, y0, x0 + w, y0 - h}));
    EXPECT_EQ(target.pixel(kArea.left + x0 + w, kArea.top + y0 - h), rgb(255, 0, 255)); // marker
}

TEST_F(CalibrationChartTest, ScaleDecimalsFollowTheValue) {
    standards({{6.9f, 1.05f}, {15.09f, 3.6f}}, 3.6f);
    DrawCalibrationCurve(chart, target);
    // Five divisions of 15.09 are 3.018 apart; the fourth, 12.072, is above 10 and so loses its
    // third decimal.
    for (const char* label : {"0.000", "3.018", "6.036", "9.054", "12.07", "15.09", "3.600"}) {
        EXPECT_TRUE(drew(chart, label)) << label;
    }
    standards({{500.0f, 1.0f}}, 1.0f); // 100 exactly keeps two decimals
    DrawCalibrationCurve(chart, target);
    for (const char* label : {"100.00", "200.0", "500.0"}) {
        EXPECT_TRUE(drew(chart, label)) << label;
    }
    standards({{50.0f, 1.0f}}, 1.0f); // 10 exactly keeps three
    DrawCalibrationCurve(chart, target);
    for (const char* label : {"10.000", "20.00", "50.00"}) {
        EXPECT_TRUE(drew(chart, label)) << label;
    }
}

TEST_F(CalibrationChartTest, EmptyChartShowsGridAxesAndCaptionsOnly) {
    DrawCalibrationCurve(chart, target);
    EXPECT_EQ(drawnTexts(chart), (std::vector<std::string>{"C", "Abs"}));
    EXPECT_TRUE(chart.lastDrawing().lines.empty());
    EXPECT_GT(gridPixels(), 0);
    EXPECT_EQ(target.pixel(kArea.left + chart.leftMargin, kArea.top + 100), rgb(0, 255, 0)); // y axis
}

TEST_F(CalibrationChartTest, BackgroundIsComposedOnceForTheContext) {
    // Both counts are taken without standards, since a curve or marker could cover grid pixels and
    // change the number.
    DrawCalibrationCurve(chart, target);
    const int first = gridPixels();
    // Later divisions change the scales but not the grid composed first.
    chart.xDivisions = 2;
    chart.yDivisions = 2;
    DrawCalibrationCurve(chart, target);
    EXPECT_EQ(gridPixels(), first);
    // The labels do follow the new divisions: 2.0 / 2 gives steps of 1.000, and 0.05 / 2 gives
    // 0.025.
    standards({{2.0f, 0.05f}}, 0.05f);
    DrawCalibrationCurve(chart, target);
    EXPECT_EQ(drawnTexts(chart),
              (std::vector<std::string>{"C", "Abs", "0.000", "1.000", "2.000", "0.000", "0.025", "0.050"}));
}

} // namespace

#include "domain/charts/qcchart.h"

#include "chartfixture.h"
#include "domain/charts/memorycanvas.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int64_t kNoon = 1767614400; // 5 January 2026 12:00 UTC
constexpr std::int64_t kDay = 86400;
constexpr Rect kArea{10, 20, 610, 320};

class QcChartTest : public ::testing::Test {
protected:
    UtcZone zone;
    ChartContext chart;
    MemoryCanvas target{620, 330};

    void SetUp() override {
        chart.kind = QcKind;
        chart.ConfigureScreenStyle();
        chart.SetPlotRect(kArea);
        target.fillRect(Rect{0, 0, 620, 330}, White);
    }

    void fill(const std::vector<std::int64_t>& dates, const std::vector<float>& values, float mean,
              float sd) {
        chart.ClearPoints();
        for (std::size_t i = 0; i < dates.size(); ++i) {
            chart.AddQcPoint(static_cast<std::int32_t>(dates[i]), values[i]);
        }
        chart.startDate = dates.front();
        chart.endDate = dates.back();
        chart.mean = mean;
        chart.sd = sd;
        chart.caption = "Result: under control";
    }

    // n dates from noon on, `step` seconds apart.
    static std::vector<std::int64_t> dates(int n, std::int64_t step) {
        std::vector<std::int64_t> out;
        for (int i = 0; i < n; ++i) {
            out.push_back(kNoon + i * step);
        }
        return out;
    }
};

TEST_F(QcChartTest, TwentyRecordsMakeThreeWeeksScaledByFourSd) {
    std::vector<float> values(20, 188.0f);
    values[0] = 178.0f;
    values[1] = 197.0f;
    fill(dates(20, 90061), values, 188.5f, 5.5f);
    DrawQcChart(chart, target, 1);

    EXPECT_EQ(chart.xDivisions, 3);
    EXPECT_EQ(chart.xMax, 21.0f);
    EXPECT_EQ(chart.endDate, kNoon + 21 * kDay);
    EXPECT_EQ(chart.yDivisions, 8);
    EXPECT_EQ(chart.yCentre, 188.5f);
    EXPECT_EQ(chart.yHalfRange, 22.0f);
    const std::vector<std::string> expected = {
        "01-05-2026", "01-12-2026", "01-19-2026", "01-26-2026", // x labels
        "166.50",     "-4SD",       "172.00",     "-3SD",
        "177.50",     "-2SD", // the spread 19 gives two decimals
        "183.00",     "-1SD",       "188.50",     "AVG",
        "194.00",     "1SD",        "199.50",     "2SD",
        "205.00",     "3SD",        "210.50",     "4SD", //
        "AVG:188.5",  "SD:5.5",     "CV:0.0",     "Result: under control"};
    EXPECT_EQ(drawnTexts(chart), expected);
    EXPECT_EQ(chart.xCaption, "");
    EXPECT_EQ(chart.yCaption, "");
    // The composition lands at plotRect's corner: the background there, the axis above the margin.
    EXPECT_EQ(target.pixel(kArea.left, kArea.top), Black);
    EXPECT_EQ(target.pixel(kArea.left + 70, kArea.bottom - 30), rgb(0, 255, 0));
    EXPECT_EQ(target.pixel(kArea.left - 1, kArea.top), White);
}

TEST_F(QcChartTest, DayAndIndexModes) {
    fill(dates(3, kDay), {1, 2, 3}, 2, 1);
    DrawQcChart(chart, target, 1);
    EXPECT_EQ(chart.xDivisions, 2);
    EXPECT_EQ(chart.xMax, 2.0f);
    EXPECT_TRUE(drew(chart, "01-05-2026") && drew(chart, "01-06-2026") && drew(chart, "01-07-2026"));

    fill(dates(3, 3600), {1, 2, 3}, 2, 1);
    DrawQcChart(chart, target, 1);
    EXPECT_EQ(chart.xDivisions, 2);
    EXPECT_EQ(chart.xMax, 2.0f);
    const std::vector<std::string> texts = drawnTexts(chart);
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 3),
              (std::vector<std::string>{"1", "2", "3"}));
    // Placed by index: the last point lies on the plot's right end.
    bool reachesEnd = false;
    for (const DrawnLine& l : chart.lastDrawing().lines) {
        reachesEnd = reachesEnd || l.x2 == 70 + chart.PlotWidth();
    }
    EXPECT_TRUE(reachesEnd);
}

TEST_F(QcChartTest, ScaleGrowsTowardTheFartherExtremeUpToSixSd) {
    struct Case {
        std::vector<float> values;
        float mean;
        int yDivisions;
    };
    const std::vector<Case> cases = {
        {{100, 105.5f}, 100, 12},                          // 4, 5 and 6 SDs above the mean still reach 105.5
        {{100, 104.5f}, 100, 10}, {{95.5f, 100}, 100, 10}, // the low side decides
        {{80, 120}, 100, 12},                              // never more than 6
        {{99, 101}, 100, 8},
    };
    for (const Case& c : cases) {
        fill(dates(2, kDay), c.values, c.mean, 1.0f);
        DrawQcChart(chart, target, 1);
        EXPECT_EQ(chart.yDivisions, c.yDivisions) << c.values[0] << " " << c.values[1];
        EXPECT_EQ(chart.yHalfRange, static_cast<float>(c.yDivisions / 2));
    }
}

TEST_F(QcChartTest, LabelFormatFollowsTheSpread) {
    struct Case {
        float spread;
        const char* lowest; // the label of mean - 4 SD with mean 100, sd 0.25
    };
    const std::vector<Case> cases = {
        {5, "99.000"}, {10, "99"}, {50, "99.00"}, {100, "99"}, {500, "99.0"}, {1000, "99"}, {2000, "99"},
    };
    for (const Case& c : cases) {
        fill(dates(2, kDay), {100, 100 + c.spread}, 100, 0.25f);
        DrawQcChart(chart, target, 1);
        EXPECT_TRUE(drew(chart, c.lowest)) << c.spread;
    }
}

TEST_F(QcChartTest, CoefficientOfVariationIsThePlainRatio) {
    fill(dates(2, kDay), {95, 105}, 100, 5);
    DrawQcChart(chart, target, 1);
    EXPECT_TRUE(drew(chart, "CV:0.1"));
    fill(dates(2, kDay), {0, 0.001f}, 0.0005f, 0.0005f);
    DrawQcChart(chart, target, 1);
    EXPECT_TRUE(drew(chart, "CV:99999.9"));
    EXPECT_TRUE(drew(chart, "AVG:0.0"));
}

// The judgement caption stays in the chart at the records screen's size: in the row of AVG, SD
// and CV where it fits, moved left to the chart's edge where it is longer, in two lines where
// even that is too short; it never runs over the CV.
TEST_F(QcChartTest, CaptionStaysInsideTheChart) {
    constexpr int kWidth = 525; // the records screen's chart
    chart.SetPlotRect(Rect{kArea.left, kArea.top, kArea.left + kWidth, kArea.top + 300});
    const int captionStart = 70 + 300;
    struct Case {
        std::string caption;
        std::vector<std::string> lines;
        bool atItsPlace;
    };
    const Case cases[] = {
        {"Result: out of control", {"Result: out of control"}, true},
        {"Result: warning (1-2s)", {"Result: warning (1-2s)"}, true},
        {"Result: out of control (4-1s, 10-x)", {"Result: out of control (4-1s, 10-x)"}, false},
        {"Result: out of control (1-3s, 2-2s, R-4s, 4-1s, 10-x)",
         {"(1-3s, 2-2s, R-4s, 4-1s, 10-x)", "Result: out of control"},
         false},
    };
    for (const Case& c : cases) {
        fill(dates(20, kDay), std::vector<float>(20, 100), 100, 5);
        chart.caption = c.caption;
        DrawQcChart(chart, target, 1);
        const std::vector<DrawnText>& texts = chart.lastDrawing().texts;
        ASSERT_GE(texts.size(), 3 + c.lines.size());
        const DrawnText& cv = texts[texts.size() - 1 - c.lines.size()];
        ASSERT_EQ(cv.text, "CV:0.1");
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const DrawnText& line = texts[texts.size() - c.lines.size() + i];
            EXPECT_EQ(line.text, c.lines[i]);
            const int width = ChartContext::MeasureText(line.text, target).width();
            EXPECT_LE(line.rect.left + width, kWidth) << line.text;
            EXPECT_GT(line.rect.left, cv.rect.left + ChartContext::MeasureText(cv.text, target).width())
                << line.text;
            if (c.atItsPlace) {
                EXPECT_EQ(line.rect.left, captionStart) << line.text;
            }
            EXPECT_GE(line.rect.top, 0) << line.text;
        }
        // The first line in the row, a second one above it.
        EXPECT_EQ(texts[texts.size() - c.lines.size()].rect.bottom, cv.rect.bottom);
        if (c.lines.size() == 2) {
            EXPECT_LE(texts.back().rect.bottom, texts[texts.size() - 2].rect.top + 5);
        }
    }
}

TEST_F(QcChartTest, RedrawFlagAndDegenerateSpans) {
    fill(dates(20, 90061), std::vector<float>(20, 100), 100, 1);
    DrawQcChart(chart, target, 1);
    const std::vector<std::string> composed = drawnTexts(chart);

    // Without the flag the last picture is shown again, whatever the context now holds.
    chart.mean = 5;
    target.fillRect(Rect{0, 0, 620, 330}, White);
    DrawQcChart(chart, target, 0);
    EXPECT_EQ(drawnTexts(chart), composed);
    EXPECT_EQ(target.pixel(kArea.left + 70, kArea.bottom - 30), rgb(0, 255, 0));

    // More than 35 days: the target keeps what it showed.
    fill({kNoon, kNoon + 36 * kDay}, {1, 2}, 1.5f, 0.5f);
    target.fillRect(Rect{0, 0, 620, 330}, White);
    DrawQcChart(chart, target, 1);
    EXPECT_EQ(target.pixel(kArea.left, kArea.top), White);

    // A reversed span leaves no division either.
    fill({kNoon + 3 * kDay, kNoon}, {1, 2}, 1.5f, 0.5f);
    DrawQcChart(chart, target, 1);
    EXPECT_EQ(target.pixel(kArea.left, kArea.top), White);

    // One point: the bare background.
    fill({kNoon}, {1}, 1, 0);
    DrawQcChart(chart, target, 1);
    EXPECT_EQ(target.pixel(kArea.left, kArea.top), Black);
    EXPECT_EQ(target.pixel(kArea.left + 70, kArea.bottom - 30), Black);
    EXPECT_TRUE(drawnTexts(chart).empty());
}

} // namespace

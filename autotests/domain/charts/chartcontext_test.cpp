/*
 * Checks the chart context from its parts up to whole pictures: defaults and point storage,
 * mapping of values to pixels, dotted lines and text measurement, then reaction curves painted on
 * an in-memory canvas, and last the local-day arithmetic behind date placement. A painted chart is
 * judged by its recorded texts and lines and by pixels of the target. Recorded positions count
 * from the chart's own corner, so pixel checks add the corner of Area. The paint tests also cover
 * state kept between calls: the background grid stays until a redraw is asked for, while the curve
 * follows the current readings.
 */
#include "domain/charts/chartcontext.h"
#include "domain/charts/memorycanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A memory surface's stock font is 6 pixels per character on average and 12 high.
constexpr int CharWidth = 6;
constexpr int CharHeight = 12;

// The test screen's chart: 480 x 300 at (10, 20), so the plot is 370 x 242 with its origin at
// (60, 282) in chart coordinates.
constexpr Rect Area{10, 20, 490, 320};
// These follow from the margins: left 60 gives the origin's x, 300 - 18 at the bottom its y, and
// the plot is 480 - 60 - 50 wide and 300 - 40 - 18 high. A change to Area or a margin must be
// carried through here and into the literal positions below.
constexpr int OriginX = 60;
constexpr int OriginY = 282;
constexpr int PlotW = 370;
constexpr int PlotH = 242;

constexpr Colour Magenta = rgb(255, 0, 255);
constexpr Colour Cyan = rgb(0, 255, 255);
constexpr Colour DarkGreen = rgb(0, 80, 0);

// A reaction chart as the test screen sets it up for a reading of the given length, holding one
// reading per second of it.
void setUpReaction(ChartContext& chart, int seconds, int readings) {
    chart.kind = ReactionKind;
    chart.ConfigureScreenStyle();
    chart.SetPlotRect(Area);
    // Set after ConfigureScreenStyle, which writes captions of its own for the kind.
    chart.xCaption = "(s)";
    chart.yCaption = "(Abs)";
    chart.xMin = 0;
    chart.xMax = static_cast<float>(seconds);
    chart.yCentre = 0;
    chart.yHalfRange = 0.3f;
    chart.ClearPoints();
    // Readings start at second 0, so covering the whole length takes seconds + 1 of them; a y of 0
    // puts them on the middle of the -0.3 to 0.3 scale.
    for (int i = 0; i < readings; ++i) {
        chart.AddPoint(static_cast<float>(i), 0.0f);
    }
}

std::vector<std::string> textsOf(const ChartContext& chart) {
    std::vector<std::string> texts;
    for (const DrawnText& t : chart.lastDrawing().texts) {
        texts.push_back(t.text);
    }
    return texts;
}

// Gives the first text that matches exactly; a text that was not drawn yields an empty optional,
// which compares unequal to the expected Rect instead of stopping the test.
std::optional<Rect> rectOf(const ChartContext& chart, const std::string& text) {
    for (const DrawnText& t : chart.lastDrawing().texts) {
        if (t.text == text) {
            return t.rect;
        }
    }
    return std::nullopt;
}

// Chart columns (in chart coordinates) that carry a vertical dotted grid line.
std::vector<int> gridColumns(const Canvas& target) {
    std::vector<int> columns;
    // Starts one column right of the y axis and includes the plot's right edge, where the last
    // grid line lies.
    for (int x = OriginX + 1; x <= OriginX + PlotW; ++x) {
        int lit = 0;
        for (int y = OriginY - PlotH; y < OriginY; ++y) {
            lit += target.pixel(Area.left + x, Area.top + y) == DarkGreen ? 1 : 0;
        }
        // A dotted line lights three rows in five, about 145 of 242, while a horizontal grid line
        // adds a single pixel to a column. Half the height, 121, tells the two apart.
        if (lit > PlotH / 2) {
            columns.push_back(x);
        }
    }
    return columns;
}

int countPixels(const Canvas& canvas, Colour colour) {
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            n += canvas.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

class ChartFixture : public ::testing::Test {
protected:
    ChartContext chart;
    MemoryCanvas target{500, 330};
    void SetUp() override { target.fillRect(Rect{0, 0, 500, 330}, White); }
};

} // namespace

TEST(ChartContext, NewContextAndScreenStyle) {
    ChartContext chart;
    EXPECT_EQ(chart.pointCount, 0);
    EXPECT_EQ(chart.drawMarkers, 1);
    EXPECT_EQ((std::vector<int>{chart.leftMargin, chart.rightMargin, chart.topMargin, chart.bottomMargin}),
              (std::vector<int>{60, 50, 40, 18}));
    EXPECT_EQ(chart.xMin, 0.0f);
    EXPECT_EQ(chart.xMax, 5.0f);
    EXPECT_EQ(chart.yCentre, 0.5f);
    EXPECT_EQ(chart.yHalfRange, 0.5f);
    EXPECT_EQ(chart.xCaption, "(s)");
    EXPECT_EQ(chart.yCaption, "(ABS)");
    EXPECT_EQ(chart.xDivisions, 5);
    EXPECT_EQ(chart.yDivisions, 5);

    struct Case {
        ChartKind kind;
        const char* yCaption;
        const char* xCaption;
    };
    for (const Case& c :
         {Case{ReactionKind, "Abs", "s"}, Case{CalibrationKind, "Abs", "C"}, Case{QcKind, "C", ""}}) {
        ChartContext styled;
        // The kind must be set first, because ConfigureScreenStyle picks the captions by it.
        styled.kind = c.kind;
        styled.ConfigureScreenStyle();
        EXPECT_EQ(styled.yCaption, c.yCaption);
        EXPECT_EQ(styled.xCaption, c.xCaption);
        EXPECT_EQ(styled.backgroundBrush, Brush::solid(Black));
        EXPECT_EQ(styled.gridColour, DarkGreen);
        EXPECT_EQ(styled.axisPen, Pen::solid(rgb(0, 255, 0)));
        EXPECT_EQ(styled.textColour, rgb(0, 255, 0));
        EXPECT_EQ(styled.curvePen, Pen::solid(Cyan));
        EXPECT_EQ(styled.markerBrush, Brush::solid(Magenta));
    }
}

TEST(ChartContext, PointsBeyondCapacityAreDropped) {
    ChartContext chart;
    for (int i = 0; i < 301; ++i) {
        chart.AddPoint(static_cast<float>(i), 1.0f);
    }
    // The point that arrives when the store is full is the one lost: x = 300 is dropped and 299
    // stays last.
    EXPECT_EQ(chart.pointCount, 300);
    EXPECT_EQ(chart.heldPoints().back().x, 299.0f);

    ChartContext qc;
    for (int i = 0; i < 61; ++i) {
        qc.AddQcPoint(1000 + i, static_cast<float>(i));
    }
    // QC records have their own, smaller limit; the 61st, with date 1060 and value 60, leaves
    // neither a record nor a trace in the range.
    EXPECT_EQ(qc.pointCount, 60);
    EXPECT_EQ(qc.heldQcPoints().back().date, 1059);
    EXPECT_EQ(qc.GetQcValueRange().largest, 59.0f);

    qc.ClearPoints();
    EXPECT_TRUE(qc.heldQcPoints().empty());
    EXPECT_EQ(qc.GetQcValueRange().smallest, 999999.0f);
    EXPECT_EQ(qc.GetQcValueRange().largest, -999999.0f);
}

TEST(ChartContext, MapPointClampsAndSurvivesDegenerateRanges) {
    struct Case {
        float xMin, xMax, yCentre, yHalfRange, x, y;
        Point expected;
    };
    // Origin (60, 282), plot 370 x 242.
    const Case cases[] = {
        {0, 5, 0, 0.3f, 0, 0, {60, 161}},          {0, 5, 0, 0.3f, 5, 0.3f, {430, 40}},
        {0, 5, 0, 0.3f, 1, -0.3f, {134, 282}},     {0, 5, 0, 0.3f, 2.5f, 0.15f, {245, 100}},
        {0, 5, 0, 0.3f, -7, 9, {60, 40}},    // clamped to the top-left corner
        {0, 5, 0, 0.3f, 70, -9, {430, 282}}, // clamped to the bottom-right corner
        {3, 3, 0, 0.3f, 8, 0, {60, 161}},    // no x range: the origin's x
        {0, 5, 1, 0, 2.5f, 7, {245, 161}},   // no y range: mid-height
        {0, 0.0005f, 1, 0.0005f, 0, 1, {60, 161}},
    };
    // The y scale runs from yCentre - yHalfRange at the origin to yCentre + yHalfRange at the top.
    // For (2.5, 0.15) that is x = 60 + 370 / 2 = 245 and y = 282 - 0.75 * 242 = 100.5, cut to 100.
    for (const Case& c : cases) {
        ChartContext chart;
        chart.originX = OriginX;
        chart.originY = OriginY;
        chart.xMin = c.xMin;
        chart.xMax = c.xMax;
        chart.yCentre = c.yCentre;
        chart.yHalfRange = c.yHalfRange;
        EXPECT_EQ(chart.MapPoint(c.x, c.y, PlotW, PlotH), c.expected) << c.x << ", " << c.y;
    }
}

TEST(ChartContext, MapQcPointByIndexAndByDate) {
    ChartContext chart;
    chart.originX = 70;
    chart.originY = 200;
    chart.xMin = 0;
    chart.xMax = 7;
    chart.yCentre = 100;
    chart.yHalfRange = 20;
    chart.startDate = 1'700'000'000; // 14 Nov 2023
    const int day = 86400;

    // 350 pixels for 7 units make 50 per place: index 3 lands at 70 + 150 = 220, and two days
    // after the start at 170. The value 100 is the centre, 200 - 80 = 120, while 200 and 0 lie
    // outside 80 to 120 and are clamped to the plot's top and bottom.
    EXPECT_EQ(chart.MapQcPoint(350, 160, 0, 100, PlaceByIndex, 3), (Point{220, 120}));
    EXPECT_EQ(chart.MapQcPoint(350, 160, chart.startDate + 2 * day, 200, PlaceByDate, 0), (Point{170, 40}));
    // Dates before the start are placed as far right as they lie before it.
    EXPECT_EQ(chart.MapQcPoint(350, 160, chart.startDate - 3 * day, 0, PlaceByDate, 0), (Point{220, 200}));

    // A range this close to zero counts as none, so both modes return the origin's x.
    chart.xMax = 0.0001f;
    EXPECT_EQ(chart.MapQcPoint(350, 160, 0, 100, PlaceByIndex, 5).x, 70);
    EXPECT_EQ(chart.MapQcPoint(350, 160, chart.startDate + 4 * day, 100, PlaceByDate, 0).x, 70);
}

TEST(ChartContext, GetQcValueRange) {
    ChartContext chart;
    for (float v : {188.5f, 178.0f, 197.0f}) {
        chart.AddQcPoint(0, v);
    }
    EXPECT_EQ(chart.GetQcValueRange().smallest, 178.0f);
    EXPECT_EQ(chart.GetQcValueRange().largest, 197.0f);
}

TEST(ChartContext, DottedLineIsThreeOnTwoOffWithoutItsEndPoint) {
    auto lit = [](int x1, int y1, int x2, int y2) {
        MemoryCanvas canvas(40, 80);
        ChartContext::DrawDottedLine(x1, y1, x2, y2, canvas, White);
        std::vector<std::pair<int, int>> pixels;
        // Scanning rows from top to bottom fixes the order of the result, whichever way the line
        // was drawn.
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 40; ++x) {
                if (canvas.pixel(x, y) == White) {
                    pixels.emplace_back(x, y);
                }
            }
        }
        return pixels;
    };
    using P = std::vector<std::pair<int, int>>;
    // Steps 0 to 2 are lit, 3 and 4 stay dark, and the cycle restarts at 15; 18 and 19 are dark
    // again, and 20 is the excluded end point.
    EXPECT_EQ(lit(10, 50, 20, 50), (P{{10, 50}, {11, 50}, {12, 50}, {15, 50}, {16, 50}, {17, 50}}));
    // Walked from the first point, so a reversed line starts its pattern at the other end.
    EXPECT_EQ(lit(20, 50, 10, 50), (P{{13, 50}, {14, 50}, {15, 50}, {18, 50}, {19, 50}, {20, 50}}));
    EXPECT_EQ(lit(5, 30, 5, 22), (P{{5, 23}, {5, 24}, {5, 25}, {5, 28}, {5, 29}, {5, 30}}));
    EXPECT_TRUE(lit(5, 5, 5, 5).empty());
    EXPECT_EQ(lit(35, 10, 45, 10), (P{{35, 10}, {36, 10}, {37, 10}})) << "cut at the canvas's edge";
    EXPECT_EQ(lit(0, 0, 4, 2), (P{{0, 0}, {1, 0}, {2, 1}})) << "a slanting line, plotted by both walks";
}

TEST(ChartContext, MeasureTextCountsTwoExtraCharacters) {
    MemoryCanvas canvas(10, 10);
    EXPECT_EQ(ChartContext::MeasureText("-0.300A", canvas), (Rect{0, 0, 9 * CharWidth, CharHeight}));
    EXPECT_EQ(ChartContext::MeasureText("", canvas), (Rect{0, 0, 2 * CharWidth, CharHeight}));
    // Characters, not bytes: each letter of a UTF-8 text counts once, however many bytes it takes.
    EXPECT_EQ(ChartContext::MeasureText("\u00b5mol/L", canvas), (Rect{0, 0, 8 * CharWidth, CharHeight}));
    EXPECT_EQ(ChartContext::MeasureText("J\u00f6rg M\u00fcller", canvas),
              (Rect{0, 0, 13 * CharWidth, CharHeight}));
}

TEST_F(ChartFixture, ReactionCurveOfAFiveSecondReading) {
    setUpReaction(chart, 5, 6);
    chart.DrawReactionCurve(target, 1);

    EXPECT_EQ(textsOf(chart), (std::vector<std::string>{"(s)", "(Abs)", "0", "1", "2", "3", "4", "5",
                                                        "-0.300A", "0.000A", "0.300A"}));
    EXPECT_EQ(rectOf(chart, "(s)"), (Rect{445, 285, 475, 301}));
    EXPECT_EQ(rectOf(chart, "(Abs)"), (Rect{12, 19, 60, 31}));
    // The x labels are as wide as their measured text and centred on their grid line: 18 pixels
    // around 60 give 51 to 69. The y labels end at the axis and are centred on their line in
    // height, as 276 to 288 around 282.
    EXPECT_EQ(rectOf(chart, "0"), (Rect{51, 285, 69, 301}));
    EXPECT_EQ(rectOf(chart, "5"), (Rect{421, 285, 439, 301}));
    EXPECT_EQ(rectOf(chart, "-0.300A"), (Rect{3, 276, 60, 288}));
    EXPECT_EQ(rectOf(chart, "0.000A"), (Rect{9, 155, 60, 167}));
    EXPECT_EQ(rectOf(chart, "0.300A"), (Rect{9, 34, 60, 46}));
    EXPECT_EQ(chart.xStep, 1);
    EXPECT_EQ(chart.xDivisions, 5);
    // Drawing sets the divisions itself: the context starts with five in y and has six afterwards.
    EXPECT_EQ(chart.yDivisions, 6);

    // The curve runs along the middle line, one marker per reading.
    const std::vector<DrawnLine> curve{{60, 161, 134, 161},
                                       {134, 161, 208, 161},
                                       {208, 161, 282, 161},
                                       {282, 161, 356, 161},
                                       {356, 161, 430, 161}};
    EXPECT_EQ(chart.lastDrawing().lines, curve);
    EXPECT_EQ(chart.drawMarkers, 1);
    // Each line starts inside the marker it leaves, so every marker but the last loses a pixel.
    EXPECT_EQ(countPixels(target, Magenta), 6 * 4 - 5);
    // Markers are two pixels square, so the one at (60, 161) also covers column 59 and row 160.
    EXPECT_EQ(target.pixel(Area.left + 59, Area.top + 160), Magenta);
    EXPECT_EQ(target.pixel(Area.left + 100, Area.top + 161), Cyan);

    // Composed off screen and copied to the chart's corner; nothing outside it is touched.
    EXPECT_EQ(target.pixel(Area.left, Area.top), Black);
    EXPECT_EQ(target.pixel(Area.left - 1, Area.top), White);
    EXPECT_EQ(target.pixel(Area.right, Area.bottom - 1), White);
    EXPECT_EQ(target.pixel(Area.left + OriginX + 10, Area.top + OriginY), rgb(0, 255, 0)); // x axis
}

TEST_F(ChartFixture, ReactionGridAndLabelsFollowTheReadingLength) {
    struct Case {
        int seconds;
        int xStep;
        int xDivisions;
        std::vector<std::string> xLabels;
        std::vector<int> columns;
    };
    // The rows fit a step of seconds / 5 in whole numbers, at least 1, and seconds / step
    // divisions. For 23 that is a step of 4 and 5 divisions, with a label and a line added for 23
    // itself because 20 stops short. Columns are cut to whole pixels: 60 + 370 * 4 / 23 = 124.3
    // gives 124. A zero length leaves the label 0 and the line at the right edge.
    const Case cases[] = {
        {0, 1, 0, {"0"}, {430}},
        {5, 1, 5, {"0", "1", "2", "3", "4", "5"}, {134, 208, 282, 356, 430}},
        {12, 2, 6, {"0", "2", "4", "6", "8", "10", "12"}, {121, 183, 245, 306, 368, 430}},
        {23, 4, 5, {"0", "4", "8", "12", "16", "20", "23"}, {124, 188, 253, 317, 381, 430}},
        {180, 36, 5, {"0", "36", "72", "108", "144", "180"}, {134, 208, 282, 356, 430}},
    };
    for (const Case& c : cases) {
        ChartContext fresh;
        setUpReaction(fresh, c.seconds, c.seconds + 1);
        target.fillRect(Rect{0, 0, 500, 330}, White);
        fresh.DrawReactionCurve(target, 1);
        EXPECT_EQ(fresh.xStep, c.xStep) << c.seconds;
        EXPECT_EQ(fresh.xDivisions, c.xDivisions) << c.seconds;
        std::vector<std::string> expected{"(s)", "(Abs)"};
        expected.insert(expected.end(), c.xLabels.begin(), c.xLabels.end());
        expected.insert(expected.end(), {"-0.300A", "0.000A", "0.300A"});
        EXPECT_EQ(textsOf(fresh), expected) << c.seconds;
        EXPECT_EQ(gridColumns(target), c.columns) << c.seconds;
    }
}

TEST_F(ChartFixture, MarkersOnlyBelowThirtySeconds) {
    for (int seconds : {29, 30, 180}) {
        ChartContext fresh;
        setUpReaction(fresh, seconds, seconds + 1);
        target.fillRect(Rect{0, 0, 500, 330}, White);
        fresh.DrawReactionCurve(target, 1);
        EXPECT_EQ(fresh.drawMarkers, seconds < 30 ? 1 : 0) << seconds;
        EXPECT_EQ(countPixels(target, Magenta) > 0, seconds < 30) << seconds;
        EXPECT_EQ(fresh.lastDrawing().lines.size(), static_cast<std::size_t>(seconds)) << seconds;
    }
}

TEST_F(ChartFixture, BackgroundIsRecomposedOnlyWhenAsked) {
    setUpReaction(chart, 5, 6);
    chart.DrawReactionCurve(target, 1);
    const std::vector<int> fiveSeconds = gridColumns(target);

    // A new range painted without a redraw keeps the old grid and divisions.
    setUpReaction(chart, 12, 3);
    chart.DrawReactionCurve(target, 0);
    EXPECT_EQ(gridColumns(target), fiveSeconds);
    EXPECT_EQ(chart.xDivisions, 5);
    chart.DrawReactionCurve(target, 0);
    EXPECT_EQ(gridColumns(target), fiveSeconds);

    chart.DrawReactionCurve(target, 1);
    EXPECT_EQ(gridColumns(target), (std::vector<int>{121, 183, 245, 306, 368, 430}));
    EXPECT_EQ(chart.xDivisions, 6);
}

TEST_F(ChartFixture, FirstPaintComposesTheBackgroundEvenWithoutRedraw) {
    setUpReaction(chart, 5, 0);
    // A context that has never composed a background does so despite the 0. The grid needs no
    // readings, and without readings there are no curve lines.
    chart.DrawReactionCurve(target, 0);
    EXPECT_EQ(gridColumns(target), (std::vector<int>{134, 208, 282, 356, 430}));
    EXPECT_TRUE(chart.lastDrawing().lines.empty());
}

// A chart painted again without a change shows its last composition; every change to what it
// is drawn from, and any drawing of others on its surfaces, shows what a new chart would draw.
TEST_F(ChartFixture, RepaintWithoutChangeShowsWhatComposingWouldDraw) {
    const auto samePixels = [](const Canvas& a, const Canvas& b) {
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y))
                    return false;
        return true;
    };
    struct Step {
        const char* what;
        std::function<void(ChartContext&)> change;
        int redraw;
    };
    // The steps run in order on one chart and their changes add up: the fourth and fifth write
    // points[5], which is held only because the third added it. Those writes bypass AddPoint, so
    // the chart has to notice changed contents, not just calls. Steps that alter the reading
    // length or the grid surface pass 1, as the background is otherwise kept.
    const Step steps[] = {
        {"nothing", [](ChartContext&) {}, 1},
        {"nothing, no redraw", [](ChartContext&) {}, 0},
        {"a reading", [](ChartContext& c) { c.AddPoint(5.0f, 0.1f); }, 0},
        {"the same reading again", [](ChartContext& c) { c.points[5].y = 0.1f; }, 1},
        {"a reading moved", [](ChartContext& c) { c.points[5].y = 0.2f; }, 0},
        {"the absorbance range", [](ChartContext& c) { c.yCentre = 0.4f; }, 0},
        {"a caption", [](ChartContext& c) { c.yCaption = "A"; }, 0},
        {"the curve colour", [](ChartContext& c) { c.curvePen = Pen::solid(White); }, 0},
        {"the reading length", [](ChartContext& c) { c.xMax = 12.0f; }, 1},
        {"the readings cleared", [](ChartContext& c) { c.ClearPoints(); }, 1},
        {"drawn over",
         [this](ChartContext& c) {
             c.DrawSurface(target).fillRect(Rect{0, 0, 50, 50}, White);
         },
         0},
        {"grid drawn over",
         [this](ChartContext& c) {
             c.GridSurface(target).fillRect(Rect{0, 0, 50, 50}, White);
         },
         1},
    };
    setUpReaction(chart, 5, 5);
    for (const Step& step : steps) {
        step.change(chart);
        target.fillRect(Rect{0, 0, 500, 330}, White);
        chart.DrawReactionCurve(target, step.redraw);
        const std::vector<DrawnText> texts = chart.lastDrawing().texts;
        const std::vector<DrawnLine> lines = chart.lastDrawing().lines;

        // A new chart of the same state, its background composed from it.
        ChartContext fresh;
        // Starts without readings so the held points can be copied in below. Whatever else a step
        // changes in the chart's state must be copied too, or the reference picture would differ
        // for the wrong reason.
        setUpReaction(fresh, 5, 0);
        fresh.xCaption = chart.xCaption;
        fresh.yCaption = chart.yCaption;
        fresh.xMax = chart.xMax;
        fresh.yCentre = chart.yCentre;
        fresh.curvePen = chart.curvePen;
        for (const ChartPoint& p : chart.heldPoints())
            fresh.AddPoint(p.x, p.y);
        MemoryCanvas expected{500, 330};
        expected.fillRect(Rect{0, 0, 500, 330}, White);
        fresh.DrawReactionCurve(expected, 1);

        EXPECT_TRUE(samePixels(target, expected)) << step.what;
        EXPECT_EQ(texts, fresh.lastDrawing().texts) << step.what;
        EXPECT_EQ(lines, fresh.lastDrawing().lines) << step.what;
        EXPECT_EQ(chart.xDivisions, fresh.xDivisions) << step.what;
        EXPECT_EQ(chart.drawMarkers, fresh.drawMarkers) << step.what;
    }
}

TEST(ChartDates, CalendarDaysIgnoreDaylightSaving) {
    const char* previous = std::getenv("TZ");
    // Copied because setenv may invalidate the pointer from getenv; afterwards previous serves
    // only to tell whether TZ was set.
    const std::string saved = previous ? previous : "";
    setenv("TZ", "Europe/Berlin", 1);
    tzset();

    const std::int64_t saturdayNoon = 1711796400; // 30 Mar 2024 12:00 CET
    const std::int64_t sundayNoon = 1711879200;   // 31 Mar 2024 12:00 CEST, 23 hours later
    // The two noons are 82800 seconds apart, less than 86400, so dividing the elapsed time by a
    // day would give 0.
    EXPECT_EQ(localDayNumber(sundayNoon) - localDayNumber(saturdayNoon), 1);
    EXPECT_EQ(addLocalDays(saturdayNoon, 1), sundayNoon);
    const CalendarDate d = localDate(sundayNoon);
    EXPECT_EQ((std::vector<int>{d.year, d.month, d.day}), (std::vector<int>{2024, 3, 31}));
    // 1711839600 is the midnight between the two days, so one second earlier still counts as
    // Saturday.
    EXPECT_EQ(localDayNumber(1711839600 - 1), localDayNumber(saturdayNoon)); // 23:59:59 local

    ChartContext chart;
    chart.originX = 0;
    chart.xMin = 0;
    chart.xMax = 1;
    chart.startDate = saturdayNoon;
    // One calendar day fills the range of 1 and lands on the right end; 23 elapsed hours would
    // give 95.
    EXPECT_EQ(chart.MapQcPoint(100, 100, sundayNoon, 0, PlaceByDate, 0).x, 100);

    // The checks above are EXPECT, not ASSERT, so a failed one still reaches this restore and
    // later tests get the earlier time zone back.
    if (previous) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

/*
 * Checks the built-in calibration records and what is derived from them: the lookup by test name,
 * the factor text and the curve given to a chart. The factor and curve tests take records from the
 * same lookup that the first test checks, so changing one table entry can fail several of them.
 */
#include "domain/records/calibrationrecord.h"

#include "domain/charts/chartcontext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The two vectors run in parallel, one pair for each standard, and their length is the expected
// standardCount.
struct Expected {
    const char* name;
    int method;
    int repeatTimes;
    std::vector<float> concentrations;
    std::vector<float> absorbances;
};

TEST(CalibrationRecordTest, BuiltInTableByName) {
    const std::vector<Expected> cases = {
        {"CHOL", Linear, 1, {2.0f}, {0.05f}},
        {"NA", NonLinear, 2, {1.0f, 2.0f, 3.0f}, {0.05f, 0.09f, 1.06f}},
        {"AST", NonLinear, 2, {1.0f, 2.0f, 3.0f}, {0.12f, 0.5f, 0.69f}},
        {"TP", NonLinear, 2, {6.9f, 15.09f}, {1.05f, 3.6f}},
        {"GLU", NonLinear, 2, {1.0f, 2.0f, 3.0f}, {0.05f, 0.09f, 0.16f}},
        {"UREA", NonLinear, 2, {1.0f, 2.0f, 3.0f}, {0.05f, 0.09f, 0.16f}},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.name);
        const auto record = builtInCalibration(e.name, 1767600000);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->testName, e.name);
        EXPECT_EQ(record->calibrationMethod, e.method);
        EXPECT_EQ(record->repeatTimes, e.repeatTimes);
        EXPECT_EQ(record->calibrationDate, 1767600000);
        ASSERT_EQ(record->standardCount, static_cast<int>(e.concentrations.size()));
        // Runs over the full capacity, so entries beyond the used standards must be zero.
        for (std::size_t i = 0; i < CalibrationRecord::MaxStandards; ++i) {
            const bool used = i < e.concentrations.size();
            EXPECT_EQ(record->standardConcentrations[i], used ? e.concentrations[i] : 0.0f);
            EXPECT_EQ(record->standardAbsorbances[i], used ? e.absorbances[i] : 0.0f);
        }
    }
}

// The name has to match exactly: another case or a trailing blank finds nothing.
TEST(CalibrationRecordTest, NamesOutsideTheTableHaveNoRecord) {
    for (const char* name : {"ABS", "", "chol", "MYTEST", "GLU "}) {
        EXPECT_FALSE(builtInCalibration(name, 0).has_value()) << name;
    }
}

TEST(CalibrationRecordTest, FactorText) {
    // One standard gives concentration over absorbance, 2.0 / 0.05 = 40.0; the two standards of TP
    // have no single factor.
    EXPECT_EQ(calibrationFactorText(*builtInCalibration("CHOL", 0)), "40.0");
    EXPECT_EQ(calibrationFactorText(*builtInCalibration("TP", 0)), "Multi-Factor");
    CalibrationRecord noAbsorbance;
    noAbsorbance.standardCount = 1;
    noAbsorbance.standardConcentrations[0] = 2.0f;
    // An absorbance of zero cannot be a divisor, so the text stays empty.
    EXPECT_EQ(calibrationFactorText(noAbsorbance), "");
    EXPECT_EQ(calibrationFactorText(CalibrationRecord{}), "");
}

TEST(CalibrationRecordTest, FillsTheCurveFromTheOriginToTheStandards) {
    ChartContext chart;
    chart.kind = CalibrationKind;
    // A leftover point that the fill must remove: the four points expected are the origin and the
    // three standards.
    chart.AddPoint(9, 9);
    fillCalibrationCurve(chart, *builtInCalibration("NA", 0));
    ASSERT_EQ(chart.pointCount, 4);
    EXPECT_EQ(chart.points[0].x, 0.0f);
    EXPECT_EQ(chart.points[0].y, 0.0f);
    EXPECT_EQ(chart.points[3].x, 3.0f);
    EXPECT_EQ(chart.points[3].y, 1.06f);
    EXPECT_EQ(chart.xCaption, "C");
    EXPECT_EQ(chart.yCaption, "Abs");
    EXPECT_EQ(chart.xMin, 0.0f);
    EXPECT_EQ(chart.xMax, 3.0f);
    // The largest absorbance decides the y range, not the last one.
    EXPECT_EQ(chart.yCentre, 0.53f);
    // Centre and half range are both half of 1.06, so the axis runs from 0 to 1.06.
    EXPECT_EQ(chart.yHalfRange, 0.53f);
    EXPECT_EQ(chart.xDivisions, 5);
    EXPECT_EQ(chart.yDivisions, 5);

    // Without standards not even the origin is left, and the earlier points are gone.
    fillCalibrationCurve(chart, CalibrationRecord{});
    EXPECT_EQ(chart.pointCount, 0);
}

} // namespace

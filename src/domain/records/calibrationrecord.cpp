/*
 * Supplies fixed calibration data by test name and turns a calibration record into what is shown
 * of it: a factor text and a curve. A lookup picks one of five constant data sets, which is copied
 * into a record of the caller's own. The two display functions work from the record alone, so they
 * serve a record from any source.
 */
#include "domain/records/calibrationrecord.h"

#include "domain/charts/chartcontext.h"
#include "domain/core/valuehelpers.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

struct BuiltInCalibration {
    int method;
    int repeatTimes;
    // At most 3, the length of the arrays below, since builtInCalibration() reads that many of
    // each.
    int standardCount;
    std::array<float, 3> concentrations;
    std::array<float, 3> absorbances;
};

constexpr BuiltInCalibration kChol{Linear, 1, 1, {2.0f, 0.0f, 0.0f}, {0.05f, 0.0f, 0.0f}};
constexpr BuiltInCalibration kNa{NonLinear, 2, 3, {1.0f, 2.0f, 3.0f}, {0.05f, 0.09f, 1.06f}};
constexpr BuiltInCalibration kAst{NonLinear, 2, 3, {1.0f, 2.0f, 3.0f}, {0.12f, 0.5f, 0.69f}};
constexpr BuiltInCalibration kTp{NonLinear, 2, 2, {6.9f, 15.09f, 0.0f}, {1.05f, 3.6f, 0.0f}};
constexpr BuiltInCalibration kCommon{NonLinear, 2, 3, {1.0f, 2.0f, 3.0f}, {0.05f, 0.09f, 0.16f}};

constexpr std::array<std::string_view, 16> kCommonNames = {"GLU",  "TG",   "CL",   "FE",   "K",   "ALB",
                                                           "ALP",  "ALT",  "DBIL", "TBIL", "GGT", "BUN",
                                                           "CREA", "PHOS", "UA",   "UREA"};

// Matches the exact, case-sensitive name: four tests have data of their own, the listed common
// names share one set, and any other name gives null. The pointer refers to a constant, so the
// caller never frees it.
const BuiltInCalibration* builtInFor(const std::string& name) {
    if (name == "CHOL") {
        return &kChol;
    }
    if (name == "NA") {
        return &kNa;
    }
    if (name == "AST") {
        return &kAst;
    }
    if (name == "TP") {
        return &kTp;
    }
    if (std::find(kCommonNames.begin(), kCommonNames.end(), name) != kCommonNames.end()) {
        return &kCommon;
    }
    return nullptr;
}

} // namespace

std::optional<CalibrationRecord> builtInCalibration(const std::string& testName, std::int64_t now) {
    const BuiltInCalibration* source = builtInFor(testName);
    if (!source) {
        return std::nullopt;
    }
    CalibrationRecord record;
    record.calibrationDate = now;
    record.testName = testName;
    record.calibrationMethod = source->method;
    record.repeatTimes = source->repeatTimes;
    record.standardCount = source->standardCount;
    // Copies the used standards; the rest of the record's ten stay 0. TP, with two standards,
    // fills entries 0 and 1.
    for (int i = 0; i < source->standardCount; ++i) {
        record.standardConcentrations[static_cast<std::size_t>(i)] =
            source->concentrations[static_cast<std::size_t>(i)];
        record.standardAbsorbances[static_cast<std::size_t>(i)] =
            source->absorbances[static_cast<std::size_t>(i)];
    }
    return record;
}

std::string calibrationFactorText(const CalibrationRecord& record) {
    if (record.calibrationMethod == NonLinear) {
        return "Multi-Factor";
    }
    // Guards the division below against a missing standard and a zero absorbance.
    if (record.standardCount < 1 || record.standardAbsorbances[0] == 0.0f) {
        return {};
    }
    // For the built-in CHOL record this is 2.0 / 0.05, shown as "40.0".
    return formatOneDecimal(record.standardConcentrations[0] / record.standardAbsorbances[0]);
}

void fillCalibrationCurve(ChartContext& chart, const CalibrationRecord& record) {
    chart.ClearPoints();
    // Keeps the loop inside the record's arrays, whatever count the record carries.
    const int count = std::clamp(record.standardCount, 0, CalibrationRecord::MaxStandards);
    if (count < 1) {
        return;
    }
    chart.AddPoint(0.0f, 0.0f);
    float largest = 0.0f;
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        chart.AddPoint(record.standardConcentrations[k], record.standardAbsorbances[k]);
        largest = std::max(largest, record.standardAbsorbances[k]);
    }
    chart.xCaption = "C";
    chart.yCaption = "Abs";
    chart.xMin = 0.0f;
    // The last standard sets the right edge, so the standards are expected in rising order of
    // concentration.
    chart.xMax = record.standardConcentrations[static_cast<std::size_t>(count - 1)];
    // Centre and half range are both half the peak, which puts the axis from 0 to the peak: for TP
    // the peak 3.6 gives 1.8 and 1.8.
    chart.yCentre = largest / 2;
    chart.yHalfRange = largest / 2;
    chart.xDivisions = 5;
    chart.yDivisions = 5;
}

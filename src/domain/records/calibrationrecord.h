#pragma once
#include "domain/core/testdefinition.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class ChartContext;

// The calibration of one test as the calibration records screen and the calibration reports show
// it: its method, how often each standard was repeated, when it was made and its standards.
struct CalibrationRecord {
    static constexpr int MaxStandards = 10;

    std::string testName;
    int calibrationMethod = Linear; // CalibrationMethod code
    int repeatTimes = 1;
    std::int64_t calibrationDate = 0; // POSIX seconds
    int standardCount = 0;            // 0 ... MaxStandards
    std::array<float, MaxStandards> standardConcentrations{};
    std::array<float, MaxStandards> standardAbsorbances{};
};

// The built-in calibration record of the named test, stamped with the given time; none for a name
// outside the built-in table (the pseudo-test "ABS" and tests the operator created included).
std::optional<CalibrationRecord> builtInCalibration(const std::string& testName, std::int64_t now);

// "Multi-Factor" for a non-linear record; for a linear one the first standard's concentration over
// its absorbance, "%.1f" (empty when the record has no standard or the absorbance is 0).
std::string calibrationFactorText(const CalibrationRecord& record);

// Fills a calibration-curve context with the record: the points (0, 0) and one per standard,
// captions "C" and "Abs", x from 0 to the last standard's concentration, y from 0 to the largest
// standard absorbance, 5 x 5 divisions. A record without standards only clears the points.
void fillCalibrationCurve(ChartContext& chart, const CalibrationRecord& record);

/*
 * Measures a test's standards with a photometer, builds the calibration record from the averaged
 * signals and saves it. The path runs from measureCalibration through measuredCalibration to
 * saveCalibration, which updates the record list, the drift reference and, for a linear
 * calibration, the factor of the test. calibrateTestsAtStart takes the tests of the table through
 * this path one after another. The table and the working copy hold separate copies of a test, so a
 * new factor has to reach both.
 */
#include "domain/training/trainingcalibration.h"

#include "domain/measure/calibration.h"
#include "domain/measure/photometricresult.h"
#include "domain/measure/testsession.h"

#include <algorithm>
#include <cstdio>

namespace {
constexpr std::int64_t kSecondsBetweenMeasurements = 60;
} // namespace

CalibrationRecord measuredCalibration(const TestDefinition& test, std::span<const float> meanSignals,
                                      std::int64_t time) {
    CalibrationRecord record;
    record.testName = test.name;
    record.calibrationMethod = test.calibrationMethod;
    record.repeatTimes = test.repeatTimes;
    record.calibrationDate = time;
    // The cap keeps the index within the record's arrays when a test uses more standards than the
    // record holds.
    record.standardCount = std::min(usedStandardCount(test), CalibrationRecord::MaxStandards);
    for (int k = 1; k <= record.standardCount; ++k) {
        const auto i = static_cast<std::size_t>(k - 1);
        record.standardConcentrations[i] = standardConcentration(test, k);
        record.standardAbsorbances[i] = i < meanSignals.size() ? meanSignals[i] : 0.0f;
    }
    return record;
}

std::string measuredFactorText(const CalibrationRecord& record) {
    // A record with no standards also ends up here, not only one with several.
    if (record.standardCount != 1)
        return "Multi-Factor";
    // A concentration of 100 read at 0.5 gives "New Factor: 200.000".
    const float factor =
        linearCalibrationFactor(record.standardConcentrations[0], record.standardAbsorbances[0])
            .value_or(0.0f);
    char text[64];
    std::snprintf(text, sizeof text, "New Factor: %.3f", static_cast<double>(factor));
    return text;
}

void saveCalibration(TrainingRecords& records, TestTable& tests, TestDefinition& workingCopy,
                     const CalibrationRecord& record) {
    records.calibrations.push_back(record);
    // This comes before the returns below, so the drift restarts for a record that yields no
    // factor too.
    recordCalibration(records.model, record.testName, record.calibrationDate);
    if (record.calibrationMethod != Linear || record.standardCount < 1)
        return;
    const auto factor =
        linearCalibrationFactor(record.standardConcentrations[0], record.standardAbsorbances[0]);
    if (!factor)
        return;
    // Unused slots have an empty name as well, so an empty name is not looked up.
    const int slot = record.testName.empty() ? -1 : tests.find(record.testName);
    if (slot >= 0)
        tests.slot(slot).factor = *factor;
    if (workingCopy.name == record.testName)
        workingCopy.factor = *factor;
}

// The reagent blank has to come first, as each standard's reading is corrected with it. With a
// blank, two standards and two repeats from time 0, the blank is read at 0, standard 1 at 60 and
// 120 and standard 2 at 180 and 240. The record carries the start time, not that of the last
// reading.
CalibrationRecord measureCalibration(Photometer& photometer, const TestDefinition& test, std::int64_t time) {
    std::int64_t at = time;
    MeasuredBlanks blanks;
    auto measure = [&](AspiratedKind kind, int number, RunStep step) {
        const int seconds = std::max(0, measurementSeconds(step, test));
        const auto readings = readMeasurement(photometer, test, Aspiration{kind, number, at}, seconds);
        at += kSecondsBetweenMeasurements;
        return measuredValues(test, readings);
    };
    if (test.blankMethod == ReagentBlank || test.blankMethod == SampleBlank)
        blanks.reagentBlank = measure(AspiratedKind::ReagentBlank, 0, ReagentBlankStep);
    std::vector<float> signals;
    // A repeat count of 0 or less still measures each standard once; otherwise its signal would
    // stay 0.
    const int repeats = std::max(1, test.repeatTimes);
    for (int k = 1; k <= usedStandardCount(test); ++k) {
        float mean = 0;
        for (int n = 1; n <= repeats; ++n) {
            const MeasuredValues corrected =
                blankCorrected(test, measure(AspiratedKind::Standard, k, CalibrationStep), blanks);
            // A running mean: signals 0.10, 0.20 and 0.30 give 0.10, then 0.15, then 0.20.
            mean += (corrected.signal - mean) / static_cast<float>(n);
        }
        signals.push_back(mean);
    }
    return measuredCalibration(test, signals, time);
}

void calibrateTestsAtStart(TrainingRecords& records, TestTable& tests, TestDefinition& workingCopy,
                           Photometer& photometer, std::int64_t time) {
    for (int slot = 0; slot < TestTable::kSlotCount; ++slot) {
        const TestDefinition& test = tests.slot(slot);
        if (test.name.empty() || usedStandardCount(test) < 1)
            continue;
        // The measurement is complete before the save begins, so the factor written to the slot
        // behind `test` cannot change the readings it came from.
        saveCalibration(records, tests, workingCopy, measureCalibration(photometer, test, time));
    }
}

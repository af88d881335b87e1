#pragma once
#include "domain/core/testdefinition.h"
#include "domain/core/testtable.h"
#include "domain/measure/photometer.h"
#include "domain/records/calibrationrecord.h"
#include "domain/training/trainingrecords.h"

#include <cstdint>
#include <span>
#include <string>

// The calibration record of a calibration run of `test` finished at program time `time`: the
// test's name, method, repeats and standards in use, each with the mean blank-corrected
// signal of its repeats (`meanSignals`, standard 1 first; a standard not measured reads 0).
CalibrationRecord measuredCalibration(const TestDefinition& test, std::span<const float> meanSignals,
                                      std::int64_t time);

// The factor line of the calibration result: "New Factor: 40.123" (the first standard's
// concentration over its absorbance, three decimals; "New Factor: 0.000" when that absorbance
// gives no number) for a record with one standard, "Multi-Factor" otherwise.
std::string measuredFactorText(const CalibrationRecord& record);

// Save of a calibration result: the record is added to records.calibrations and the test's
// drift starts again from the record's date. A Linear record whose first standard gives a
// factor also makes that factor the test's, in the table slot of that name and in
// `workingCopy` when it is that test.
void saveCalibration(TrainingRecords& records, TestTable& tests, TestDefinition& workingCopy,
                     const CalibrationRecord& record);

// The calibration of `test` measured by the photometer at program time `time` as the test
// screen measures it: the reagent blank first when the test subtracts one, then each standard
// `repeatTimes` times, each measurement one minute after the one before; the standards'
// signals are blank-corrected by the reagent blank and averaged over their repeats.
CalibrationRecord measureCalibration(Photometer& photometer, const TestDefinition& test, std::int64_t time);

// A new training instrument starts calibrated: every test of the table with a standard in use
// is calibrated at `time` by the photometer and saved as saveCalibration saves it.
void calibrateTestsAtStart(TrainingRecords& records, TestTable& tests, TestDefinition& workingCopy,
                           Photometer& photometer, std::int64_t time);

#pragma once
#include "domain/core/testdefinition.h"
#include "domain/core/testtable.h"
#include "domain/measure/photometer.h"
#include "domain/records/calibrationrecord.h"
#include "domain/training/trainingphotometer.h"
#include "domain/training/trainingrecords.h"

#include <cstdint>

// The result of QC material `material` (1 ... 3) of the test measured at program time `time`
// as the test screen measures it: the reagent blank first when the test subtracts one, then
// the material, each for the length the screen measures it, turned into a concentration by
// the photometric rules with the given calibration (null: the test's factor).
float measureQcResult(Photometer& photometer, const TestDefinition& test, int material, std::int64_t time,
                      const CalibrationRecord* calibration);

// How many days of QC history a new training instrument starts with.
constexpr int QcHistoryDays = 28;

// The QC history of a new training instrument that starts at `startTime`: for each of the
// QcHistoryDays days before it, one QC run at the start's time of day for every test of the
// table with a material whose mean value is above 0, measuring those materials one minute
// apart. The model measures them with the seed of `config` and no drift, and their results
// follow from the test's last calibration in `records` as a run's would (so the history is
// measured after the start-up calibration). The history is in control apart from the noise:
// the results scatter with the materials' SD and the photometer's noise, and a run whose
// result breaks a rejection rule (judged with the test's results before it) is measured again
// ten minutes later, up to 20 times, only the run kept being stored. The results are added to
// records.qcResults in time order, each run with its own number.
void measureQcHistory(TrainingRecords& records, const TestTable& tests, const TrainingModelConfig& config,
                      std::int64_t startTime);

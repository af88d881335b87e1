#pragma once
#include "domain/records/calibrationrecord.h"
#include "domain/training/trainingphotometer.h"

#include <cstdint>
#include <string>
#include <vector>

// One QC result the training instrument stored: the test, the material (1 ... 3) with its
// batch, mean and min as the test held them, the result, the program time of the measurement
// and the QC run it came from (the materials of one run share it).
struct QcResult {
    std::string testName;
    int material = 1;
    std::string batchNo;
    float meanValue = 0;
    float minValue = 0;
    float result = 0;
    std::int64_t time = 0; // POSIX seconds
    std::int64_t run = 0;

    bool operator==(const QcResult&) const = default;
};

// What the training instrument keeps beside the tables: the saved calibrations in the order
// they were saved, the QC results in time order and the photometer model's state.
struct TrainingRecords {
    std::vector<CalibrationRecord> calibrations;
    std::vector<QcResult> qcResults;
    TrainingModelState model;

    // The test's last saved calibration, or null.
    const CalibrationRecord* lastCalibration(const std::string& testName) const {
        for (auto it = calibrations.rbegin(); it != calibrations.rend(); ++it)
            if (it->testName == testName)
                return &*it;
        return nullptr;
    }
};

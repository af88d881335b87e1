/*
 * Checks how measured standard signals become a calibration record, how saving the record updates
 * the test, and how a new instrument is calibrated at its start. measuredCalibration builds the
 * record from a test and its signals. saveCalibration then stores it, writes a linear factor to
 * the table and the working copy, and sets the reference time from which the photometer model
 * counts its drift.
 */
#include "domain/training/trainingcalibration.h"

#include "domain/measure/photometricresult.h"
#include "domain/training/trainingphotometer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::int64_t kStart = 1767600000; // 2026-01-05

TestTable defaultTable() {
    TestTable table;
    table.fillDefaults();
    return table;
}

} // namespace

TEST(TrainingCalibration, RecordAndFactorTextFollowTheMeasuredStandards) {
    TestTable table = defaultTable();
    const TestDefinition& glu = table.slot(table.find("GLU"));
    // One standard of 2.0 read at 0.0498 A gives the factor 2.0 / 0.0498 = 40.161.
    const std::vector<float> signals{0.0498f};
    const CalibrationRecord record = measuredCalibration(glu, signals, kStart);
    EXPECT_EQ(record.testName, "GLU");
    EXPECT_EQ(record.calibrationDate, kStart);
    EXPECT_EQ(record.standardCount, 1);
    EXPECT_FLOAT_EQ(record.standardConcentrations[0], 2.0f);
    EXPECT_FLOAT_EQ(record.standardAbsorbances[0], 0.0498f);
    EXPECT_EQ(measuredFactorText(record), "New Factor: 40.161");

    const TestDefinition& tg = table.slot(table.find("TG"));
    EXPECT_EQ(measuredFactorText(measuredCalibration(tg, std::vector<float>{0.1f, 0.2f, 0.3f}, kStart)),
              "Multi-Factor");
    // With no signals there is no absorbance to divide by, and the text falls back to 0.000.
    EXPECT_EQ(measuredFactorText(measuredCalibration(glu, std::vector<float>{}, kStart)),
              "New Factor: 0.000");
}

TEST(TrainingCalibration, SaveKeepsTheRecordAndALinearFactorBecomesTheTests) {
    TestTable table = defaultTable();
    TestDefinition working = table.slot(table.find("GLU"));
    TrainingRecords records;
    const CalibrationRecord linear = measuredCalibration(working, std::vector<float>{0.05f}, kStart);
    saveCalibration(records, table, working, linear);
    ASSERT_EQ(records.calibrations.size(), 1u);
    // 2.0 / 0.05 = 40 has to reach both places, or the table and the working copy would calculate
    // with different factors.
    EXPECT_FLOAT_EQ(table.slot(table.find("GLU")).factor, 40.0f);
    EXPECT_FLOAT_EQ(working.factor, 40.0f);
    EXPECT_EQ(calibrationReference(records.model, "GLU"), kStart);

    // Non-linear: kept, the factor stays.
    TestDefinition tg = table.slot(table.find("TG"));
    // tg is a copy, so the changed method reaches saveCalibration through the record and the
    // table's own test is not touched.
    tg.calibrationMethod = NonLinear;
    saveCalibration(records, table, working,
                    measuredCalibration(tg, std::vector<float>{0.1f, 0.2f, 0.3f}, kStart + 5));
    EXPECT_FLOAT_EQ(table.slot(table.find("TG")).factor, 820.0f);
    EXPECT_EQ(records.lastCalibration("TG")->calibrationDate, kStart + 5);
    EXPECT_EQ(records.lastCalibration("GLU"), &records.calibrations[0]);
}

TEST(TrainingCalibration, ANewInstrumentStartsWithEveryTestThatHasStandardsCalibrated) {
    TestTable table = defaultTable();
    TestDefinition working = table.slot(table.find("GLU"));
    TrainingRecords records;
    TrainingPhotometer photometer({1, -1.0}, records.model);
    // Taken before calibrating, because baseResponse reads the factor that the calibration
    // replaces in working.
    const float response = TrainingPhotometer::baseResponse(working);
    calibrateTestsAtStart(records, table, working, photometer, kStart);

    int withStandards = 0;
    // A slot with an empty name holds no test and must not be counted.
    for (int slot = 0; slot < TestTable::kSlotCount; ++slot)
        if (!table.slot(slot).name.empty() && table.slot(slot).standardCount > 0)
            ++withStandards;
    EXPECT_EQ(static_cast<int>(records.calibrations.size()), withStandards);
    EXPECT_EQ(records.lastCalibration("CHOL"), nullptr); // no standards
    const CalibrationRecord* glu = records.lastCalibration("GLU");
    ASSERT_NE(glu, nullptr);
    EXPECT_EQ(glu->calibrationDate, kStart);
    // The standard reads its concentration times the response: the new factor is 1 / response
    // within the photometer's noise, and usable (GLU's 2 mmol/L standard reads about 0.09 A).
    EXPECT_NEAR(glu->standardAbsorbances[0], 2.0f * response, 0.003f);
    EXPECT_GT(glu->standardAbsorbances[0], 0.05f);
    EXPECT_NEAR(working.factor * response, 1.0f, 0.03f);
    EXPECT_FLOAT_EQ(table.slot(table.find("GLU")).factor, working.factor);
}

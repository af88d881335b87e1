#include "domain/training/qchistory.h"

#include "domain/measure/photometricresult.h"
#include "domain/training/qcresults.h"
#include "domain/training/trainingcalibration.h"
#include "domain/training/westgard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

namespace {

constexpr std::int64_t kStart = 1'767'600'303; // 2026-01-05 09:05:03 UTC
constexpr std::int64_t kDay = 86400;

TestTable defaultTable() {
    TestTable table;
    table.fillDefaults();
    return table;
}

// A new training instrument's start: every test with standards calibrated, then the history.
std::vector<QcResult> history(TestTable tests, TrainingModelConfig config = {}) {
    TrainingRecords records;
    TrainingPhotometer photometer(config, records.model);
    TestDefinition workingCopy;
    calibrateTestsAtStart(records, tests, workingCopy, photometer, kStart);
    measureQcHistory(records, tests, config, kStart);
    return records.qcResults;
}

TEST(QcHistory, OneRunADayForTwentyEightDaysOfEveryMaterialWithAMean) {
    TestTable tests = defaultTable();
    TestDefinition& glu = tests.slot(tests.find("GLU"));
    glu.qcMaterials[1] = {"B2", 0, 120, 100};
    glu.qcMaterials[2] = {"B3", 0, 0, 0}; // no mean: not measured
    const std::vector<QcResult> results = history(tests);

    // Every default test but ABS has one material; GLU has two now.
    EXPECT_EQ(results.size(), static_cast<std::size_t>(QcHistoryDays * (19 + 2)));
    std::map<std::pair<std::string, int>, int> perMaterial;
    std::map<std::int64_t, std::set<std::string>> testsOfRun;
    std::map<std::int64_t, std::set<std::int64_t>> daysOfRun;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const QcResult& r = results[i];
        ++perMaterial[{r.testName, r.material}];
        testsOfRun[r.run].insert(r.testName);
        if (i > 0) {
            EXPECT_LE(results[i - 1].time, r.time);
        }
        EXPECT_LT(r.time, kStart);
        EXPECT_GE(r.time, kStart - QcHistoryDays * kDay);
        // From the start's time of day (or a repeat ten minutes on), the materials of a run a
        // minute apart.
        const std::int64_t sinceTimeOfDay = (r.time - kStart + QcHistoryDays * kDay) % kDay;
        EXPECT_EQ(sinceTimeOfDay % 600, 60 * (r.material - 1)) << r.testName;
        EXPECT_LE(sinceTimeOfDay, 20 * 600 + 60) << r.testName;
        daysOfRun[r.run].insert((r.time - kStart - sinceTimeOfDay) / kDay);
    }
    for (const auto& [material, count] : perMaterial)
        EXPECT_EQ(count, QcHistoryDays) << material.first << " " << material.second;
    EXPECT_EQ(perMaterial.count({"GLU", 3}), 0u);
    EXPECT_EQ(perMaterial.count({"ABS", 1}), 0u);
    // One run per test and day.
    EXPECT_EQ(testsOfRun.size(), static_cast<std::size_t>(QcHistoryDays * 20));
    for (const auto& [run, names] : testsOfRun)
        EXPECT_EQ(names.size(), 1u);
    for (const auto& [run, days] : daysOfRun)
        EXPECT_EQ(days.size(), 1u);

    const QcResult& first = results.front();
    EXPECT_EQ(first.time, kStart - QcHistoryDays * kDay);
    const QcResult gluSecond = *std::find_if(results.begin(), results.end(), [](const QcResult& r) {
        return r.testName == "GLU" && r.material == 2;
    });
    EXPECT_EQ(gluSecond.batchNo, "B2");
    EXPECT_EQ(gluSecond.meanValue, 120);
    EXPECT_EQ(gluSecond.minValue, 100);
}

// No rejection rule breaks in any test's history, whatever the seed; the materials whose
// results the photometer's noise hardly touches scatter with their SD around their mean.
TEST(QcHistory, InControlAroundTheMeanWithoutDrift) {
    const TestTable tests = defaultTable();
    for (const std::uint64_t seed : {1, 2}) {
        const std::vector<QcResult> results = history(tests, {seed, -1.0});
        for (int slot = 0; slot < TestTable::kSlotCount; ++slot) {
            const std::string& name = tests.slot(slot).name;
            std::vector<QcResult> own;
            for (const QcResult& r : results)
                if (r.testName == name)
                    own.push_back(r);
            EXPECT_FALSE(judgeSeries(qcObservations(own), 1).outOfControl()) << name << " seed " << seed;
        }
    }
    const std::vector<QcResult> results = history(tests);
    for (const char* name : {"GLU", "TG", "NA", "UREA"}) {
        std::vector<QcResult> own;
        for (const QcResult& r : results)
            if (r.testName == name)
                own.push_back(r);
        ASSERT_EQ(own.size(), static_cast<std::size_t>(QcHistoryDays));
        const float sd = qcMaterialSd(own[0].meanValue, own[0].minValue);
        double sum = 0;
        double squares = 0;
        for (const QcResult& r : own) {
            const double z = (r.result - r.meanValue) / sd;
            sum += z;
            squares += z * z;
        }
        const double meanZ = sum / QcHistoryDays;
        EXPECT_LT(std::fabs(meanZ), 3 / std::sqrt(double(QcHistoryDays))) << name;
        EXPECT_NEAR(std::sqrt(squares / QcHistoryDays - meanZ * meanZ), 1.0, 0.4) << name;
    }
}

TEST(QcHistory, TheSeedDecidesTheScatterAndTheDriftNothing) {
    const TestTable tests = defaultTable();
    const std::vector<QcResult> seedOne = history(tests);
    EXPECT_EQ(history(tests), seedOne);
    EXPECT_EQ(history(tests, {1, -5.0}), seedOne);
    const std::vector<QcResult> seedTwo = history(tests, {2, -1.0});
    ASSERT_EQ(seedTwo.size(), seedOne.size());
    EXPECT_NE(seedTwo[0].result, seedOne[0].result);
}

TEST(QcHistory, AddsToStoredResultsWithRunsOfItsOwn) {
    TrainingRecords records;
    records.qcResults.push_back({"GLU", 1, "A1", 75, 60, 75, kStart - 40 * kDay, 41});
    measureQcHistory(records, defaultTable(), {}, kStart);
    ASSERT_GT(records.qcResults.size(), 1u);
    EXPECT_EQ(records.qcResults.front().run, 41);
    for (std::size_t i = 1; i < records.qcResults.size(); ++i)
        EXPECT_GT(records.qcResults[i].run, 41);
}

// A measurement by the model gives what the photometric rules make of the readings: with a
// test whose factor matches the response (one without standards), the material's true
// concentration within the noise.
TEST(QcHistory, MeasuredResultFollowsTheTrueConcentrationAndTheCalibration) {
    TestTable tests = defaultTable();
    const TrainingModelState noCalibrations;
    TrainingPhotometer photometer({1, 0.0}, noCalibrations);
    for (const char* name : {"GLU", "TG"}) {
        TestDefinition& test = tests.slot(tests.find(name));
        test.standardCount = 0;
        const float expected = photometer.trueConcentration(test, {AspiratedKind::QcMaterial, 1, kStart});
        EXPECT_NEAR(measureQcResult(photometer, test, 1, kStart, nullptr), expected,
                    0.02 * test.qcMaterials[0].meanValue)
            << name;
    }
    // A Linear calibration whose standard read half the response doubles the result.
    const TestDefinition& glu = tests.slot(tests.find("GLU"));
    CalibrationRecord calibration;
    calibration.testName = "GLU";
    calibration.calibrationMethod = Linear;
    calibration.standardCount = 1;
    calibration.standardConcentrations[0] = 2.0f;
    calibration.standardAbsorbances[0] = 1.0f / glu.factor;
    const float plain = measureQcResult(photometer, glu, 1, kStart, nullptr);
    EXPECT_NEAR(measureQcResult(photometer, glu, 1, kStart, &calibration), 2 * plain, 0.01 * plain);
}

} // namespace

// The start-up calibration measures the response the instrument has, and the response stays
// what it measured: no test's response jumps by a decade because its factor was measured
// anew, whatever the seed.
TEST(QcHistory, TheStartUpCalibrationKeepsTheResponseItMeasured) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        TestTable tests = defaultTable();
        const TestTable before = tests;
        TrainingRecords records;
        TrainingPhotometer photometer({seed, -1.0}, records.model);
        TestDefinition workingCopy;
        calibrateTestsAtStart(records, tests, workingCopy, photometer, kStart);
        for (int slot = 0; slot < TestTable::kSlotCount; ++slot) {
            const TestDefinition& test = tests.slot(slot);
            if (test.name.empty())
                continue;
            const float measured = TrainingPhotometer::baseResponse(before.slot(slot));
            const float now = photometer.calibratedResponse(test);
            EXPECT_GT(now, measured * 0.5f) << test.name << " seed " << seed;
            EXPECT_LT(now, measured * 2.0f) << test.name << " seed " << seed;
        }
    }
}

/*
 * Checks a QC result's way from storing through querying and judging to the messages and records
 * shown. The result() helper lays results on a grid of days with a fixed mean and SD, so the z
 * value decides which Westgard rules should break. Queries filter the time-ordered results by
 * test, material and time, while the judgement also looks at other materials that share a run
 * number. The last test goes through a whole run: begin it, record its results, then finish it for
 * the messages.
 */
#include "domain/training/qcresults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using enum WestgardRule;

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kStart = 1'700'000'000;

// A result of GLU material `material` (mean 100, SD 10) on day `day`, in run `run`, z SDs off.
QcResult result(int material, int day, double z, std::int64_t run = 0, const char* test = "GLU") {
    // The minimum lies two SDs below the mean, so 100 and 80 give the SD of 10, and z = -2.5
    // becomes 75. With run 0 the day sets the number (day 0 is run 1), so a day's materials share
    // a run by default.
    return {test,
            material,
            "A" + std::to_string(material),
            100,
            80,
            static_cast<float>(100 + 10 * z),
            kStart + day * kDay,
            run == 0 ? day + 1 : run};
}

TEST(QcResults, StoredInTimeOrderAndRunsNumberedOnwards) {
    std::vector<QcResult> results;
    EXPECT_EQ(nextQcRun(results), 1);
    storeQcResult(results, result(1, 5, 0, 9));
    storeQcResult(results, result(1, 2, 0, 4));
    storeQcResult(results, result(2, 5, 0, 9)); // same time: after the one stored first
    // Stored last, yet it must land between days 2 and 5. Its run 2 is below the 9 already there,
    // so the next run follows from the highest number and not from the latest call.
    storeQcResult(results, result(1, 3, 0, 2));
    std::vector<std::pair<std::int64_t, int>> order;
    for (const QcResult& r : results)
        order.push_back({(r.time - kStart) / kDay, r.material});
    EXPECT_EQ(order, (std::vector<std::pair<std::int64_t, int>>{{2, 1}, {3, 1}, {5, 1}, {5, 2}}));
    EXPECT_EQ(nextQcRun(results), 10);
}

TEST(QcResults, QueryShowsTheNewestTwentyOfTheTestAndMaterialInTheRange) {
    std::vector<QcResult> results;
    for (int day = 0; day < 30; ++day) {
        // Material 2 and CHOL get results at the same instants, so a filter that ignored the
        // material or the test would find more than one in the single-instant case.
        storeQcResult(results, result(1, day, 0.1 * (day % 3)));
        storeQcResult(results, result(2, day, 0.5));
        storeQcResult(results, result(1, day, 0.5, 100 + day, "CHOL"));
    }
    struct Case {
        std::int64_t fromDay, toDay;
        int firstDay, count;
    };
    const Case cases[] = {
        {0, 29, 10, 20}, // 30 match: the newest 20
        {3, 12, 3, 10},  // both ends included
        {5, 5, 5, 1},    // a single instant
        {31, 40, 0, 0},  // after the last
        {12, 3, 0, 0},   // reversed
    };
    for (const Case& c : cases) {
        const QcQueryAnswer answer =
            queryQcResults(results, "GLU", 1, kStart + c.fromDay * kDay, kStart + c.toDay * kDay);
        ASSERT_EQ(static_cast<int>(answer.shown.size()), c.count) << c.fromDay << "-" << c.toDay;
        // Shown results run from old to new: in the first case index 0 is day 10 and index 19 is
        // day 29.
        for (int i = 0; i < c.count; ++i) {
            const QcResult& r = answer.shown[static_cast<std::size_t>(i)];
            EXPECT_EQ(r.testName, "GLU");
            EXPECT_EQ(r.material, 1);
            EXPECT_EQ(r.time, kStart + (c.firstDay + i) * kDay);
        }
    }
    EXPECT_TRUE(queryQcResults(results, "GLU", 3, kStart, kStart + 30 * kDay).shown.empty());
    EXPECT_TRUE(queryQcResults(results, "TG", 1, kStart, kStart + 30 * kDay).shown.empty());
}

TEST(QcResults, QueryJudgesTheShownResultsWithTheOtherMaterialsOfTheirRuns) {
    struct Case {
        const char* what;
        std::vector<QcResult> results;
        std::vector<WestgardRule> rules;
    };
    std::vector<QcResult> drifting;
    // The z values fall from 0 to -2.2. Day 10 lies exactly at -2.0 and does not count as beyond 2
    // SD, so day 11 gives 1-2s without 2-2s. Days 8 to 11 lie beyond 1 SD (4-1s), and days 2 to 11
    // are ten on one side (10x).
    for (int day = 0; day < 12; ++day)
        drifting.push_back(result(1, day, -0.2 * day));
    const Case cases[] = {
        {"in control", {result(1, 0, 0.5), result(1, 1, -0.5), result(1, 2, 1.5)}, {}},
        {"one warning", {result(1, 0, 0.5), result(1, 1, 2.5), result(1, 2, 0)}, {OneTwoS}},
        {"a 2-2s pair", {result(1, 0, 2.5), result(1, 1, 2.5)}, {OneTwoS, TwoTwoS}},
        // Material 2 of the same run lies on the other side: R-4s; material 2's own pair is
        // not material 1's.
        {"a range within one run",
         {result(1, 0, 0), result(2, 1, -2.5, 7), result(1, 1, 2.5, 7), result(2, 2, -2.5)},
         {OneTwoS, RFourS}},
        {"a slow drift", drifting, {OneTwoS, FourOneS, TenX}},
    };
    for (const Case& c : cases) {
        const QcQueryAnswer answer = queryQcResults(c.results, "GLU", 1, kStart, kStart + 20 * kDay);
        EXPECT_EQ(answer.judgement.rules(), c.rules) << c.what;
    }

    // Only what is shown counts: a 2-2s pair older than the newest twenty is left out.
    std::vector<QcResult> results = {result(1, 0, 2.5), result(1, 1, 2.5)};
    // Days 2 to 21 are exactly twenty results, which pushes the pair out. They alternate around
    // the mean at half an SD so that they break no rule themselves.
    for (int day = 2; day < 22; ++day)
        results.push_back(result(1, day, day % 2 == 0 ? 0.5 : -0.5));
    const QcQueryAnswer answer = queryQcResults(results, "GLU", 1, kStart, kStart + 30 * kDay);
    ASSERT_EQ(answer.shown.size(), 20u);
    EXPECT_TRUE(answer.judgement.rules().empty());
    EXPECT_EQ(westgardCaption(answer.judgement), "Result: under control");
}

TEST(QcResults, MessagesNameTheRunsMaterialsOutOfControl) {
    std::vector<QcResult> results = {result(1, 0, 2.5, 1), result(1, 1, 2.5, 2), result(2, 1, -2.5, 2),
                                     result(3, 1, 3.5, 2), result(1, 2, 0, 3),   result(2, 2, 2.5, 3)};
    // Material 1 pairs its 2.5 with the 2.5 of run 1 for 2-2s, and against material 2's -2.5 it
    // spans 5 SD for R-4s. Material 3 gets no 2-2s from material 1's high result: that rule needs
    // two results of one material.
    EXPECT_EQ(qcRunMessages(results, "GLU", 2),
              (std::vector<std::string>{"QC Material 1 out of control: 2-2s, R-4s!",
                                        "QC Material 2 out of control: R-4s!",
                                        "QC Material 3 out of control: 1-3s, R-4s!"}));
    // A warning alone is named nowhere; another test's run has nothing of this one.
    EXPECT_TRUE(qcRunMessages(results, "GLU", 3).empty());
    EXPECT_TRUE(qcRunMessages(results, "CHOL", 2).empty());
}

TEST(QcResults, ShownResultsReadAsTheScreensRecords) {
    const std::vector<QcResult> shown = {result(2, 0, 1), result(2, 1, -1), result(2, 2, 3)};
    // The second argument is the material's index from 0, so 1 selects material 2, whose values
    // land in entries[1].
    const std::vector<QcRecord> records = qcRecordsOf(shown, 1);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].testName, "GLU");
    const QcRecordEntry& entry = records[1].entries[1];
    EXPECT_EQ(entry.batchNo, "A2");
    EXPECT_EQ(entry.meanValue, 100);
    EXPECT_EQ(entry.minValue, 80);
    EXPECT_EQ(entry.result, 90);
    EXPECT_EQ(entry.date, kStart + kDay);
    const QcStatistics stats = qcStatistics(records, 1);
    EXPECT_FLOAT_EQ(stats.mean, 110);
    // 110, 90 and 130 lie 0, -20 and 20 off the mean. The sum is divided by the count, sqrt(800 /
    // 3) = 16.33; dividing by one less would give 20.
    EXPECT_NEAR(stats.sd, 16.33, 0.01);
    EXPECT_TRUE(qcRecordsOf(shown, 3).empty());
}

TEST(QcResults, RecorderKeepsTheRunsResultsAsTheTestHeldItsMaterials) {
    TrainingRecords records;
    TrainingQcRecorder recorder(records);
    TestDefinition test;
    test.name = "GLU";
    test.qcMaterials[0] = {"B7", 1, 75, 60};
    test.qcMaterials[2] = {"C9", 1, 0, 0};
    const std::int64_t run = recorder.beginRun();
    EXPECT_EQ(run, 1);
    // Batch, mean and minimum are copied from the test into the result; material numbers start at
    // 1, so material 3 takes qcMaterials[2].
    recorder.record(test, 1, 40, kStart, run);
    recorder.record(test, 3, 12, kStart + 30, run);
    recorder.record(test, 4, 12, kStart + 60, run); // no such material
    EXPECT_EQ(records.qcResults, (std::vector<QcResult>{{"GLU", 1, "B7", 75, 60, 40, kStart, 1},
                                                        {"GLU", 3, "C9", 0, 0, 12, kStart + 30, 1}}));
    // 40 is 4.7 SD low; material 3 has no SD and is not judged.
    EXPECT_EQ(recorder.finishRun("GLU", run),
              (std::vector<std::string>{"QC Material 1 out of control: 1-3s!"}));
    EXPECT_EQ(recorder.beginRun(), 2);
}

} // namespace

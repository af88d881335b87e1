/*
 * Checks the quality control records: which date ranges may be queried, how records are generated,
 * their statistics, the judgement text and the chart filled from them. The generator takes its
 * draws from a function, and counting() supplies consecutive numbers instead of random ones. Its
 * counter g_next is shared by the tests, so a test that predicts results or counts draws sets it
 * to 0 first.
 */
#include "domain/records/qcrecord.h"

#include "domain/charts/chartcontext.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kFrom = 1767600000; // a Monday morning in January 2026

// Draws 0, 1, 2, ... so that every result can be predicted.
int g_next = 0;
int counting() {
    return g_next++;
}

// Whole days decide: 31 days and 23 hours count as 31 and pass, and the first refused span is
// exactly 32 days.
TEST(QcRecordTest, RangeRule) {
    struct Case {
        std::int64_t span;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {0, true},          {31 * kDay + 23 * 3600, true}, {32 * kDay - 1, true}, {32 * kDay, false},
        {-40 * kDay, true}, // a reversed range counts as short
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qcQueryRangeAllowed(kFrom, kFrom + c.span), c.allowed) << c.span;
    }
}

TEST(QcRecordTest, DefaultRangeMakesTwentyRecordsSpacedApart) {
    g_next = 0;
    std::array<QcRecord, 60> out{};
    // Records lie 25 h 1 min 1 s apart, so 28 days would have room for 27 and the array for 60.
    // The 20 is therefore a limit of the generator itself.
    const int count = generateQcRecords("GLU", kFrom, kFrom + 28 * kDay, out, counting);
    ASSERT_EQ(count, 20);
    EXPECT_EQ(g_next, 60); // three draws a record, in material order
    for (int k = 0; k < count; ++k) {
        const QcRecord& r = out[static_cast<std::size_t>(k)];
        EXPECT_EQ(r.testName, "GLU");
        for (int m = 0; m < 3; ++m) {
            const QcRecordEntry& e = r.entries[static_cast<std::size_t>(m)];
            EXPECT_EQ(e.date, kFrom + k * QcRecordSpacing);
            // Each material takes one draw, reduced modulo 20, on a base that rises by 10. For k =
            // 7 and m = 1 the draw is 22, which leaves 2, so the result is 88 + 2 = 90.
            EXPECT_EQ(e.result, static_cast<float>(78 + 10 * m + (3 * k + m) % 20));
        }
    }
    const QcRecordEntry& a1 = out[0].entries[0];
    EXPECT_EQ(a1.batchNo, "A1");
    EXPECT_EQ(a1.selected, 1);
    EXPECT_EQ(a1.meanValue, 80.0f);
    EXPECT_EQ(a1.minValue, 40.0f);
    const QcRecordEntry& a3 = out[0].entries[2];
    EXPECT_EQ(a3.batchNo, "A3");
    EXPECT_EQ(a3.selected, 0);
    EXPECT_EQ(a3.meanValue, 100.0f);
    EXPECT_EQ(a3.minValue, 60.0f);
    // Entries past the returned count are left untouched, so callers must go by the count.
    EXPECT_TRUE(out[20].testName.empty());
}

// The first calls check only the number of records, so the counter need not be reset for them.
TEST(QcRecordTest, RangeEndsAndOtherTests) {
    std::array<QcRecord, 60> out{};
    // 1 January 10:00 to 3 January 09:00: the second record at 2 January 11:01:01 is the last.
    EXPECT_EQ(generateQcRecords("GLU", kFrom, kFrom + 2 * kDay - 3600, out, counting), 2);
    // Exactly on the end time still counts.
    EXPECT_EQ(generateQcRecords("GLU", kFrom, kFrom + QcRecordSpacing, out, counting), 2);
    // From later than to: the first record is always made.
    EXPECT_EQ(generateQcRecords("GLU", kFrom, kFrom - kDay, out, counting), 1);

    g_next = 0;
    ASSERT_EQ(generateQcRecords("CHOL", kFrom, kFrom, out, counting), 1);
    EXPECT_EQ(out[0].entries[0].meanValue, 180.0f);
    EXPECT_EQ(out[0].entries[1].meanValue, 190.0f);
    EXPECT_EQ(out[0].entries[2].meanValue, 1100.0f);
    EXPECT_EQ(out[0].entries[2].minValue, 160.0f);
    // Material 2 gets the third draw after the reset, which is 2: 198 + 2 = 200.
    EXPECT_EQ(out[0].entries[2].result, 200.0f);

    g_next = 0;
    for (const char* name : {"ABS", "", "MYTEST"}) {
        EXPECT_EQ(generateQcRecords(name, kFrom, kFrom + 28 * kDay, out, counting), 0) << name;
    }
    // A name without QC data must not use up any draws either.
    EXPECT_EQ(g_next, 0);
}

// Sets the result of one material and leaves the others at their defaults, so statistics that read
// the wrong index would show.
std::vector<QcRecord> withResults(std::initializer_list<float> results, int material) {
    std::vector<QcRecord> records;
    for (float value : results) {
        QcRecord r;
        r.entries[static_cast<std::size_t>(material)].result = value;
        records.push_back(r);
    }
    return records;
}

TEST(QcRecordTest, StatisticsArePopulationFormWithoutNegativesInTheSums) {
    // The sum 40 over 8 is 5, and the squares sum to 232, over 8 is 29; the root of 29 - 25 is 2.
    const auto records = withResults({2, 4, 4, 4, 5, 5, 7, 9}, 1);
    const QcStatistics stats = qcStatistics(records, 1);
    EXPECT_FLOAT_EQ(stats.mean, 5.0f);
    EXPECT_FLOAT_EQ(stats.sd, 2.0f); // the sample form would give 2.138

    // -4 counts in n and in the mean, but not in S1 and S2: S1/n = 2, S2/n = 8, sd = 2.
    const auto negative = withResults({-4, 4}, 0);
    const QcStatistics withNegative = qcStatistics(negative, 0);
    EXPECT_FLOAT_EQ(withNegative.mean, 0.0f);
    // The root of 8 - 2 * 2 is 2. With -4 in both sums it would be 4.
    EXPECT_FLOAT_EQ(withNegative.sd, 2.0f);

    // No records give zeros instead of a division by n = 0. Index 3 below lies past the three
    // materials and gives zero too.
    EXPECT_EQ(qcStatistics({}, 0).mean, 0.0f);
    EXPECT_EQ(qcStatistics({}, 0).sd, 0.0f);
    EXPECT_EQ(qcStatistics(records, 3).mean, 0.0f);
}

// The text depends on the test name alone; no results are passed in.
TEST(QcRecordTest, Judgement) {
    EXPECT_EQ(qcJudgement("GLU"), "Result: out of control");
    EXPECT_EQ(qcJudgement("CHOL"), "Result: under control");
    EXPECT_EQ(qcJudgement("MYTEST"), "Result: under control");
    EXPECT_EQ(qcJudgement("ABS"), "");
    EXPECT_EQ(qcJudgement(""), "");
}

TEST(QcRecordTest, FillsTheChartWithTheMaterialsPoints) {
    std::array<QcRecord, 60> out{};
    const int count = generateQcRecords("CHOL", kFrom, kFrom + 4 * kDay, out, counting);
    ASSERT_EQ(count, 4);
    const std::span<const QcRecord> records(out.data(), 4);
    ChartContext chart;
    // A leftover point that must be gone afterwards, or the count would be 5.
    chart.AddQcPoint(1, 1);
    // Mean and deviation are made up here: the chart must take them as given and not work them out
    // from the records.
    fillQcChart(chart, records, 2, QcStatistics{200.5f, 3.25f}, "Result: under control");
    EXPECT_EQ(chart.kind, QcKind);
    ASSERT_EQ(chart.pointCount, 4);
    EXPECT_EQ(chart.startDate, kFrom);
    // The end is the date of the last record, not the end of the queried range four days after the
    // start.
    EXPECT_EQ(chart.endDate, kFrom + 3 * QcRecordSpacing);
    EXPECT_EQ(chart.qcPoints[3].date, kFrom + 3 * QcRecordSpacing);
    EXPECT_EQ(chart.qcPoints[3].value, out[3].entries[2].result);
    EXPECT_EQ(chart.mean, 200.5f);
    EXPECT_EQ(chart.sd, 3.25f);
    EXPECT_EQ(chart.caption, "Result: under control");
}

} // namespace

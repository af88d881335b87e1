#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

class ChartContext;

// One QC material's result on one day. The first four members are those of the test's material.
struct QcRecordEntry {
    std::string batchNo;
    std::uint8_t selected = 0;
    float meanValue = 0;
    float minValue = 0;
    float result = 0;
    std::int64_t date = 0; // POSIX seconds
};

// One day's QC results of a test, one entry per material.
struct QcRecord {
    static constexpr int MaterialCount = 3;
    std::string testName;
    std::array<QcRecordEntry, MaterialCount> entries{};
};

// How many records one query makes at most, and how far apart they lie (one day, one hour, one
// minute and one second).
constexpr int MaxQcQueryRecords = 20;
constexpr std::int64_t QcRecordSpacing = 90061;
// The widest date range a query accepts, in whole days.
constexpr int MaxQcQueryDays = 31;

// Whether a query from one time to another is allowed: the whole days between them (truncated
// toward zero, so a reversed range counts as short) do not exceed MaxQcQueryDays.
bool qcQueryRangeAllowed(std::int64_t from, std::int64_t to);

// The source of pseudo-random numbers for the demonstration results: a non-negative number per
// call, like the C library's rand (which the program uses, never seeded).
using QcRandom = int (*)();

// Makes the demonstration records of the named test from `from` on, QcRecordSpacing apart: the
// first is always made, and making stops once the next time lies after `to` or MaxQcQueryRecords
// (or out.size()) are made. Each record draws three numbers, in material order; a result is its
// material's base plus the draw modulo 20. A test outside the demonstration table makes no
// records and draws nothing. Returns the number of records written to out.
int generateQcRecords(const std::string& testName, std::int64_t from, std::int64_t to,
                      std::span<QcRecord> out, QcRandom random);

struct QcStatistics {
    float mean = 0;
    float sd = 0;
};

// Mean of one material's results over the records, and their population standard deviation
// sqrt(|S2/n - (S1/n)^2|), where negative results are left out of the sums S1 and S2 but still
// counted in n. Both are 0 without records; a material index outside 0 ... 2 gives 0 and 0.
QcStatistics qcStatistics(std::span<const QcRecord> records, int material);

// "Result: out of control" for GLU, nothing for an empty name or "ABS", otherwise
// "Result: under control".
std::string qcJudgement(const std::string& testName);

// Fills a QC-chart context: kind QC, one point (date, result) of the material per record in order,
// startDate and endDate the first and last record's date, mean, sd and the caption. Without
// records (or with a material outside 0 ... 2) only the points are cleared.
void fillQcChart(ChartContext& chart, std::span<const QcRecord> records, int material,
                 const QcStatistics& stats, const std::string& caption);

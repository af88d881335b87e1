/*
 * Makes demonstration QC results for a test, then summarises and charts one material of them. The
 * records written by the generator go to the statistics, and both records and statistics go to the
 * chart, which does no calculation of its own. The caller should therefore pass the same records
 * and material index to both steps. The generator does not check the width of the date range; that
 * is a separate test for the caller to make first.
 */
#include "domain/records/qcrecord.h"

#include "domain/charts/chartcontext.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace {

struct DemonstrationMaterials {
    std::array<float, 3> meanValues;
    std::array<float, 3> minValues;
    // Lowest result each material can get; generateQcRecords() adds 0 to 19 to it.
    std::array<int, 3> resultBases;
};

constexpr DemonstrationMaterials kGlu{{80, 90, 100}, {40, 50, 60}, {78, 88, 98}};
constexpr DemonstrationMaterials kOthers{{180, 190, 1100}, {140, 150, 160}, {178, 188, 198}};

constexpr std::array<std::string_view, 19> kOtherNames = {"CHOL", "TG",   "CL",   "FE",   "NA",   "K",  "ALB",
                                                          "ALP",  "ALT",  "AST",  "DBIL", "TBIL", "TP", "GGT",
                                                          "BUN",  "CREA", "PHOS", "UA",   "UREA"};

// Null means the test has no demonstration data, which generateQcRecords() turns into zero
// records.
const DemonstrationMaterials* materialsFor(const std::string& name) {
    if (name == "GLU") {
        return &kGlu;
    }
    if (std::find(kOtherNames.begin(), kOtherNames.end(), name) != kOtherNames.end()) {
        return &kOthers;
    }
    return nullptr;
}

constexpr std::array<const char*, 3> kBatchNumbers = {"A1", "A2", "A3"};

// Has to pass before a material index is cast to an unsigned type and used on the entries array.
bool validMaterial(int material) {
    return material >= 0 && material < QcRecord::MaterialCount;
}

} // namespace

bool qcQueryRangeAllowed(std::int64_t from, std::int64_t to) {
    // Division drops the part day: 31 days and 23 hours still count as 31 and pass, while a full
    // 32 days are refused.
    return (to - from) / 86400 <= MaxQcQueryDays;
}

int generateQcRecords(const std::string& testName, std::int64_t from, std::int64_t to,
                      std::span<QcRecord> out, QcRandom random) {
    const DemonstrationMaterials* materials = materialsFor(testName);
    if (!materials || out.empty()) {
        return 0;
    }
    // At least 1 here, as an empty out has already returned. Twenty records reach 19 x 90061
    // seconds past the start, about 19.8 days, so a longer range is filled only that far.
    const int limit = static_cast<int>(std::min<std::size_t>(out.size(), MaxQcQueryRecords));
    std::int64_t t = from;
    int count = 0;
    while (count < limit) {
        QcRecord& record = out[static_cast<std::size_t>(count)];
        // Clears whatever the caller's buffer held before.
        record = QcRecord{};
        record.testName = testName;
        for (std::size_t m = 0; m < record.entries.size(); ++m) {
            QcRecordEntry& entry = record.entries[m];
            entry.batchNo = kBatchNumbers[m];
            entry.selected = m == 0 ? 1 : 0;
            entry.meanValue = materials->meanValues[m];
            entry.minValue = materials->minValues[m];
            // For GLU's first material a draw of 45 gives 78 + 5 = 83. A negative draw would fall
            // below the base, hence the rule that the source returns none.
            entry.result = static_cast<float>(materials->resultBases[m] + random() % 20);
            entry.date = t;
        }
        ++count;
        t += QcRecordSpacing;
        // Tested after a record is written, so even a reversed range yields one.
        if (t > to) {
            break;
        }
    }
    return count;
}

QcStatistics qcStatistics(std::span<const QcRecord> records, int material) {
    if (records.empty() || !validMaterial(material)) {
        return {};
    }
    const auto m = static_cast<std::size_t>(material);
    double sum = 0;
    double s1 = 0;
    double s2 = 0;
    for (const QcRecord& record : records) {
        const double x = record.entries[m].result;
        sum += x;
        if (x >= 0) {
            s1 += x;
            s2 += x * x;
        }
    }
    const double n = static_cast<double>(records.size());
    const double meanOfKept = s1 / n;
    QcStatistics stats;
    stats.mean = static_cast<float>(sum / n);
    // Results 90 and 94 give a mean of 92 and 8468 - 8464 = 4 under the root, so an sd of 2.
    // Rounding can push a difference near 0 slightly negative; fabs keeps the root from becoming
    // NaN.
    stats.sd = static_cast<float>(std::sqrt(std::fabs(s2 / n - meanOfKept * meanOfKept)));
    return stats;
}

// Goes by the test's name alone; no results or statistics enter into it.
std::string qcJudgement(const std::string& testName) {
    if (testName == "GLU") {
        return "Result: out of control";
    }
    if (testName.empty() || testName == "ABS") {
        return {};
    }
    return "Result: under control";
}

void fillQcChart(ChartContext& chart, std::span<const QcRecord> records, int material,
                 const QcStatistics& stats, const std::string& caption) {
    chart.kind = QcKind;
    chart.ClearPoints();
    if (records.empty() || !validMaterial(material)) {
        // The chart is already a QC chart without points here, but its dates, statistics and
        // caption keep their earlier values.
        return;
    }
    const auto m = static_cast<std::size_t>(material);
    // Taken from the ends of the span rather than searched for, so the records must be in date
    // order, as generateQcRecords() writes them.
    chart.startDate = records.front().entries[m].date;
    chart.endDate = records.back().entries[m].date;
    chart.mean = stats.mean;
    chart.sd = stats.sd;
    chart.caption = caption;
    for (const QcRecord& record : records) {
        chart.AddQcPoint(static_cast<std::int32_t>(record.entries[m].date), record.entries[m].result);
    }
}

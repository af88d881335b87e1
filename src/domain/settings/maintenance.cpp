/*
 * Works out what the two maintenance panels may show, accept and delete. The panel rules depend on
 * their arguments alone: an option picks its controls, a reading its successor, a set of
 * coefficient texts its first refusal. The deletions change the table or records they are given in
 * place. Their cut-off is a plain time, so a caller that means a whole day passes the result of
 * startOfLocalDay.
 */
#include "domain/settings/maintenance.h"

#include "domain/core/valuehelpers.h"

#include <algorithm>
#include <ctime>

namespace {
constexpr const char* kReadingLow = "Abs:0.000  AD:0";
constexpr const char* kReadingHigh = "Abs:0.001  AD:1";
} // namespace

DataOptionControls dataOptionControls(DataOption option) {
    return {.date = option == DataOption::Delete, .status = option == DataOption::Transmission};
}

std::string nextReading(const std::string& reading) {
    return reading == kReadingLow ? kReadingHigh : kReadingLow;
}

CoefficientRefusal coefficientRefusal(const Coefficients& coefficients) {
    if (parseDecimal(coefficients.temperature) < -10.0f)
        return {"The temperature coefficient can't be less than -10!", CoefficientField::Temperature};
    const float pump = parseDecimal(coefficients.pump);
    if (pump > 1000.0f || pump <= 0.0f)
        return {"The pump coefficient setting invalid!", CoefficientField::Pump};
    if (parseDecimal(coefficients.absorbance) < 0.1f)
        return {"The ABS coefficient can't be less than 0.1!", CoefficientField::Absorbance};
    return {};
}

std::int64_t startOfLocalDay(std::int64_t moment) {
    const std::time_t t = static_cast<std::time_t>(moment);
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 0;
    local.tm_min = 0;
    local.tm_sec = 0;
    // Midnight can lie on the other side of a clock change than moment does, so mktime has to work
    // out daylight saving anew.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

int deleteSamplesBefore(SampleTable& samples, std::int64_t before) {
    int deleted = 0;
    for (int i = 0; i < SampleTable::kSlotCount; ++i) {
        const SampleRecord& record = samples.slot(i);
        const std::int64_t date = record.testedDate != 0 ? record.testedDate : record.deliverDate;
        if (!record.sampleSn.empty() && date < before) {
            samples.clearSlot(i);
            ++deleted;
        }
    }
    return deleted;
}

int deleteQcResultsBefore(TrainingRecords& records, std::int64_t before) {
    const auto kept = std::remove_if(records.qcResults.begin(), records.qcResults.end(),
                                     [before](const QcResult& r) { return r.time < before; });
    // Count before erasing: with 5 results of which 2 are too old, kept points at index 3 and 5 -
    // 3 gives 2.
    const int deleted = static_cast<int>(records.qcResults.end() - kept);
    records.qcResults.erase(kept, records.qcResults.end());
    return deleted;
}

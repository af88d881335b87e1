/*
 * Keeps QC results in one time-ordered vector and turns them into what the Westgard rules and the
 * QC records screen read. Both ways of judging first narrow the results to one test and then
 * convert them into observations in the same order, so a result and its observation share an
 * index. TrainingQcRecorder lays the same functions over the training records: beginRun gives a
 * number, record stores results under it and finishRun judges them. beginRun reserves nothing, so
 * until a result is stored under the number, another call gives the same one.
 */
#include "domain/training/qcresults.h"

#include <algorithm>

void storeQcResult(std::vector<QcResult>& results, const QcResult& result) {
    // The binary search needs the results already sorted by time. With times 10, 20, 20 stored, a
    // new 20 goes in at index 3, so results of equal time keep the order they were stored in.
    const auto later = std::upper_bound(results.begin(), results.end(), result.time,
                                        [](std::int64_t time, const QcResult& r) { return time < r.time; });
    results.insert(later, result);
}

std::int64_t nextQcRun(std::span<const QcResult> results) {
    std::int64_t highest = 0;
    for (const QcResult& r : results)
        highest = std::max(highest, r.run);
    return highest + 1;
}

std::vector<QcObservation> qcObservations(std::span<const QcResult> results) {
    std::vector<QcObservation> observations;
    observations.reserve(results.size());
    for (const QcResult& r : results)
        observations.push_back(
            {r.material, r.run, r.result, r.meanValue, qcMaterialSd(r.meanValue, r.minValue)});
    return observations;
}

namespace {

std::vector<QcResult> resultsOfTest(std::span<const QcResult> results, const std::string& testName) {
    std::vector<QcResult> own;
    for (const QcResult& r : results)
        if (r.testName == testName)
            own.push_back(r);
    return own;
}

} // namespace

std::vector<std::string> qcRunMessages(std::span<const QcResult> results, const std::string& testName,
                                       std::int64_t run) {
    // Other tests' results are dropped before judging, because the observations carry no test name
    // and the rules would mix the tests.
    const std::vector<QcResult> own = resultsOfTest(results, testName);
    const std::vector<QcObservation> observations = qcObservations(own);
    std::vector<std::string> messages;
    for (int material = 1; material <= QcRecord::MaterialCount; ++material) {
        // The material's result of the run (the last, should it have been measured twice).
        for (std::size_t i = own.size(); i-- > 0;) {
            if (own[i].run == run && own[i].material == material) {
                const std::string message = qcOutOfControlMessage(material, judgeResult(observations, i));
                if (!message.empty())
                    messages.push_back(message);
                // Only the latest result of the material in this run counts: the search ends here
                // even when it gave no message.
                break;
            }
        }
    }
    return messages;
}

QcQueryAnswer queryQcResults(std::span<const QcResult> results, const std::string& testName, int material,
                             std::int64_t from, std::int64_t to) {
    QcQueryAnswer answer;
    for (const QcResult& r : results)
        if (r.testName == testName && r.material == material && r.time >= from && r.time <= to)
            answer.shown.push_back(r);
    // The results come in time order, so cutting from the front drops the oldest.
    if (answer.shown.size() > static_cast<std::size_t>(MaxQcQueryRecords))
        answer.shown.erase(answer.shown.begin(), answer.shown.end() - MaxQcQueryRecords);
    // The window below starts at the first shown result, which must exist; the answer's judgement
    // stays as constructed.
    if (answer.shown.empty())
        return answer;
    std::vector<QcResult> window;
    // The material is not compared here, unlike above. Starting at the first shown result keeps
    // those cut off above from counting in the judgement.
    for (const QcResult& r : results)
        if (r.testName == testName && r.time >= answer.shown.front().time && r.time <= to)
            window.push_back(r);
    answer.judgement = judgeSeries(qcObservations(window), material);
    return answer;
}

// `material` counts from 0 here but from 1 in queryQcResults, so material 1 of a query is index 0.
// An index out of range gives no records.
std::vector<QcRecord> qcRecordsOf(std::span<const QcResult> shown, int material) {
    std::vector<QcRecord> records;
    if (material < 0 || material >= QcRecord::MaterialCount)
        return records;
    records.reserve(shown.size());
    for (const QcResult& r : shown) {
        QcRecord record;
        record.testName = r.testName;
        QcRecordEntry& entry = record.entries[static_cast<std::size_t>(material)];
        entry.batchNo = r.batchNo;
        entry.selected = 1;
        entry.meanValue = r.meanValue;
        entry.minValue = r.minValue;
        entry.result = r.result;
        entry.date = r.time;
        records.push_back(record);
    }
    return records;
}

std::int64_t TrainingQcRecorder::beginRun() {
    return nextQcRun(m_records.qcResults);
}

void TrainingQcRecorder::record(const TestDefinition& test, int material, float result, std::int64_t time,
                                std::int64_t run) {
    // A number outside the range is dropped without a trace, which also keeps the index below from
    // falling before the first material.
    if (material < 1 || material > QcRecord::MaterialCount)
        return;
    const QcMaterial& m = test.qcMaterials[static_cast<std::size_t>(material - 1)];
    // The material's batch, mean and minimum are copied into the result, and qcObservations reads
    // them from there. Editing the test's material later therefore leaves the judging of stored
    // results unchanged.
    storeQcResult(m_records.qcResults,
                  {test.name, material, m.batchNo, m.meanValue, m.minValue, result, time, run});
}

std::vector<std::string> TrainingQcRecorder::finishRun(const std::string& testName, std::int64_t run) {
    return qcRunMessages(m_records.qcResults, testName, run);
}

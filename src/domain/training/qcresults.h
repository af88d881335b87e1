#pragma once
#include "domain/measure/qcrecorder.h"
#include "domain/records/qcrecord.h"
#include "domain/training/trainingrecords.h"
#include "domain/training/westgard.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Adds a result to results kept in time order: after every result of the same or an earlier
// time.
void storeQcResult(std::vector<QcResult>& results, const QcResult& result);

// The number for a new QC run: one above the highest stored, 1 when none is stored.
std::int64_t nextQcRun(std::span<const QcResult> results);

// The stored results as the Westgard rules judge them, in the same order, each with its
// material's mean and the SD qcMaterialSd gives.
std::vector<QcObservation> qcObservations(std::span<const QcResult> results);

// The messages after a QC run of the test (qcOutOfControlMessage): each material of that run
// whose result, judged with the test's results before it and the run's other materials,
// breaks a rejection rule, in material order.
std::vector<std::string> qcRunMessages(std::span<const QcResult> results, const std::string& testName,
                                       std::int64_t run);

// What the QC records screen shows for a query.
struct QcQueryAnswer {
    // The results of the test and material (1 ... 3) measured from `from` to `to` (both
    // included), in time order: the newest MaxQcQueryRecords when more were measured.
    std::vector<QcResult> shown;
    // The rules those results break, judged over the test's results (every material, for
    // R-4s) from the first shown result to `to`.
    WestgardJudgement judgement;
};
QcQueryAnswer queryQcResults(std::span<const QcResult> results, const std::string& testName, int material,
                             std::int64_t from, std::int64_t to);

// The shown results as the screen's records, one record per result with only the entry at
// index `material` (0 ... 2) filled, so that qcStatistics and fillQcChart read them as they read
// the demonstration records.
std::vector<QcRecord> qcRecordsOf(std::span<const QcResult> shown, int material);

// The QC runs of the test screen keep their results in the training records.
class TrainingQcRecorder final : public QcRecorder {
public:
    explicit TrainingQcRecorder(TrainingRecords& records) : m_records(records) {}

    std::int64_t beginRun() override;
    void record(const TestDefinition& test, int material, float result, std::int64_t time,
                std::int64_t run) override;
    std::vector<std::string> finishRun(const std::string& testName, std::int64_t run) override;

private:
    TrainingRecords& m_records;
};

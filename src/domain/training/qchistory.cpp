#include "domain/training/qchistory.h"

#include "domain/measure/photometricresult.h"
#include "domain/measure/testsession.h"
#include "domain/training/qcresults.h"

#include <algorithm>
#include <map>

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kMaterialSpacing = 60;
// A run that breaks a rejection rule is measured again this much later, at most this often.
constexpr std::int64_t kRepeatSpacing = 600;
constexpr int kMaxRepeats = 20;

bool hasMean(const QcMaterial& material) {
    return material.meanValue > 0;
}

// One day's run of the test's materials with a mean value, from `time` on.
std::vector<QcResult> measureRun(Photometer& photometer, const TestDefinition& test,
                                 const CalibrationRecord* calibration, std::int64_t time) {
    std::vector<QcResult> run;
    for (int material = 1; material <= 3; ++material) {
        const QcMaterial& m = test.qcMaterials[static_cast<std::size_t>(material - 1)];
        if (!hasMean(m))
            continue;
        const float result = measureQcResult(photometer, test, material, time, calibration);
        run.push_back({test.name, material, m.batchNo, m.meanValue, m.minValue, result, time, 0});
        time += kMaterialSpacing;
    }
    return run;
}

// Whether a result of the run, appended to the test's results, breaks a rejection rule.
bool rejected(const std::vector<QcResult>& results, std::size_t runSize) {
    const std::vector<QcObservation> observations = qcObservations(results);
    for (std::size_t i = results.size() - runSize; i < results.size(); ++i)
        if (judgeResult(observations, i).outOfControl())
            return true;
    return false;
}

} // namespace

float measureQcResult(Photometer& photometer, const TestDefinition& test, int material, std::int64_t time,
                      const CalibrationRecord* calibration) {
    MeasuredBlanks blanks;
    if (test.blankMethod == ReagentBlank || test.blankMethod == SampleBlank) {
        const Aspiration blank{AspiratedKind::ReagentBlank, 0, time};
        blanks.reagentBlank = measuredValues(
            test, readMeasurement(photometer, test, blank, measurementSeconds(ReagentBlankStep, test)));
    }
    const Aspiration qc{AspiratedKind::QcMaterial, material, time};
    const MeasuredValues measured =
        measuredValues(test, readMeasurement(photometer, test, qc, measurementSeconds(QcStep, test)));
    return photometricResult(test, blankCorrected(test, measured, blanks), calibration,
                             ResultRules::Photometric)
        .concentration;
}

void measureQcHistory(TrainingRecords& records, const TestTable& tests, const TrainingModelConfig& config,
                      std::int64_t startTime) {
    TrainingModelConfig steady = config;
    steady.driftPercentPerDay = 0;
    const TrainingModelState noCalibrations;
    TrainingPhotometer photometer(steady, noCalibrations);

    std::vector<QcResult> history;
    for (int slot = 0; slot < TestTable::kSlotCount; ++slot) {
        const TestDefinition& test = tests.slot(slot);
        if (test.name.empty())
            continue;
        const CalibrationRecord* calibration = records.lastCalibration(test.name);
        // The test's results so far, which each new run is judged with.
        std::vector<QcResult> own;
        for (const QcResult& r : records.qcResults)
            if (r.testName == test.name)
                own.push_back(r);
        const std::int64_t marker = nextQcRun(records.qcResults) + slot; // tells the runs apart
        for (int day = QcHistoryDays; day >= 1; --day) {
            const std::int64_t runTime = startTime - day * kDay;
            // As the laboratory does, a run that is out of control is measured again; only
            // the run that is kept is stored.
            for (int repeat = 0; repeat <= kMaxRepeats; ++repeat) {
                std::vector<QcResult> run =
                    measureRun(photometer, test, calibration, runTime + repeat * kRepeatSpacing);
                if (run.empty())
                    break;
                for (QcResult& r : run)
                    r.run = marker + (QcHistoryDays - day) * TestTable::kSlotCount;
                own.insert(own.end(), run.begin(), run.end());
                if (!rejected(own, run.size()) || repeat == kMaxRepeats) {
                    history.insert(history.end(), run.begin(), run.end());
                    break;
                }
                own.resize(own.size() - run.size());
            }
        }
    }

    // Stored in time order, the runs numbered on from the stored ones in that order.
    std::stable_sort(history.begin(), history.end(),
                     [](const QcResult& a, const QcResult& b) { return a.time < b.time; });
    std::map<std::int64_t, std::int64_t> numbers;
    std::int64_t next = nextQcRun(records.qcResults);
    for (QcResult& r : history) {
        const auto [it, added] = numbers.try_emplace(r.run, next);
        if (added)
            ++next;
        r.run = it->second;
        storeQcResult(records.qcResults, r);
    }
}

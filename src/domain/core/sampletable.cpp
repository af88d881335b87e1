/*
 * Keeps patient samples and their test results in fixed slots, and derives the high and low flags.
 * A sample must be stored before results can be added to it, since storeResult looks up an
 * existing slot. The empty string marks free slots and free entries, so the methods turn away
 * empty keys before searching; otherwise a search would hit a free place.
 */
#include "domain/core/sampletable.h"

int flagFor(float concentration, float refLower, float refUpper) {
    // Both comparisons are false for NaN, which therefore gets FlagNone.
    if (concentration < refLower) {
        return FlagLow;
    }
    if (concentration > refUpper) {
        return FlagHigh;
    }
    return FlagNone;
}

std::string flagText(int flag) {
    switch (flag) {
    case FlagHigh:
        return "H";
    case FlagLow:
        return "L";
    default:
        return "";
    }
}

namespace {

// Leaves out sampleSn, resultCount and results, so storing a known sample again keeps its results.
// A new patient field must be added here, or storeSample loses it.
void copyPatientData(SampleRecord& destination, const SampleRecord& source) {
    destination.bedNo = source.bedNo;
    destination.patientName = source.patientName;
    destination.sex = source.sex;
    destination.age = source.age;
    destination.refBy = source.refBy;
    destination.testedBy = source.testedBy;
    destination.department = source.department;
    destination.deliverDate = source.deliverDate;
    destination.testedDate = source.testedDate;
}

} // namespace

void SampleTable::storeSample(const SampleRecord& record) {
    if (record.sampleSn.empty()) {
        return;
    }
    const int existing = find(record.sampleSn);
    if (existing >= 0) {
        copyPatientData(slot(existing), record);
        return;
    }
    const int free = firstFree();
    if (free < 0) {
        return;
    }
    // A new sample starts without results, so its count starts at zero as well.
    SampleRecord& target = slot(free);
    target = SampleRecord{};
    target.sampleSn = record.sampleSn;
    copyPatientData(target, record);
}

void SampleTable::deleteSample(const std::string& sn) {
    if (sn.empty()) {
        return;
    }
    const int index = find(sn);
    if (index >= 0) {
        slot(index) = SampleRecord{};
    }
}

StoreResultOutcome SampleTable::storeResult(const std::string& sn, const TestResult& result) {
    if (result.testName.empty()) {
        return StoreResultOutcome::EmptyTestName;
    }
    // find("") would return the first free slot, and the result would land in a slot that still
    // counts as free.
    const int index = sn.empty() ? -1 : find(sn);
    if (index < 0) {
        return StoreResultOutcome::NoSuchSample;
    }
    SampleRecord& sample = slot(index);
    // All entries are searched for the name before a free one is taken: after a deletion a gap may
    // precede the matching entry, and filling it would store the test twice.
    for (TestResult& entry : sample.results) {
        if (entry.testName == result.testName) {
            entry.concentration = result.concentration;
            entry.absorbance = result.absorbance;
            entry.refUpper = result.refUpper;
            entry.refLower = result.refLower;
            entry.flag = result.flag;
            return StoreResultOutcome::Replaced;
        }
    }
    for (TestResult& entry : sample.results) {
        if (entry.testName.empty()) {
            entry = result;
            ++sample.resultCount;
            return StoreResultOutcome::Added;
        }
    }
    return StoreResultOutcome::NoFreeEntry;
}

void SampleTable::deleteResult(const std::string& sn, const std::string& testName) {
    // An empty testName would match every free entry and lower resultCount for each.
    if (sn.empty() || testName.empty()) {
        return;
    }
    const int index = find(sn);
    if (index < 0) {
        return;
    }
    SampleRecord& sample = slot(index);
    for (TestResult& entry : sample.results) {
        if (entry.testName == testName) {
            entry = TestResult{};
            --sample.resultCount;
        }
    }
}

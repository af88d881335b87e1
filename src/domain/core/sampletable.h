#pragma once
#include "domain/core/samplerecord.h"
#include "domain/core/slottable.h"

#include <string>

// What storeResult did with a result.
// EmptyTestName: the result names no test; nothing is stored.
enum class StoreResultOutcome { Replaced, Added, NoFreeEntry, NoSuchSample, EmptyTestName };

// The fixed table of sample records. Slots are never moved or compacted; a slot is free when
// its sampleSn is empty. At most one slot holds a given Sample SN.
class SampleTable : public SlotTable<SampleRecord, 50, &SampleRecord::sampleSn> {
public:
    // Updates the patient fields and dates of the slot holding record.sampleSn, keeping its
    // results and resultCount; otherwise puts sampleSn and those fields into the
    // first free slot with no results (the record's result entries and count are not taken).
    // Stores nothing when the table is full or the record's sampleSn is empty.
    void storeSample(const SampleRecord& record);

    // Empties the slot holding sn; an unknown sn changes nothing.
    void deleteSample(const std::string& sn);

    // Replaces the values of the entry with result.testName in the sample sn, or puts the
    // result into the first free entry and counts it. Stores nothing, and says why, when the
    // sample does not exist, when all 25 entries belong to other tests or when the result
    // names no test. Reports nothing to the user.
    StoreResultOutcome storeResult(const std::string& sn, const TestResult& result);

    // Empties every entry of the sample sn named testName and lowers resultCount by one for
    // each; the other entries keep their positions. An unknown sn changes nothing.
    void deleteResult(const std::string& sn, const std::string& testName);
};

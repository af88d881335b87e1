#pragma once
#include "domain/core/sampletable.h"
#include "domain/core/systemsettings.h"
#include "domain/core/testtable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Rules of the sample records screen and of its sample, result and query dialogs: what the
// lists show, which combo entry a stored text selects, and the checks of every entry.

// Limits the entry checks speak about.
constexpr int kMaxNameLetters = 30;
constexpr int kMaxSampleSnLetters = 15;
constexpr int kMaxAge = 150;

// The date as month-day-year without leading zeros ("3-7-2010"), in local time.
std::string listDate(std::int64_t seconds);

// One row of the sample list: the slot it shows and the texts of its columns.
struct SampleListRow {
    int slot = 0;
    std::string number; // "No.": 1, 2, 3 ... from the top
    std::string sampleSn;
    std::string name;
    std::string testedDate;
    std::string testedBy;
    std::string refBy;
};

// The samples of the table, top row first: the highest slot first, numbered from 1.
std::vector<SampleListRow> sampleListRows(const SampleTable& table);

// The texts of one sample's row (its number left empty).
SampleListRow sampleListRow(const SampleTable& table, int slot);

// One row of a sample's result list.
struct ResultListRow {
    int sampleSlot = 0;
    int resultSlot = 0;
    std::string testName;
    std::string concentration; // "%.1f"
    std::string absorbance;    // "%.1f"
    std::string mark;          // "H", "L" or ""
};

// The results of the sample in slot, top row first: the highest result slot first.
std::vector<ResultListRow> resultListRows(const SampleTable& table, int slot);

// The row of one result entry.
ResultListRow resultListRow(const SampleTable& table, int sampleSlot, int resultSlot);

// The combo entry a stored text selects: the entry equal to it, otherwise the first entry
// that begins with it (case ignored); -1 for an empty text or one no entry begins with.
int entryForStoredText(const std::vector<std::string>& entries, const std::string& stored);

// The text a combo selection stands for: the entry, or empty for no selection.
std::string entryText(const std::vector<std::string>& entries, int index);

// The patient data of a sample as the screen's fields hold it; combos by entry index.
struct SampleDetails {
    std::string name;
    int sex = -1; // -1 none, 0 "Male", 1 "Female"
    int age = 0;
    std::string bedNo;
    int department = -1;
    int testedBy = -1;
    int refBy = -1;
    std::int64_t testedDate = 0;
    std::int64_t deliverDate = 0;
};

// The entries the doctor and department combos offer.
struct ValueListEntries {
    std::vector<std::string> testedBy;
    std::vector<std::string> refBy;
    std::vector<std::string> departments;
};
ValueListEntries valueListEntries(const SystemSettings& settings);

// The details of a stored sample as the fields show them.
SampleDetails detailsOf(const SampleRecord& record, const ValueListEntries& entries);

// The empty details: no texts, no selections, age 0, both dates now.
SampleDetails clearedDetails(std::int64_t now);

// Outcome of a check: empty when it passed, else the message to show.
using CheckFailure = std::optional<std::string>;

// Save of the patient data: the trimmed name of at most 30 letters, then an age of 0 to 150;
// only when both pass are the fields stored (the Sample SN and the results are kept). A
// refused save leaves the record as it was.
CheckFailure saveDetails(SampleRecord& record, const SampleDetails& details, const ValueListEntries& entries);

// What the sample entry dialog collects.
struct NewSampleEntry {
    std::string sampleSn;
    std::string name;
    int sex = -1;
    int age = 0;
    std::string bedNo;
    std::string department;
    std::string testedBy;
    std::string refBy;
    std::int64_t testedDate = 0;
    std::int64_t deliverDate = 0;
};

// Which field a failed sample entry check concerns.
enum class NewSampleField { None, SampleSn, Name, Age };

struct NewSampleCheck {
    CheckFailure failure;
    NewSampleField field = NewSampleField::None;
};

// The checks of a new sample, in order, stopping at the first failure: a Sample SN that is
// not blank, a name of at most 30 letters, a Sample SN of at most 15 letters, an age of 0 to
// 150 (both texts trimmed).
NewSampleCheck checkNewSample(const NewSampleEntry& entry);

// The record a checked entry makes: trimmed Sample SN and name, no results.
SampleRecord newSampleRecord(const NewSampleEntry& entry);

// Refusal of a new sample when every slot is in use, else empty.
CheckFailure checkRoomForSample(const SampleTable& table);

// The names the result and query dialogs offer: every test but the empty slots and "ABS",
// in table order.
std::vector<std::string> offeredTestNames(const TestTable& tests);

struct ReferenceRange {
    float lower = 0;
    float upper = 0;
};

// The reference range of the test with that name (the last slot holding it), if any.
std::optional<ReferenceRange> referenceRangeOf(const TestTable& tests, const std::string& name);

// The result an entry makes, its flag worked out from the values as stored.
TestResult resultOf(const std::string& testName, float concentration, float absorbance, ReferenceRange range);

// Stores a result into the sample; refuses one that finds no free entry.
CheckFailure storeEnteredResult(SampleTable& table, const std::string& sampleSn, const TestResult& result);

// The result slot of the sample that holds the test, -1 when none does.
int resultSlotOf(const SampleRecord& record, const std::string& testName);

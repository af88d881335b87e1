/*
 * Moves sample, result and patient data between the stored tables and the texts and selections of
 * the screens, checking entries on the way in. Doctors and departments are stored as text but
 * edited as positions in lists, so loading and saving the same details must use the same lists.
 * Checks return a message instead of showing it, and an empty outcome means success. A new sample
 * is meant to pass its entry check before its record is built, because building checks nothing.
 */
#include "domain/records/samplerecords.h"

#include "domain/core/valuehelpers.h"

#include <cctype>
#include <ctime>

std::string listDate(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // Fills the caller's own structure, so no shared static buffer is involved.
    localtime_r(&t, &local);
    // tm_mon counts from 0 and tm_year from 1900: 2, 7 and 110 become "3-7-2010".
    return formatInteger(local.tm_mon + 1) + "-" + formatInteger(local.tm_mday) + "-" +
           formatInteger(local.tm_year + 1900);
}

SampleListRow sampleListRow(const SampleTable& table, int slot) {
    const SampleRecord& r = table.slot(slot);
    SampleListRow row;
    row.slot = slot;
    row.sampleSn = r.sampleSn;
    row.name = r.patientName;
    row.testedDate = listDate(r.testedDate);
    row.testedBy = r.testedBy;
    row.refBy = r.refBy;
    return row;
}

std::vector<SampleListRow> sampleListRows(const SampleTable& table) {
    std::vector<SampleListRow> rows;
    // A slot with an empty Sample SN counts as unused and gets no row.
    for (int slot = SampleTable::kSlotCount - 1; slot >= 0; --slot)
        if (!table.slot(slot).sampleSn.empty())
            rows.push_back(sampleListRow(table, slot));
    // Numbered after the gaps are gone: used slots 0, 1 and 3 give rows for 3, 1 and 0, numbered
    // 1, 2 and 3. The row's slot member, not its number, leads back to the table.
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].number = formatInteger(static_cast<int>(i) + 1);
    return rows;
}

ResultListRow resultListRow(const SampleTable& table, int sampleSlot, int resultSlot) {
    // at() throws std::out_of_range for a result slot outside the sample's results.
    const TestResult& r = table.slot(sampleSlot).results.at(static_cast<std::size_t>(resultSlot));
    // The values are matched to the members by position, so their order must follow the struct's
    // declaration.
    return ResultListRow{sampleSlot,
                         resultSlot,
                         r.testName,
                         formatOneDecimal(r.concentration),
                         formatOneDecimal(r.absorbance),
                         flagText(r.flag)};
}

std::vector<ResultListRow> resultListRows(const SampleTable& table, int slot) {
    std::vector<ResultListRow> rows;
    const SampleRecord& record = table.slot(slot);
    // The index is signed because the loop ends by going below 0, which an unsigned one cannot do.
    // An empty test name marks a free result entry.
    for (int i = static_cast<int>(record.results.size()) - 1; i >= 0; --i)
        if (!record.results[static_cast<std::size_t>(i)].testName.empty())
            rows.push_back(resultListRow(table, slot, i));
    return rows;
}

namespace {
bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // Also keeps text[i] within bounds in the loop.
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}
} // namespace

int entryForStoredText(const std::vector<std::string>& entries, const std::string& stored) {
    // An empty text is a prefix of every entry and would otherwise select the first one.
    if (stored.empty())
        return -1;
    // A full pass for equality comes first, so an exact entry wins over an earlier one that merely
    // begins the same. With "Lab 10" and "Lab 1" offered, a stored "Lab 1" selects index 1, while
    // "lab" falls through to the second pass and selects index 0.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == stored)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (startsWithIgnoringCase(entries[i], stored))
            return static_cast<int>(i);
    return -1;
}

std::string entryText(const std::vector<std::string>& entries, int index) {
    // Covers the -1 of no selection as well as an index past the end of the list.
    if (index < 0 || index >= static_cast<int>(entries.size()))
        return {};
    return entries[static_cast<std::size_t>(index)];
}

ValueListEntries valueListEntries(const SystemSettings& settings) {
    return ValueListEntries{usedEntries(settings.testedByList), usedEntries(settings.refByList),
                            usedEntries(settings.departmentList)};
}

// Stored texts become list positions here, and saveDetails() turns them back. A text matched by
// its beginning is therefore saved as the whole entry, and one that matches nothing is saved as
// empty.
SampleDetails detailsOf(const SampleRecord& record, const ValueListEntries& entries) {
    SampleDetails d;
    d.name = record.patientName;
    d.sex = record.sex;
    d.age = record.age;
    d.bedNo = record.bedNo;
    d.department = entryForStoredText(entries.departments, record.department);
    d.testedBy = entryForStoredText(entries.testedBy, record.testedBy);
    d.refBy = entryForStoredText(entries.refBy, record.refBy);
    d.testedDate = record.testedDate;
    d.deliverDate = record.deliverDate;
    return d;
}

// Sex and the three combos keep their default of -1, meaning nothing is selected.
SampleDetails clearedDetails(std::int64_t now) {
    SampleDetails d;
    d.testedDate = now;
    d.deliverDate = now;
    return d;
}

namespace {
const char* const kNameTooLong = "The name con't be more than 30 letters!";
}

CheckFailure saveDetails(SampleRecord& record, const SampleDetails& details,
                         const ValueListEntries& entries) {
    // Trimmed before counting, so surrounding blanks do not use up the 30 letters.
    const std::string name = trimBlanks(details.name);
    if (letterCount(name) > kMaxNameLetters)
        return kNameTooLong;
    if (details.age > kMaxAge || details.age < 0)
        return "The age con't be more than 150!";
    // Assignments start here, after the last check, which is what leaves a refused record
    // untouched. A new check belongs above this line.
    record.patientName = name;
    record.age = details.age;
    record.sex = details.sex;
    record.bedNo = details.bedNo;
    record.deliverDate = details.deliverDate;
    record.testedDate = details.testedDate;
    record.testedBy = entryText(entries.testedBy, details.testedBy);
    record.refBy = entryText(entries.refBy, details.refBy);
    record.department = entryText(entries.departments, details.department);
    return std::nullopt;
}

// The order decides which message appears when several fields are wrong: a 31-letter name together
// with a 16-letter Sample SN reports the name. The field tells the caller which input the message
// concerns.
NewSampleCheck checkNewSample(const NewSampleEntry& entry) {
    const std::string sn = trimBlanks(entry.sampleSn);
    if (sn.empty())
        return {"Please Input Sample SN!", NewSampleField::SampleSn};
    if (letterCount(trimBlanks(entry.name)) > kMaxNameLetters)
        return {kNameTooLong, NewSampleField::Name};
    // The limit is 15 letters; the message is the instrument's own.
    if (letterCount(sn) > kMaxSampleSnLetters)
        return {"The sample SN con't be more than 30 letters!", NewSampleField::SampleSn};
    if (entry.age > kMaxAge || entry.age < 0)
        return {"Plese input the age!", NewSampleField::Age};
    return {};
}

// Trims again because checkNewSample() works on copies and leaves the entry as typed. Doctors and
// department arrive as texts here, not as list positions as in saveDetails().
SampleRecord newSampleRecord(const NewSampleEntry& entry) {
    SampleRecord r;
    r.sampleSn = trimBlanks(entry.sampleSn);
    r.patientName = trimBlanks(entry.name);
    r.sex = entry.sex;
    r.age = entry.age;
    r.bedNo = entry.bedNo;
    r.department = entry.department;
    r.testedBy = entry.testedBy;
    r.refBy = entry.refBy;
    r.testedDate = entry.testedDate;
    r.deliverDate = entry.deliverDate;
    return r;
}

CheckFailure checkRoomForSample(const SampleTable& table) {
    // The 50 is plain text, so it does not follow a change of the table's size.
    if (table.isFull())
        return "Max 50 records in this demo.";
    return std::nullopt;
}

std::vector<std::string> offeredTestNames(const TestTable& tests) {
    std::vector<std::string> names;
    for (int i = 0; i < TestTable::kSlotCount; ++i) {
        const std::string& name = tests.slot(i).name;
        if (!name.empty() && name != "ABS")
            names.push_back(name);
    }
    return names;
}

std::optional<ReferenceRange> referenceRangeOf(const TestTable& tests, const std::string& name) {
    std::optional<ReferenceRange> range;
    // Unused slots have empty names, so an empty name would pick up the range of one of them.
    if (name.empty())
        return range;
    // Runs to the end without stopping at a match, so a later slot overrides an earlier one: with
    // the name in slots 2 and 7, the range of slot 7 is returned.
    for (int i = 0; i < TestTable::kSlotCount; ++i)
        if (tests.slot(i).name == name)
            range = ReferenceRange{tests.slot(i).refLower, tests.slot(i).refUpper};
    return range;
}

TestResult resultOf(const std::string& testName, float concentration, float absorbance,
                    ReferenceRange range) {
    TestResult r;
    r.testName = testName;
    r.concentration = concentration;
    r.absorbance = absorbance;
    r.refUpper = range.upper;
    r.refLower = range.lower;
    // Worked out last, from the fields just set, so the flag agrees with the range kept beside it.
    r.flag = flagFor(r.concentration, r.refLower, r.refUpper);
    return r;
}

CheckFailure storeEnteredResult(SampleTable& table, const std::string& sampleSn, const TestResult& result) {
    // Only a lack of free entries becomes a message; any other outcome of the table counts as
    // success here.
    if (table.storeResult(sampleSn, result) == StoreResultOutcome::NoFreeEntry)
        return "Max 25 tests in one sample.";
    return std::nullopt;
}

int resultSlotOf(const SampleRecord& record, const std::string& testName) {
    // Free entries have an empty name and would match an empty one, giving a slot that holds no
    // result.
    if (testName.empty())
        return -1;
    // Stops at the first match, so the lowest slot is returned if a name occurs twice.
    for (std::size_t i = 0; i < record.results.size(); ++i)
        if (record.results[i].testName == testName)
            return static_cast<int>(i);
    return -1;
}

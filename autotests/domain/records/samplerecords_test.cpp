// The rules of the sample records screen and of its entry dialogs, without any screen.
#include "domain/records/samplerecords.h"

#include "domain/core/valuehelpers.h"

#include "support/localdate.h"
#include <gmock/gmock.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>

using ::testing::ElementsAre;

namespace {

SampleRecord sample(const std::string& sn, const std::string& name = {}) {
    SampleRecord r;
    r.sampleSn = sn;
    r.patientName = name;
    return r;
}

// Counts repetitions of letter, which may be several bytes long, so the result has count letters
// but possibly more bytes.
std::string letters(int count, const std::string& letter = "a") {
    std::string s;
    for (int i = 0; i < count; ++i)
        s += letter;
    return s;
}

} // namespace

TEST(SampleList, ShowsTheHighestSlotFirstNumberedFromTheTop) {
    // Eight samples take slots 0 to 7, and the deletions leave gaps. The number shown counts the
    // rows from the top, so slot 7 is row 1, while the slot kept in each row still leads back to
    // the table.
    SampleTable table;
    for (const char* sn : {"A", "B", "C", "D", "E", "F", "G", "H"})
        table.storeSample(sample(sn));
    for (const char* sn : {"B", "C", "E", "F", "G"})
        table.deleteSample(sn);
    // Slots 0, 3 and 7 are left.
    std::vector<std::pair<int, std::string>> shown;
    for (const SampleListRow& r : sampleListRows(table))
        shown.emplace_back(r.slot, r.number + ":" + r.sampleSn);
    EXPECT_THAT(shown, ElementsAre(std::pair{7, std::string("1:H")}, std::pair{3, std::string("2:D")},
                                   std::pair{0, std::string("3:A")}));
}

TEST(SampleList, WritesTheTestedDateMonthDayYearWithoutLeadingZeros) {
    EXPECT_EQ(listDate(localTime(2010, 3, 7)), "3-7-2010");
    // An hour before midnight the date must still be the local day and not slip into the next
    // year.
    EXPECT_EQ(listDate(localTime(2026, 12, 31, 23)), "12-31-2026");
    SampleTable table;
    SampleRecord r = sample("1", "Ann");
    r.testedDate = localTime(2026, 1, 5);
    r.testedBy = "Dr Lee";
    r.refBy = "Dr Kim";
    table.storeSample(r);
    const SampleListRow row = sampleListRow(table, 0);
    EXPECT_EQ(row.sampleSn, "1");
    EXPECT_EQ(row.name, "Ann");
    EXPECT_EQ(row.testedDate, "1-5-2026");
    EXPECT_EQ(row.testedBy, "Dr Lee");
    EXPECT_EQ(row.refBy, "Dr Kim");
}

TEST(ResultList, ShowsTheHighestResultSlotFirstWithOneDecimalAndTheMark) {
    SampleTable table;
    table.storeSample(sample("1"));
    // The initialisers run name, concentration, absorbance, upper limit, lower limit, flag: the
    // upper limit comes before the lower one.
    table.storeResult("1", TestResult{"GLU", 0.0f, 0.0f, 6.11f, 3.89f, FlagLow});
    table.storeResult("1", TestResult{"CHOL", 7.25f, 0.04f, 5.2f, 2.8f, FlagHigh});
    table.storeResult("1", TestResult{"TG", 1.0f, 0.5f, 2.3f, 0.0f, FlagNone});
    // Leaves slot 1 empty between two used ones. The remaining results keep their slots 0 and 2,
    // and the list must skip the gap.
    table.deleteResult("1", "CHOL");
    std::vector<std::string> shown;
    for (const ResultListRow& r : resultListRows(table, 0))
        shown.push_back(formatInteger(r.sampleSlot) + "/" + formatInteger(r.resultSlot) + " " + r.testName +
                        " " + r.concentration + " " + r.absorbance + " [" + r.mark + "]");
    EXPECT_THAT(shown, ElementsAre("0/2 TG 1.0 0.5 []", "0/0 GLU 0.0 0.0 [L]"));
}

// "Dr A" is also the start of "Dr Adams", which comes first in the list, so a plain prefix search
// would pick the wrong person. The prefix match that follows ignores case. An empty text selects
// nothing, although it is a prefix of every entry.
TEST(StoredTextInACombo, TakesTheEqualEntryBeforeAPrefixMatch) {
    const std::vector<std::string> entries{"Dr Adams", "Dr A", "Nurse Bo"};
    EXPECT_EQ(entryForStoredText(entries, "Dr A"), 1);
    EXPECT_EQ(entryForStoredText(entries, "dr ad"), 0);
    EXPECT_EQ(entryForStoredText(entries, "nurse"), 2);
    EXPECT_EQ(entryForStoredText(entries, "Dr Z"), -1);
    EXPECT_EQ(entryForStoredText(entries, ""), -1);
    EXPECT_EQ(entryForStoredText({}, "Dr A"), -1);
    EXPECT_EQ(entryText(entries, 1), "Dr A");
    // The index -1 that stands for no match turns back into an empty text.
    EXPECT_EQ(entryText(entries, -1), "");
}

// Unused places in the settings are skipped, so an index into these entries is not an index into
// the settings: "Dr Lee" is at place 2 there but is entry 1 here.
TEST(StoredTextInACombo, ValueListsOfferTheirUsedEntriesInOrder) {
    SystemSettings settings;
    settings.testedByList[2] = "Dr Lee";
    settings.testedByList[0] = "Dr Kim";
    settings.departmentList[9] = "ICU";
    const ValueListEntries e = valueListEntries(settings);
    EXPECT_THAT(e.testedBy, ElementsAre("Dr Kim", "Dr Lee"));
    EXPECT_TRUE(e.refBy.empty());
    EXPECT_THAT(e.departments, ElementsAre("ICU"));
}

TEST(SaveDetails, StoresEveryFieldAndKeepsTheSampleSnAndResults) {
    SampleTable table;
    table.storeSample(sample("S1", "Old"));
    table.storeResult("S1", TestResult{"GLU", 1.0f, 0.1f, 6.1f, 3.5f, FlagLow});
    // The details hold positions in these lists, and the record stores the texts: department 1
    // becomes "Lab" and refBy -1 becomes an empty text.
    const ValueListEntries entries{{"Dr Kim", "Dr Lee"}, {"Dr Ray"}, {"ICU", "Lab"}};
    SampleDetails d;
    d.name = "  Ann Smith  ";
    d.sex = 1;
    d.age = 150;
    d.bedNo = "12B";
    d.department = 1;
    d.testedBy = 1;
    d.refBy = -1;
    d.testedDate = 1000;
    d.deliverDate = 2000;
    // A reference to the slot, so saving changes the sample in the table. The details carry no
    // sample SN and no results, and both must survive.
    SampleRecord& r = table.slot(0);
    EXPECT_EQ(saveDetails(r, d, entries), std::nullopt);
    EXPECT_EQ(r.sampleSn, "S1");
    EXPECT_EQ(r.patientName, "Ann Smith");
    EXPECT_EQ(r.sex, 1);
    EXPECT_EQ(r.age, 150);
    EXPECT_EQ(r.bedNo, "12B");
    EXPECT_EQ(r.department, "Lab");
    EXPECT_EQ(r.testedBy, "Dr Lee");
    EXPECT_EQ(r.refBy, "");
    EXPECT_EQ(r.testedDate, 1000);
    EXPECT_EQ(r.deliverDate, 2000);
    EXPECT_EQ(r.resultCount, 1);
    EXPECT_EQ(r.results[0].testName, "GLU");
}

// Blanks around the name are removed before it is measured, and letters are counted rather than
// bytes: 30 letters of two bytes pass although they take 60 bytes. The case that breaks both rules
// reports the name, because that check comes first.
TEST(SaveDetails, ChecksTheNameThenTheAgeAndARefusalStoresNothing) {
    struct Case {
        std::string name;
        int age;
        std::optional<std::string> refusal;
    };
    const std::string tooLong = "The name con't be more than 30 letters!";
    const std::string tooOld = "The age con't be more than 150!";
    const Case cases[] = {
        {letters(30), 0, std::nullopt},
        {" " + letters(30) + "\t", 150, std::nullopt},
        {letters(30, "\xC3\xA9"), 40, std::nullopt}, // 30 letters of two bytes each
        {letters(31), 40, tooLong},
        {letters(31), 151, tooLong},
        {"Ann", 151, tooOld},
        {"Ann", -1, tooOld},
    };
    for (const Case& c : cases) {
        // Values unlike those in the details, so a refusal that had already stored some of the
        // fields would be noticed.
        SampleRecord r = sample("S1", "Old");
        r.age = 7;
        r.bedNo = "1";
        SampleDetails d;
        d.name = c.name;
        d.age = c.age;
        d.bedNo = "2";
        EXPECT_EQ(saveDetails(r, d, {}), c.refusal) << c.name << " " << c.age;
        if (c.refusal) {
            EXPECT_EQ(r.patientName, "Old") << c.name << " " << c.age;
            EXPECT_EQ(r.age, 7);
            EXPECT_EQ(r.bedNo, "1");
        } else {
            EXPECT_EQ(r.age, c.age);
            EXPECT_EQ(r.bedNo, "2");
        }
    }
}

// The first three cases also break rules that are checked later, so a change in the order would
// alter the refusal. The field tells which input the refusal belongs to, and is None when the
// entry is accepted. An SN of 15 letters passes and one of 16 does not, both measured without
// surrounding blanks.
TEST(NewSample, ChecksRunInOrderAndStopAtTheFirstFailure) {
    struct Case {
        const char* what;
        std::string sn;
        std::string name;
        int age;
        std::optional<std::string> refusal;
        NewSampleField field;
    };
    const std::string noSn = "Please Input Sample SN!";
    const std::string longName = "The name con't be more than 30 letters!";
    const std::string longSn = "The sample SN con't be more than 30 letters!";
    const std::string badAge = "Plese input the age!";
    const Case cases[] = {
        {"blank SN before everything", "   ", letters(31), 151, noSn, NewSampleField::SampleSn},
        {"long name before long SN", letters(16), letters(31), 151, longName, NewSampleField::Name},
        {"long SN before the age", letters(16), letters(30), 151, longSn, NewSampleField::SampleSn},
        {"SN of 15 letters", letters(15), "", 0, std::nullopt, NewSampleField::None},
        {"surrounding blanks do not count", "  " + letters(15) + " ", " " + letters(30) + " ", 150,
         std::nullopt, NewSampleField::None},
        {"age 151", "1", "", 151, badAge, NewSampleField::Age},
        {"age -1", "1", "", -1, badAge, NewSampleField::Age},
    };
    for (const Case& c : cases) {
        NewSampleEntry e;
        e.sampleSn = c.sn;
        e.name = c.name;
        e.age = c.age;
        const NewSampleCheck check = checkNewSample(e);
        EXPECT_EQ(check.failure, c.refusal) << c.what;
        EXPECT_EQ(check.field, c.field) << c.what;
    }
}

// Sample SN and name are trimmed, while the bed number keeps its blanks. The sex of -1 is stored
// as it comes.
TEST(NewSample, MakesARecordOfTheTrimmedTextsWithoutResults) {
    NewSampleEntry e;
    e.sampleSn = " 42 ";
    e.name = " Ann ";
    e.bedNo = " 7 ";
    e.sex = -1;
    e.age = 33;
    e.testedBy = "Dr Kim";
    e.testedDate = 10;
    e.deliverDate = 20;
    const SampleRecord r = newSampleRecord(e);
    EXPECT_EQ(r.sampleSn, "42");
    EXPECT_EQ(r.patientName, "Ann");
    EXPECT_EQ(r.bedNo, " 7 ");
    EXPECT_EQ(r.sex, -1);
    EXPECT_EQ(r.age, 33);
    EXPECT_EQ(r.testedBy, "Dr Kim");
    EXPECT_EQ(r.refBy, "");
    EXPECT_EQ(r.testedDate, 10);
    EXPECT_EQ(r.deliverDate, 20);
    EXPECT_EQ(r.resultCount, 0);

    SampleTable table;
    EXPECT_EQ(checkRoomForSample(table), std::nullopt);
    // Fills every slot, each sample with an SN of its own. Room is refused only once the table is
    // full; the empty table just before passes.
    for (int i = 0; i < SampleTable::kSlotCount; ++i)
        table.storeSample(sample(formatInteger(i)));
    EXPECT_EQ(checkRoomForSample(table), std::optional<std::string>("Max 50 records in this demo."));
}

// ABS is left out of the names offered, which leaves 20. The range lookup needs the exact name, so
// "glu" finds nothing.
TEST(ResultEntry, OffersEveryTestButAbsWithItsReferenceRange) {
    TestTable tests;
    tests.fillDefaults();
    const std::vector<std::string> names = offeredTestNames(tests);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "CHOL");
    EXPECT_EQ(std::count(names.begin(), names.end(), "ABS"), 0);
    EXPECT_EQ(names.size(), 20u);
    const auto glu = referenceRangeOf(tests, "GLU");
    // Stops the test here if the range is missing, because the lines below dereference it.
    ASSERT_TRUE(glu);
    EXPECT_FLOAT_EQ(glu->lower, 3.89f);
    EXPECT_FLOAT_EQ(glu->upper, 6.11f);
    EXPECT_FALSE(referenceRangeOf(tests, "glu"));
    EXPECT_FALSE(referenceRangeOf(tests, ""));
}

TEST(ResultEntry, FlagsTheValuesAsStored) {
    // Values as the dialog reads them from their texts: a value typed as the limit is the
    // limit itself, and is normal.
    const ReferenceRange range{parseDecimal("3.5"), parseDecimal("6.1")};
    // Both limits belong to the normal range. Since 6.1 has no exact binary form, the limit and
    // the typed value must go through the same parseDecimal to compare equal; 3.5 would be exact
    // either way.
    const std::pair<const char*, int> cases[] = {
        {"3.4", FlagLow}, {"3.5", FlagNone}, {"6.1", FlagNone}, {"6.2", FlagHigh}, {"-1", FlagLow}};
    for (const auto& [typed, flag] : cases) {
        const TestResult r = resultOf("GLU", parseDecimal(typed), 0.25f, range);
        EXPECT_EQ(r.flag, flag) << typed;
        EXPECT_EQ(r.testName, "GLU");
        EXPECT_FLOAT_EQ(r.absorbance, 0.25f);
        EXPECT_FLOAT_EQ(r.refLower, 3.5f);
        EXPECT_FLOAT_EQ(r.refUpper, 6.1f);
    }
}

// A sample has room for 25 results. Once it is full a new test name is refused, but a name already
// present is overwritten in its own slot.
TEST(ResultEntry, AResultThatFindsNoFreeEntryIsRefused) {
    SampleTable table;
    table.storeSample(sample("1"));
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(storeEnteredResult(table, "1", TestResult{"T" + formatInteger(i), 1.0f}), std::nullopt);
    EXPECT_EQ(storeEnteredResult(table, "1", TestResult{"GLU", 1.0f}),
              std::optional<std::string>("Max 25 tests in one sample."));
    // The refused result must leave no trace in the sample.
    EXPECT_EQ(resultSlotOf(table.slot(0), "GLU"), -1);
    // A test the sample has still takes its new values.
    EXPECT_EQ(storeEnteredResult(table, "1", TestResult{"T7", 9.0f}), std::nullopt);
    // T7 was stored eighth and stays in slot 7; the new value replaces the old one, so the count
    // remains 25.
    EXPECT_EQ(resultSlotOf(table.slot(0), "T7"), 7);
    EXPECT_FLOAT_EQ(table.slot(0).results[7].concentration, 9.0f);
    EXPECT_EQ(table.slot(0).resultCount, 25);
}

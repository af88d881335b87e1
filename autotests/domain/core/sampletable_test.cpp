/*
 * Drives a table of patient samples through storing, finding, replacing and deleting, and checks
 * both the returned outcome and the slots themselves. Samples are keyed by their sn and results
 * within a sample by test name; in both, an empty key marks a free place, so a new entry goes to
 * the first free one and a deletion leaves a gap without moving its neighbours. Each fixture test
 * starts with samples "1" and "2" in slots 0 and 1. A sample's resultCount must stay equal to its
 * number of named results through all these calls. The last test covers the default settings and
 * the filtering of their fixed lists.
 */
#include "domain/core/sampletable.h"
#include "domain/core/systemsettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Fills the descriptive fields with non-empty values, so a field lost on the way into the table
// shows up as a mismatch. The results are left at their defaults, and bedNo follows from the sn:
// "1" gives "B1".
SampleRecord patient(const std::string& sn, const std::string& name) {
    SampleRecord record;
    record.sampleSn = sn;
    record.bedNo = "B" + sn;
    record.patientName = name;
    record.sex = 1;
    record.age = 40;
    record.refBy = "Dr. A";
    record.testedBy = "Dr. B";
    record.department = "ICU";
    record.deliverDate = 1000;
    record.testedDate = 2000;
    return record;
}

// Absorbance is a tenth of the concentration, so 7 gives 0.7, which lets a test see that both
// values were replaced together. The flag is a fixed 2 and does not follow from the limits.
TestResult result(const std::string& test, float concentration) {
    TestResult r;
    r.testName = test;
    r.concentration = concentration;
    r.absorbance = concentration / 10;
    r.refUpper = 6.11f;
    r.refLower = 3.89f;
    r.flag = 2;
    return r;
}

class SampleTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_table.storeSample(patient("1", "Ann"));
        m_table.storeSample(patient("2", "Bob"));
    }

    // Use this only for an sn that is in the table, since a failed find would pass -1 on as the
    // slot index. The reference points into the table, so writes through it change the stored
    // sample.
    SampleRecord& sample(const std::string& sn) { return m_table.slot(m_table.find(sn)); }

    SampleTable m_table;
};

TEST_F(SampleTableTest, NewSamplesTakeFreeSlotsInOrder) {
    EXPECT_EQ(m_table.find("1"), 0);
    EXPECT_EQ(m_table.find("2"), 1);
    EXPECT_EQ(m_table.firstFree(), 2);
    const SampleRecord& stored = m_table.slot(0);
    EXPECT_EQ(stored.patientName, "Ann");
    EXPECT_EQ(stored.bedNo, "B1");
    EXPECT_EQ(stored.sex, 1);
    EXPECT_EQ(stored.age, 40);
    EXPECT_EQ(stored.refBy, "Dr. A");
    EXPECT_EQ(stored.testedBy, "Dr. B");
    EXPECT_EQ(stored.department, "ICU");
    EXPECT_EQ(stored.deliverDate, 1000);
    EXPECT_EQ(stored.testedDate, 2000);
    EXPECT_EQ(stored.resultCount, 0);
}

TEST_F(SampleTableTest, SnLookupIsExact) {
    m_table.storeSample(patient("a1", "Cid"));
    EXPECT_EQ(m_table.find("A1"), -1);
    EXPECT_EQ(m_table.find("a1"), 2);
    // The trailing blank counts as part of the key; nothing is trimmed.
    EXPECT_EQ(m_table.find("1 "), -1);
}

// Storing under a known sn updates the patient data in place. Results are managed by storeResult
// and deleteResult alone, so the incoming record must not overwrite them.
TEST_F(SampleTableTest, StoreSampleForExistingSnKeepsResults) {
    ASSERT_EQ(m_table.storeResult("1", result("GLU", 5)), StoreResultOutcome::Added);
    SampleRecord update = patient("1", "Ann Smith");
    update.age = 41;
    update.testedDate = 3000;
    // The update claims no results, yet the stored count stays 1 because the count belongs to the
    // results already in the slot.
    update.resultCount = 0;
    m_table.storeSample(update);
    EXPECT_EQ(m_table.find("1"), 0);
    EXPECT_EQ(m_table.firstFree(), 2);
    const SampleRecord& stored = sample("1");
    EXPECT_EQ(stored.patientName, "Ann Smith");
    EXPECT_EQ(stored.age, 41);
    EXPECT_EQ(stored.testedDate, 3000);
    EXPECT_EQ(stored.resultCount, 1);
    EXPECT_EQ(stored.results[0].testName, "GLU");
}

// Even a record that arrives with a result and a matching count gets an empty result list when its
// sample is new.
TEST_F(SampleTableTest, NewSampleTakesNoResultsFromTheRecord) {
    SampleRecord record = patient("3", "Cid");
    record.results[0] = result("GLU", 5);
    record.resultCount = 1;
    m_table.storeSample(record);
    const SampleRecord& stored = sample("3");
    EXPECT_EQ(stored.results[0].testName, "");
    EXPECT_EQ(stored.resultCount, 0);
}

TEST_F(SampleTableTest, StoreSampleStoresNothingWhenFullOrWithoutSn) {
    m_table.storeSample(patient("", "Nobody"));
    // Slot 2 is the first free one, where a record without an sn would have ended up had it been
    // accepted.
    EXPECT_EQ(m_table.slot(2).patientName, "");
    // Slots 0 and 1 are taken by the fixture. Slot i receives the sn i + 1, which is why slot 49
    // must still hold "50" after the refused sample.
    for (int i = 2; i < SampleTable::kSlotCount; ++i) {
        m_table.storeSample(patient(std::to_string(i + 1), "P"));
    }
    EXPECT_TRUE(m_table.isFull());
    m_table.storeSample(patient("extra", "X"));
    EXPECT_EQ(m_table.find("extra"), -1);
    EXPECT_EQ(m_table.slot(49).sampleSn, "50");
}

TEST_F(SampleTableTest, DeleteSampleEmptiesOnlyThatSlot) {
    m_table.storeResult("1", result("GLU", 5));
    m_table.deleteSample("1");
    const SampleRecord& freed = m_table.slot(0);
    EXPECT_EQ(freed.sampleSn, "");
    EXPECT_EQ(freed.patientName, "");
    EXPECT_EQ(freed.sex, 0);
    EXPECT_EQ(freed.age, 0);
    EXPECT_EQ(freed.deliverDate, 0);
    EXPECT_EQ(freed.resultCount, 0);
    EXPECT_EQ(freed.results[0].testName, "");
    EXPECT_EQ(freed.results[0].concentration, 0.0f);
    EXPECT_EQ(m_table.slot(1).sampleSn, "2");
    // The freed slot becomes the first choice for the next new sample, while sample "2" keeps its
    // index 1.
    EXPECT_EQ(m_table.firstFree(), 0);
    // Neither an unknown sn nor an empty one may remove anything. Slot 0 is already free here, so
    // the empty sn does have slots it could match.
    m_table.deleteSample("nope");
    m_table.deleteSample("");
    EXPECT_EQ(m_table.slot(1).patientName, "Bob");
}

TEST_F(SampleTableTest, StoreResultReplacesOrAdds) {
    EXPECT_EQ(m_table.storeResult("1", result("GLU", 5)), StoreResultOutcome::Added);
    EXPECT_EQ(m_table.storeResult("1", result("CHOL", 2)), StoreResultOutcome::Added);
    TestResult again = result("GLU", 7);
    again.flag = 1;
    again.refUpper = 9;
    // The test name alone decides between replacing and adding. The second GLU takes over entry 0
    // with its new limits and flag, and the count stays at 2.
    EXPECT_EQ(m_table.storeResult("1", again), StoreResultOutcome::Replaced);
    const SampleRecord& stored = sample("1");
    EXPECT_EQ(stored.resultCount, 2);
    EXPECT_EQ(stored.results[0].testName, "GLU");
    EXPECT_EQ(stored.results[0].concentration, 7.0f);
    EXPECT_EQ(stored.results[0].absorbance, 0.7f);
    EXPECT_EQ(stored.results[0].refUpper, 9.0f);
    EXPECT_EQ(stored.results[0].flag, 1);
    EXPECT_EQ(stored.results[1].testName, "CHOL");
    EXPECT_EQ(sample("2").resultCount, 0);
}

TEST_F(SampleTableTest, StoreResultRefusals) {
    EXPECT_EQ(m_table.storeResult("9", result("GLU", 5)), StoreResultOutcome::NoSuchSample);
    // Free slots have an empty sn too, so a plain comparison would find slot 2 and hide the result
    // in it. The next check shows that slot untouched.
    EXPECT_EQ(m_table.storeResult("", result("GLU", 5)), StoreResultOutcome::NoSuchSample);
    EXPECT_EQ(m_table.slot(2).results[0].testName, "");
    // A result without a test name would otherwise land in a free entry that nobody sees.
    EXPECT_EQ(m_table.storeResult("1", result("", 5)), StoreResultOutcome::EmptyTestName);
    EXPECT_EQ(sample("1").resultCount, 0);
    EXPECT_EQ(sample("1").results[0].concentration, 0.0f);
}

TEST_F(SampleTableTest, TwentyFiveTestsFillTheSample) {
    for (int i = 0; i < 25; ++i) {
        ASSERT_EQ(m_table.storeResult("1", result("T" + std::to_string(i), 1)), StoreResultOutcome::Added);
    }
    // With 25 entries named T0 to T24 there is room for no further name, but a result for a name
    // already present still succeeds because it needs no free entry.
    EXPECT_EQ(m_table.storeResult("1", result("T25", 1)), StoreResultOutcome::NoFreeEntry);
    EXPECT_EQ(m_table.storeResult("1", result("T24", 3)), StoreResultOutcome::Replaced);
    const SampleRecord& stored = sample("1");
    EXPECT_EQ(stored.resultCount, 25);
    EXPECT_EQ(stored.results[24].testName, "T24");
    EXPECT_EQ(stored.results[24].concentration, 3.0f);
}

TEST_F(SampleTableTest, DeleteResultLeavesAHoleThatTheNextNewTestFills) {
    m_table.storeResult("1", result("GLU", 1));
    m_table.storeResult("1", result("CHOL", 2));
    m_table.storeResult("1", result("TG", 3));
    m_table.deleteResult("1", "CHOL");
    // Taken by reference, so the checks after the later storeResult see the changed sample without
    // another lookup.
    SampleRecord& stored = sample("1");
    EXPECT_EQ(stored.resultCount, 2);
    EXPECT_EQ(stored.results[0].testName, "GLU");
    // TG stays at entry 2 instead of moving up. Code that reads the results must therefore skip
    // empty names and cannot stop after resultCount entries.
    EXPECT_EQ(stored.results[1].testName, "");
    EXPECT_EQ(stored.results[1].concentration, 0.0f);
    EXPECT_EQ(stored.results[1].absorbance, 0.0f);
    EXPECT_EQ(stored.results[1].refUpper, 0.0f);
    EXPECT_EQ(stored.results[1].refLower, 0.0f);
    EXPECT_EQ(stored.results[1].flag, 0);
    EXPECT_EQ(stored.results[2].testName, "TG");
    EXPECT_EQ(m_table.storeResult("1", result("UA", 4)), StoreResultOutcome::Added);
    EXPECT_EQ(stored.results[1].testName, "UA");
    EXPECT_EQ(stored.resultCount, 3);
}

// The entries are written straight into the slot because storeResult would replace the first GLU
// instead of adding a second. Both GLU entries go, so the count falls from 3 to 1, not to 2.
TEST_F(SampleTableTest, DeleteResultCountsEveryEntryRemoved) {
    SampleRecord& stored = sample("1");
    stored.results[3] = result("GLU", 1);
    stored.results[7] = result("GLU", 2);
    stored.results[9] = result("K", 2);
    stored.resultCount = 3;
    m_table.deleteResult("1", "GLU");
    EXPECT_EQ(stored.resultCount, 1);
    EXPECT_EQ(stored.results[3].testName, "");
    EXPECT_EQ(stored.results[7].testName, "");
    EXPECT_EQ(stored.results[9].testName, "K");
}

TEST_F(SampleTableTest, DeleteResultIgnoresUnknownSampleAndEmptyName) {
    m_table.storeResult("1", result("GLU", 1));
    m_table.deleteResult("9", "GLU");
    m_table.deleteResult("1", "CHOL");
    // The empty name matches every free entry; removing those would wreck the count.
    m_table.deleteResult("1", "");
    EXPECT_EQ(sample("1").resultCount, 1);
    EXPECT_EQ(sample("1").results[0].testName, "GLU");
}

TEST(SystemSettingsTest, DefaultsAndUsedEntries) {
    SystemSettings settings;
    EXPECT_EQ(settings.printerKind, 0);
    EXPECT_EQ(settings.hospitalName, "");
    EXPECT_EQ(settings.printInSeries, 0);
    EXPECT_EQ(settings.userLevel, 1);
    EXPECT_EQ(settings.networkOptionsShown, 0);
    EXPECT_EQ(settings.screenCalibrationShown, 0);
    EXPECT_TRUE(usedEntries(settings.refByList).empty());
    EXPECT_TRUE(usedEntries(settings.testedByList).empty());
    EXPECT_TRUE(usedEntries(settings.departmentList).empty());
    settings.departmentList[2] = "ICU";
    settings.departmentList[0] = "Lab";
    settings.departmentList[9] = "ER";
    // Entries 0, 2 and 9 are in use. They come back in index order, not in the order they were
    // assigned, and the gaps between them are dropped.
    EXPECT_EQ(usedEntries(settings.departmentList), (std::vector<std::string>{"Lab", "ICU", "ER"}));
}

} // namespace

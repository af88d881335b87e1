/*
 * Pins down the values of an empty test definition, the selectable value lists, the built-in tests
 * and the table that holds them, and finally the application state that combines the tables. Most
 * checks run on a freshly filled table in which 21 named tests are followed by free slots. A slot
 * counts as free when its name is empty, which ties lookup, clearing and the full check together.
 * The expected numbers are the shipped defaults, so changing a default means changing it here as
 * well.
 */
#include "domain/core/appstate.h"
#include "domain/core/testdefinition.h"
#include "domain/core/testtable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

class DefaultTests : public ::testing::Test {
protected:
    void SetUp() override { m_table.fillDefaults(); }

    // Finds a default test by name for the checks that follow. A missing name is reported as a
    // failure and slot 0 is returned in its place, so that -1 is never used as an index. ASSERT_GE
    // is not possible here because it needs a function returning void.
    const TestDefinition& test(const std::string& name) const {
        const int index = m_table.find(name);
        EXPECT_GE(index, 0) << name;
        return m_table.slot(index < 0 ? 0 : index);
    }

    TestTable m_table;
};

// Empty does not mean zero throughout: volumes, delay, repeat times, temperature and wavelengths
// start at usable values. Clearing a slot brings these same values back, as a later test checks.
TEST(TestDefinitionTest, EmptyRecordHoldsTheEmptyValues) {
    const TestDefinition empty;
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.temperature, "R.T.");
    EXPECT_EQ(empty.primaryWavelength, "340");
    EXPECT_EQ(empty.secondaryWavelength, "None");
    EXPECT_EQ(empty.sampleVolume, 500);
    EXPECT_EQ(empty.reagentVolume, 10);
    EXPECT_EQ(empty.aspirateVolume, 500);
    EXPECT_EQ(empty.delayTime, 5);
    EXPECT_EQ(empty.measuringTime, 0);
    EXPECT_EQ(empty.repeatTimes, 1);
    EXPECT_EQ(empty.standardCount, 0);
    EXPECT_EQ(empty.factor, 0.0f);
    for (const QcMaterial& material : empty.qcMaterials) {
        EXPECT_EQ(material.batchNo, "");
        EXPECT_EQ(material.selected, 0);
        EXPECT_EQ(material.meanValue, 0.0f);
        EXPECT_EQ(material.minValue, 0.0f);
    }
    for (float concentration : empty.standardConcentrations) {
        EXPECT_EQ(concentration, 0.0f);
    }
}

TEST(TestDefinitionTest, CopyTakesMaterialsAndAllStandards) {
    TestDefinition source;
    source.name = "X";
    // The last material and the last standard are set, so a copy that stops early would be
    // noticed.
    source.qcMaterials[2] = {"B7", 1, 4.5f, 2.5f};
    source.standardConcentrations[9] = 9.5f;
    source.standardCount = 10;
    TestDefinition destination;
    // The source has 0 at this index. Finding 0 here afterwards proves that every standard is
    // overwritten, not only those that are set.
    destination.standardConcentrations[4] = 1.0f;
    copyTestDefinition(destination, source);
    EXPECT_EQ(destination.name, "X");
    EXPECT_EQ(destination.qcMaterials[2].batchNo, "B7");
    EXPECT_EQ(destination.qcMaterials[2].selected, 1);
    EXPECT_EQ(destination.qcMaterials[2].minValue, 2.5f);
    EXPECT_EQ(destination.standardConcentrations[4], 0.0f);
    EXPECT_EQ(destination.standardConcentrations[9], 9.5f);
    EXPECT_EQ(destination.standardCount, 10);
}

TEST(TestDefinitionTest, ValueSetsInScreenOrder) {
    ASSERT_EQ(primaryWavelengths().size(), 7u);
    EXPECT_STREQ(primaryWavelengths().front(), "340");
    EXPECT_STREQ(primaryWavelengths().back(), "670");
    ASSERT_EQ(secondaryWavelengths().size(), 8u);
    EXPECT_STREQ(secondaryWavelengths()[0], "None");
    // The secondary list is "None" followed by the primary list, hence the offset of 1 and the
    // sizes 7 and 8. The entries are C strings, so the comparison goes through std::string to
    // compare text and not addresses.
    EXPECT_TRUE(std::equal(primaryWavelengths().begin(), primaryWavelengths().end(),
                           secondaryWavelengths().begin() + 1,
                           [](const char* a, const char* b) { return std::string(a) == b; }));
    ASSERT_EQ(temperatures().size(), 4u);
    EXPECT_STREQ(temperatures()[3], "37C");
    ASSERT_EQ(units().size(), 15u);
    EXPECT_STREQ(units()[0], "g/L");
    EXPECT_STREQ(units()[6], "mmol/L");
    EXPECT_STREQ(units()[14], "IU/L");
}

TEST_F(DefaultTests, TwentyOneSlotsInOrderAndFourFree) {
    // The position in this array is the slot index, so reordering the defaults breaks the test
    // even if no test is lost.
    const char* names[] = {"ABS", "CHOL", "GLU",  "TG", "CL",  "FE",  "NA",   "K",    "ALB", "ALP", "ALT",
                           "AST", "DBIL", "TBIL", "TP", "GGT", "BUN", "CREA", "PHOS", "UA",  "UREA"};
    for (int i = 0; i < 21; ++i) {
        EXPECT_EQ(m_table.slot(i).name, names[i]) << i;
        EXPECT_EQ(m_table.slot(i).fullName, "");
        EXPECT_EQ(m_table.slot(i).reagentMaker, "");
        EXPECT_EQ(m_table.slot(i).blankMethod, NoBlank);
        EXPECT_EQ(m_table.slot(i).temperature, "R.T.");
        EXPECT_EQ(m_table.slot(i).secondaryWavelength, "None");
        EXPECT_EQ(m_table.slot(i).aspirateVolume, 500);
        EXPECT_EQ(m_table.slot(i).calibrationMethod, Linear);
        // Materials 1 and 2 are unset in all the defaults. Material 0 differs between tests and is
        // checked with the individual tests below.
        EXPECT_EQ(m_table.slot(i).qcMaterials[1].batchNo, "");
        EXPECT_EQ(m_table.slot(i).qcMaterials[2].selected, 0);
        EXPECT_EQ(m_table.slot(i).qcMaterials[2].meanValue, 0.0f);
    }
    for (int i = 21; i < TestTable::kSlotCount; ++i) {
        EXPECT_EQ(m_table.slot(i).name, "") << i;
    }
    // With slots 0 to 20 named, the first free index equals the number of defaults.
    EXPECT_EQ(m_table.firstFree(), 21);
    EXPECT_FALSE(m_table.isFull());
}

TEST_F(DefaultTests, FirstThreeTests) {
    const TestDefinition& abs = test("ABS");
    EXPECT_EQ(abs.unit, "");
    EXPECT_EQ(abs.reagentBatchNo, "");
    // These zeros are set on purpose by the defaults: an empty definition would have 500, 10 and 5
    // for the two volumes and the delay.
    EXPECT_EQ(abs.sampleVolume, 0);
    EXPECT_EQ(abs.reagentVolume, 0);
    EXPECT_EQ(abs.delayTime, 0);
    EXPECT_EQ(abs.measuringTime, 10);
    EXPECT_EQ(abs.readPoints, 10);
    EXPECT_EQ(abs.qcMaterials[0].batchNo, "");
    EXPECT_EQ(abs.qcMaterials[0].selected, 0);
    EXPECT_EQ(abs.standardCount, 0);

    const TestDefinition& chol = test("CHOL");
    EXPECT_EQ(chol.testMethod, Kinetics);
    EXPECT_EQ(chol.unit, "g/L");
    EXPECT_EQ(chol.factor, 1746.0f);
    EXPECT_EQ(chol.refUpper, 10.0f);
    EXPECT_EQ(chol.reagentVolume, 300);
    EXPECT_EQ(chol.delayTime, 10);
    EXPECT_EQ(chol.linearUpper, 400.0f);
    EXPECT_EQ(chol.linearError, 15.0f);
    EXPECT_EQ(chol.qcMaterials[0].batchNo, "A1");
    EXPECT_EQ(chol.qcMaterials[0].selected, 1);
    EXPECT_EQ(chol.qcMaterials[0].meanValue, 5.0f);
    EXPECT_EQ(chol.qcMaterials[0].minValue, 3.0f);

    const TestDefinition& glu = test("GLU");
    EXPECT_EQ(glu.testMethod, EndPoint);
    EXPECT_EQ(glu.unit, "mmol/L");
    // Exact comparison of floats works here because both sides come from the same literal and no
    // arithmetic lies between them.
    EXPECT_EQ(glu.factor, 219.525f);
    EXPECT_EQ(glu.refLower, 3.89f);
    EXPECT_EQ(glu.refUpper, 6.11f);
    EXPECT_EQ(glu.primaryWavelength, "620");
    EXPECT_EQ(glu.reagentVolume, 2000);
    EXPECT_EQ(glu.delayTime, 5);
    EXPECT_EQ(glu.measuringTime, 0);
    EXPECT_EQ(glu.linearUpper, 140.0f);
    EXPECT_EQ(glu.linearError, 0.0f);
    EXPECT_EQ(glu.qcMaterials[0].meanValue, 75.0f);
    EXPECT_EQ(glu.qcMaterials[0].minValue, 60.0f);
    EXPECT_EQ(glu.repeatTimes, 1);
    EXPECT_EQ(glu.standardCount, 1);
    // GLU has a single standard, and the entry after it must be zero to match standardCount.
    EXPECT_EQ(glu.standardConcentrations[0], 2.0f);
    EXPECT_EQ(glu.standardConcentrations[1], 0.0f);
}

// Holds only what differs between the fixed-time tests. What they share is written as constants in
// the loop, so a test that needs another volume or factor no longer fits this table.
struct FixedTimeCase {
    const char* name;
    const char* unit;
    float refLower;
    float refUpper;
    float standards[3];
    const char* wavelength;
};

TEST_F(DefaultTests, FixedTimeTests) {
    const FixedTimeCase cases[] = {
        {"TG", "mmol/L", 0.0f, 2.3f, {1, 2, 3}, "505"},
        {"FE", "g/L", 0.0f, 1.0f, {2.5f, 3, 5}, "505"},
        {"K", "mmol/L", 3.8f, 5.7f, {1, 2, 3}, "505"},
        {"TBIL", "umol/L", 5.1f, 28.0f, {1, 2, 3}, "505"},
        {"GGT", "g/dL", 0.0f, 10.0f, {1, 2, 3}, "505"},
        {"BUN", "mg/L", 126.0f, 258.0f, {0.9f, 2, 5.4f}, "505"},
        {"CREA", "umol/L", 60.0f, 135.0f, {1.5f, 2.9f, 4}, "505"},
        {"PHOS", "g/L", 0.0f, 10.0f, {6, 6.93f, 7.56f}, "450"},
        {"UREA", "mmol/L", 2.78f, 7.85f, {1, 2, 3}, "505"},
    };
    // The trace adds the test name to every failure in the loop, which would otherwise show only
    // the differing values.
    for (const FixedTimeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TestDefinition& t = test(c.name);
        EXPECT_EQ(t.unit, c.unit);
        EXPECT_EQ(t.refLower, c.refLower);
        EXPECT_EQ(t.refUpper, c.refUpper);
        EXPECT_EQ(t.primaryWavelength, c.wavelength);
        EXPECT_EQ(t.standardCount, 3);
        for (int i = 0; i < 3; ++i) {
            // The cast gives the array the unsigned index it expects while the loop counter stays
            // an int.
            EXPECT_EQ(t.standardConcentrations[static_cast<std::size_t>(i)], c.standards[i]);
        }
        // Only three standards are in use, so the fourth must still be zero.
        EXPECT_EQ(t.standardConcentrations[3], 0.0f);
        EXPECT_EQ(t.reagentBatchNo, "1");
        EXPECT_EQ(t.testMethod, FixedTime);
        EXPECT_EQ(t.factor, 820.0f);
        EXPECT_EQ(t.sampleVolume, 50);
        EXPECT_EQ(t.reagentVolume, 450);
        EXPECT_EQ(t.delayTime, 10);
        EXPECT_EQ(t.measuringTime, 10);
        EXPECT_EQ(t.linearLower, 0.0f);
        EXPECT_EQ(t.linearUpper, 240.0f);
        EXPECT_EQ(t.linearError, 15.0f);
        EXPECT_EQ(t.repeatTimes, 2);
        EXPECT_EQ(t.qcMaterials[0].batchNo, "A1");
        EXPECT_EQ(t.qcMaterials[0].selected, 1);
        EXPECT_EQ(t.qcMaterials[0].meanValue, 30.0f);
        EXPECT_EQ(t.qcMaterials[0].minValue, 10.0f);
    }
}

// PHOS measures at 450, which the primary wavelength list does not offer. Code that looks up the
// stored wavelength in that list must be ready to find no match for this test.
TEST_F(DefaultTests, PhosWavelengthIsNotSelectable) {
    const auto wavelengths = primaryWavelengths();
    EXPECT_EQ(std::find_if(wavelengths.begin(), wavelengths.end(),
                           [](const char* w) { return std::string(w) == "450"; }),
              wavelengths.end());
}

TEST_F(DefaultTests, LookupIsExactAndCaseSensitive) {
    EXPECT_EQ(m_table.find("GLU"), 2);
    EXPECT_EQ(m_table.find("glu"), -1);
    EXPECT_EQ(m_table.find("GL"), -1);
    EXPECT_EQ(m_table.find("GLU "), -1);
    EXPECT_EQ(m_table.find("NOPE"), -1);
    // The empty name matches the first unnamed slot, so a caller that takes any index of 0 or more
    // as an existing test has to rule out empty input first.
    EXPECT_EQ(m_table.find(""), 21);
}

TEST_F(DefaultTests, FirstMatchWinsAndClearedSlotIsReusedFirst) {
    // Writing to the slot directly creates a duplicate name. Lookup runs from the lowest index, so
    // slot 2 hides slot 22 until it is cleared.
    m_table.slot(22).name = "GLU";
    EXPECT_EQ(m_table.find("GLU"), 2);
    m_table.clearSlot(2);
    EXPECT_EQ(m_table.slot(2).name, "");
    // Clearing restores the values of an empty definition, so the sample volume becomes 500 and
    // not 0.
    EXPECT_EQ(m_table.slot(2).sampleVolume, 500);
    EXPECT_EQ(m_table.slot(2).factor, 0.0f);
    EXPECT_EQ(m_table.find("GLU"), 22);
    EXPECT_EQ(m_table.firstFree(), 2);
    // The following slots do not move up, so indexes held elsewhere keep their meaning.
    EXPECT_EQ(m_table.slot(3).name, "TG");
}

TEST(TestTableTest, FullWhenEverySlotHasAName) {
    TestTable table;
    EXPECT_EQ(table.firstFree(), 0);
    for (int i = 0; i < TestTable::kSlotCount; ++i) {
        table.slot(i).name = "T" + std::to_string(i);
    }
    EXPECT_TRUE(table.isFull());
    EXPECT_EQ(table.firstFree(), -1);
    // Once every slot has a name, even the empty name finds nothing, in agreement with firstFree.
    EXPECT_EQ(table.find(""), -1);
}

TEST(AppStateTest, FillDefaultsFillsTablesAndClearsTemplateMode) {
    AppState state;
    // Set to a value other than the expected one, so the check below shows that fillDefaults
    // resets it.
    state.templateMode = 1;
    state.fillDefaults();
    EXPECT_EQ(state.templateMode, 0);
    EXPECT_EQ(state.tests.slot(20).name, "UREA");
    EXPECT_EQ(state.templates.slot(1).name, "Kidney function");
    // Filling the defaults selects nothing: the current test and template stay empty, and the
    // sample table has no entries.
    EXPECT_EQ(state.currentTest.name, "");
    EXPECT_EQ(state.currentTemplate.name, "");
    EXPECT_EQ(state.samples.firstFree(), 0);
    EXPECT_EQ(state.settings.userLevel, 1);
}

} // namespace

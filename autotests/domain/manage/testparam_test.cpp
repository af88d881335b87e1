// The rules of the test parameter screen: list selection by stored text, the conversions
// between a test and the shown values, enabling by test method, and where Save stores.
#include "domain/manage/testparam.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returned by value, so each test can change its own table.
TestTable defaultTable() {
    TestTable t;
    t.fillDefaults();
    return t;
}

// The reference points into the table passed in, so that table must outlive it; callers that edit
// the test copy it first. The name must be in the table, because find gives -1 for an unknown one
// and that is no slot.
const TestDefinition& defaultTest(const TestTable& t, const std::string& name) {
    return t.slot(t.find(name));
}

} // namespace

// The result is an index into the list, or -1 when nothing is selected. Because case is ignored in
// the second pass, a record whose spelling differs from the list still selects an item, and a
// later save then writes the list's spelling.
TEST(TestParamRules, StoredTextSelectsTheEqualItemFirstThenACaseInsensitivePrefix) {
    struct Case {
        std::span<const char* const> items;
        std::string stored;
        int index;
    };
    const Case cases[] = {
        {units(), "U", 11},     // equal item, although "ug/dl" comes first and begins with "u"
        {units(), "g/dL", 1},   // no equal item: "g/dl"
        {units(), "mg", 2},     // first item beginning with it: "mg/L"
        {units(), "mEq/L", -1}, // no item begins with it
        {units(), "", -1},      // an empty text selects nothing
        {primaryWavelengths(), "450", -1},
        {primaryWavelengths(), "620", 5},
        {secondaryWavelengths(), "None", 0},
        {temperatures(), "37c", 3},
        {temperatures(), "r.t.", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listItemFor(c.items, c.stored), c.index) << c.stored;
}

// Floats are shown with one decimal and whole numbers without any. Wavelengths and temperature
// become list indexes, while the unit stays a text. Comparing whole forms also covers the fields
// not set here, which must equal the form's own defaults.
TEST(TestParamRules, BlankRecordIsShownWithItsValues) {
    const TestParamForm f = formFor(TestDefinition{});
    TestParamForm expected;
    expected.unit = "";
    expected.primaryWavelength = 0;   // "340"
    expected.secondaryWavelength = 0; // "None"
    expected.refUpper = "0.0";
    expected.refLower = "0.0";
    expected.temperature = 0; // "R.T."
    expected.testMethod = EndPoint;
    expected.factor = "0.0";
    expected.delayTime = "5";
    expected.measuringTime = "0";
    expected.blankMethod = NoBlank;
    expected.readPoints = "0";
    expected.sampleVolume = "500";
    expected.reagentVolume = "10";
    expected.aspirateVolume = "500";
    expected.linearUpper = "0.0";
    expected.linearLower = "0.0";
    expected.linearError = "0.0";
    EXPECT_EQ(f, expected);
    // A record without a name counts as New.
    EXPECT_EQ(recordKind(TestDefinition{}), TestRecord::New);
}

// Saving reads the shown texts back, so a float is stored as it was displayed, even if nobody
// touched the field. Only the fields of the form are written to the record.
TEST(TestParamRules, UnchangedSaveRoundsFloatsToOneDecimalAndKeepsWhatIsNotShown) {
    const TestTable table = defaultTable();
    TestDefinition glu = defaultTest(table, "GLU");
    const TestParamForm f = formFor(glu);
    EXPECT_EQ(f.factor, "219.5");
    EXPECT_EQ(f.refUpper, "6.1");
    EXPECT_EQ(f.refLower, "3.9");
    EXPECT_EQ(f.unit, "mmol/L");
    // glu is a copy, so the form is applied to the record alone and the table is not involved.
    applyForm(f, glu);
    EXPECT_EQ(glu.factor, 219.5f);
    EXPECT_EQ(glu.refUpper, 6.1f);
    EXPECT_EQ(glu.refLower, 3.9f);
    // Calibration and QC are edited elsewhere and pass through unchanged.
    EXPECT_EQ(glu.standardCount, 1);
    EXPECT_EQ(glu.standardConcentrations[0], 2.0f);
    EXPECT_EQ(glu.qcMaterials[0].batchNo, "A1");
    EXPECT_EQ(glu.qcMaterials[0].meanValue, 75.0f);

    // PHOS's 450 nm is in no list: nothing is selected and Save keeps it. GGT's "g/dL" is
    // shown, and saved, as the list's "g/dl".
    TestDefinition phos = defaultTest(table, "PHOS");
    TestParamForm pf = formFor(phos);
    EXPECT_EQ(pf.primaryWavelength, -1);
    // An index of -1 tells applyForm to leave the stored wavelength alone. Writing an empty text
    // instead would lose the 450 on every save.
    applyForm(pf, phos);
    EXPECT_EQ(phos.primaryWavelength, "450");
    TestDefinition ggt = defaultTest(table, "GGT");
    applyForm(formFor(ggt), ggt);
    EXPECT_EQ(ggt.unit, "g/dl");
}

// Text that can't be read becomes 0 and is not refused. Whole numbers follow the C prefixes: "010"
// is octal 8, and "09" stops at the 9 and gives 0.
TEST(TestParamRules, TypedValuesAreConvertedAsTheScreenReadsThem) {
    TestDefinition t;
    TestParamForm f = formFor(t);
    f.name = "NEW";
    // This unit is in no list. It is stored as typed because the form holds the unit as text and
    // not as an index.
    f.unit = "mEq/L";
    f.factor = "2.36";
    f.refUpper = "abc";
    f.refLower = "";
    f.sampleVolume = "010";              // octal
    f.reagentVolume = "09";              // not octal: reads as 0
    f.aspirateVolume = "99999999999999"; // beyond 32 bits: clamped
    f.primaryWavelength = 3;             // "546"
    f.secondaryWavelength = 2;           // "405"
    f.temperature = 3;                   // "37C"
    f.testMethod = Kinetics;
    f.blankMethod = ReagentBlank;
    applyForm(f, t);
    EXPECT_EQ(t.name, "NEW");
    EXPECT_EQ(t.unit, "mEq/L");
    // The record keeps the typed precision, but the form made from it shows 2.4. Opening and
    // saving the test again would therefore store 2.4.
    EXPECT_EQ(t.factor, 2.36f);
    EXPECT_EQ(formFor(t).factor, "2.4");
    EXPECT_EQ(t.refUpper, 0.0f);
    EXPECT_EQ(t.refLower, 0.0f);
    EXPECT_EQ(t.sampleVolume, 8);
    EXPECT_EQ(t.reagentVolume, 0);
    EXPECT_EQ(t.aspirateVolume, 2147483647);
    EXPECT_EQ(t.primaryWavelength, "546");
    EXPECT_EQ(t.secondaryWavelength, "405");
    EXPECT_EQ(t.temperature, "37C");
    EXPECT_EQ(t.testMethod, Kinetics);
    EXPECT_EQ(t.blankMethod, ReagentBlank);
}

// The enabling on opening comes from the stored record. The name can be edited only while the
// record has none. TG gets the same fields as a change to FixedTime gives, and CHOL the same as
// Kinetics.
TEST(TestParamRules, FieldsAreEnabledByTestMethod) {
    const TestTable table = defaultTable();
    struct Case {
        const char* test;
        TestParamEnabling enabling;
    };
    const Case cases[] = {
        {"GLU", {.name = false, .secondaryWavelength = true, .measuringTime = false, .linearError = false}},
        {"TG", {.name = false, .secondaryWavelength = false, .measuringTime = true, .linearError = false}},
        {"CHOL", {.name = false, .secondaryWavelength = false, .measuringTime = true, .linearError = true}},
        // ABS is End-point, but its read time can be changed.
        {"ABS", {.name = false, .secondaryWavelength = true, .measuringTime = true, .linearError = false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openingEnabling(defaultTest(table, c.test)), c.enabling) << c.test;
    EXPECT_EQ(openingEnabling(TestDefinition{}),
              (TestParamEnabling{
                  .name = true, .secondaryWavelength = true, .measuringTime = false, .linearError = false}));
    // The layout is a separate choice from the enabling: ABS has one of its own, although its
    // method is End-point like GLU's.
    EXPECT_EQ(layoutFor(defaultTest(table, "ABS")), TestParamLayout::Abs);
    EXPECT_EQ(layoutFor(defaultTest(table, "GLU")), TestParamLayout::Normal);
}

// applyMethodChange changes the form in place and returns the new enabling. Fields the method
// disables are reset, so that no value from the earlier method is saved with the new one.
TEST(TestParamRules, MethodChangeResetsTheFieldsTheMethodGoverns) {
    TestParamForm shown = formFor(TestDefinition{});
    // All three governed fields start with values that differ from their reset values; otherwise a
    // missing reset would go unnoticed.
    shown.secondaryWavelength = 2;
    shown.measuringTime = "12";
    shown.linearError = "3.0";

    TestParamForm kinetics = shown;
    kinetics.testMethod = Kinetics;
    EXPECT_EQ(applyMethodChange(kinetics),
              (TestParamEnabling{
                  .name = false, .secondaryWavelength = false, .measuringTime = true, .linearError = true}));
    EXPECT_EQ(kinetics.secondaryWavelength, 0);
    EXPECT_EQ(kinetics.linearError, "15");
    // The measuring time stays editable under Kinetics, so the typed 12 is kept. The linear error
    // gets a start value of 15 in place of the shown 3.0.
    EXPECT_EQ(kinetics.measuringTime, "12");

    TestParamForm fixed = shown;
    fixed.testMethod = FixedTime;
    EXPECT_EQ(applyMethodChange(fixed),
              (TestParamEnabling{
                  .name = false, .secondaryWavelength = false, .measuringTime = true, .linearError = false}));
    EXPECT_EQ(fixed.secondaryWavelength, 0);
    EXPECT_EQ(fixed.linearError, "");

    // Starting from the Kinetics form gives End-point something to undo: the 15 is cleared and the
    // time of 12 goes back to 0.
    TestParamForm endPoint = kinetics;
    endPoint.testMethod = EndPoint;
    EXPECT_EQ(applyMethodChange(endPoint),
              (TestParamEnabling{
                  .name = false, .secondaryWavelength = true, .measuringTime = false, .linearError = false}));
    EXPECT_EQ(endPoint.secondaryWavelength, 0);
    EXPECT_EQ(endPoint.linearError, "");
    EXPECT_EQ(endPoint.measuringTime, "0");

    // The other fields are left as read.
    TestParamForm untouched = endPoint;
    // This form went through two method changes. With the three governed fields and the method put
    // back, it must equal the starting form, so a change to any other field would show here.
    untouched.linearError = shown.linearError;
    untouched.measuringTime = shown.measuringTime;
    untouched.secondaryWavelength = shown.secondaryWavelength;
    untouched.testMethod = shown.testMethod;
    EXPECT_EQ(untouched, shown);
}

TEST(TestParamRules, SaveStoresIntoTheSameSlotOrTheFirstFreeOne) {
    TestTable table = defaultTable();

    // An existing test goes back into its own slot.
    TestDefinition current = defaultTest(table, "CHOL");
    // The name is left as it was, and it is what leads the save back to slot 1.
    TestParamForm f = formFor(current);
    f.fullName = "Cholesterol";
    EXPECT_EQ(saveTestParameters(f, TestRecord::Existing, current, table), SaveOutcome::Stored);
    EXPECT_EQ(table.slot(1).fullName, "Cholesterol");
    EXPECT_EQ(current.fullName, "Cholesterol");

    // A new test takes the first free slot: one freed in the middle before the end.
    table.clearSlot(6);
    // The defaults fill slots 0 to 20, so with slot 6 cleared the first free slot is 6 and the
    // next one is 21. HDL and LDL take them in that order.
    current = TestDefinition{};
    f = formFor(current);
    f.name = "HDL";
    EXPECT_EQ(saveTestParameters(f, TestRecord::New, current, table), SaveOutcome::Stored);
    EXPECT_EQ(table.slot(6).name, "HDL");
    EXPECT_EQ(table.find("HDL"), 6);
    f.name = "LDL";
    current = TestDefinition{};
    EXPECT_EQ(saveTestParameters(f, TestRecord::New, current, table), SaveOutcome::Stored);
    EXPECT_EQ(table.find("LDL"), 21);
}

// The name is checked before anything is written, so a refused save leaves both the working copy
// and the table as they were.
TEST(TestParamRules, SaveRefusesAMissingOrTakenNameAndChangesNothing) {
    TestTable table = defaultTable();
    // A full copy of the table, taken before the saves, to compare the slots with afterwards.
    const TestTable before = table;
    TestDefinition current;
    TestParamForm f = formFor(current);
    // A typed value that differs from the blank record's 0. If a refused save applied the form too
    // early, current.factor would be 5.
    f.factor = "5";

    EXPECT_EQ(saveTestParameters(f, TestRecord::New, current, table), SaveOutcome::NameMissing);
    f.name = "GLU";
    EXPECT_EQ(saveTestParameters(f, TestRecord::New, current, table), SaveOutcome::NameTaken);
    EXPECT_EQ(current.factor, 0.0f);
    for (int i = 0; i < TestTable::kSlotCount; ++i)
        EXPECT_EQ(table.slot(i).name, before.slot(i).name) << i;
    // Slot 2 holds GLU, the name that was refused as taken, so this is the record an unwanted
    // overwrite would hit.
    EXPECT_EQ(table.slot(2).factor, before.slot(2).factor);
    EXPECT_EQ(saveRefusalText(SaveOutcome::NameMissing), "Please input test name!");
    EXPECT_EQ(saveRefusalText(SaveOutcome::NameTaken), "The test name already exists!");
    EXPECT_EQ(saveRefusalText(SaveOutcome::Stored), "");

    // Names differ by case: "glu" is a name of its own.
    f.name = "glu";
    EXPECT_EQ(saveTestParameters(f, TestRecord::New, current, table), SaveOutcome::Stored);
    EXPECT_EQ(table.find("glu"), 21);
}

// NotStored has no refusal text, so a caller that goes by the text treats it like a success. Code
// that must know whether the table changed has to look at the outcome itself.
TEST(TestParamRules, SaveWithoutASlotIsAcceptedButStoresNothing) {
    TestTable table = defaultTable();
    // The 21 default tests end at slot 20; naming the slots from 21 on leaves none free.
    for (int i = 21; i < TestTable::kSlotCount; ++i)
        table.slot(i).name = "X" + std::to_string(i);
    TestDefinition current;
    TestParamForm f = formFor(current);
    f.name = "NEW";
    EXPECT_EQ(saveTestParameters(f, TestRecord::New, current, table), SaveOutcome::NotStored);
    EXPECT_EQ(table.find("NEW"), -1);
    // The form is applied to the working copy even though no slot was found, so the copy and the
    // table now differ.
    EXPECT_EQ(current.name, "NEW");
    EXPECT_EQ(saveRefusalText(SaveOutcome::NotStored), "");

    // An existing test whose slot is gone is not stored anywhere.
    current = TestDefinition{};
    current.name = "GONE";
    f = formFor(current);
    // An Existing record is looked up by its name, and without a match the save ends as NotStored.
    EXPECT_EQ(saveTestParameters(f, TestRecord::Existing, current, table), SaveOutcome::NotStored);
    EXPECT_EQ(table.find("GONE"), -1);
}

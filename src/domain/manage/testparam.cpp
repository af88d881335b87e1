/*
 * Carries a test definition to the parameter screen and back. openingEnabling and formFor prepare
 * the screen, applyMethodChange adjusts the form when another method is chosen, and
 * saveTestParameters validates the form, copies it into the current test and then into the table.
 * List selections travel as indexes with -1 for none, and a value the lists do not know survives a
 * save unless the user picks another.
 */
#include "domain/manage/testparam.h"

#include "domain/core/valuehelpers.h"

#include <cctype>
#include <cstring>

namespace {

// The position of a text is the code stored in the test, so reordering these lists or inserting in
// the middle would change the meaning of stored tests.
constexpr const char* kTestMethods[] = {"End-point", "Fixed-time", "Kinetics"};
constexpr const char* kBlankMethods[] = {"No blank", "Reagent blank", "Sample blank"};

bool beginsWithIgnoringCase(const char* item, const std::string& prefix) {
    // A prefix longer than the item cannot match, and ruling it out keeps the loop below inside
    // the item.
    if (std::strlen(item) < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(item[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The code as a list index, -1 for a code the list does not have.
int codeIndex(std::span<const char* const> items, int code) {
    return code >= 0 && code < static_cast<int>(items.size()) ? code : -1;
}

// The selected item's text, or the stored text when nothing is selected.
std::string selectedText(std::span<const char* const> items, int index, const std::string& stored) {
    return index >= 0 && index < static_cast<int>(items.size())
               ? std::string(items[static_cast<std::size_t>(index)])
               : stored;
}

// Counterpart of codeIndex: a code outside the list is shown as -1, and that -1 brings the stored
// code back unchanged.
int selectedCode(std::span<const char* const> items, int index, int stored) {
    return index >= 0 && index < static_cast<int>(items.size()) ? index : stored;
}

} // namespace

std::span<const char* const> testMethodItems() {
    return kTestMethods;
}

std::span<const char* const> blankMethodItems() {
    return kBlankMethods;
}

int listItemFor(std::span<const char* const> items, const std::string& stored) {
    if (stored.empty())
        return -1;
    // Equality is tried over the whole list before prefixes. With items "10.5" and "10", the text
    // "10" selects the second, although the first begins with it.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (stored == items[i])
            return static_cast<int>(i);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (beginsWithIgnoringCase(items[i], stored))
            return static_cast<int>(i);
    return -1;
}

TestParamForm formFor(const TestDefinition& test) {
    TestParamForm f;
    f.name = test.name;
    f.fullName = test.fullName;
    // The unit is kept as text, not as an index, so a unit outside the list can still be shown. A
    // stored prefix of a listed unit appears as the full item, and applyForm then stores that.
    f.unit = selectedText(units(), listItemFor(units(), test.unit), test.unit);
    f.reagentBatchNo = test.reagentBatchNo;
    f.reagentMaker = test.reagentMaker;
    f.primaryWavelength = listItemFor(primaryWavelengths(), test.primaryWavelength);
    f.secondaryWavelength = listItemFor(secondaryWavelengths(), test.secondaryWavelength);
    f.refUpper = formatOneDecimal(test.refUpper);
    f.refLower = formatOneDecimal(test.refLower);
    f.temperature = listItemFor(temperatures(), test.temperature);
    f.testMethod = codeIndex(testMethodItems(), test.testMethod);
    f.factor = formatOneDecimal(test.factor);
    f.delayTime = formatInteger(test.delayTime);
    f.measuringTime = formatInteger(test.measuringTime);
    f.blankMethod = codeIndex(blankMethodItems(), test.blankMethod);
    f.readPoints = formatInteger(test.readPoints);
    f.sampleVolume = formatInteger(test.sampleVolume);
    f.reagentVolume = formatInteger(test.reagentVolume);
    f.aspirateVolume = formatInteger(test.aspirateVolume);
    f.linearUpper = formatOneDecimal(test.linearUpper);
    f.linearLower = formatOneDecimal(test.linearLower);
    f.linearError = formatOneDecimal(test.linearError);
    return f;
}

// Performs no checks. Text that is not a number is stored as 0, and fields absent from the form
// keep their values in test.
void applyForm(const TestParamForm& f, TestDefinition& test) {
    test.name = f.name;
    test.fullName = f.fullName;
    test.unit = f.unit;
    test.reagentBatchNo = f.reagentBatchNo;
    test.reagentMaker = f.reagentMaker;
    test.primaryWavelength = selectedText(primaryWavelengths(), f.primaryWavelength, test.primaryWavelength);
    test.secondaryWavelength =
        selectedText(secondaryWavelengths(), f.secondaryWavelength, test.secondaryWavelength);
    test.refUpper = parseDecimal(f.refUpper);
    test.refLower = parseDecimal(f.refLower);
    test.temperature = selectedText(temperatures(), f.temperature, test.temperature);
    test.testMethod = selectedCode(testMethodItems(), f.testMethod, test.testMethod);
    test.factor = parseDecimal(f.factor);
    test.delayTime = parseInteger(f.delayTime);
    test.measuringTime = parseInteger(f.measuringTime);
    test.blankMethod = selectedCode(blankMethodItems(), f.blankMethod, test.blankMethod);
    test.readPoints = parseInteger(f.readPoints);
    test.sampleVolume = parseInteger(f.sampleVolume);
    test.reagentVolume = parseInteger(f.reagentVolume);
    test.aspirateVolume = parseInteger(f.aspirateVolume);
    test.linearUpper = parseDecimal(f.linearUpper);
    test.linearLower = parseDecimal(f.linearLower);
    // The empty text that applyMethodChange sets for methods other than Kinetics is stored as 0.
    test.linearError = parseDecimal(f.linearError);
}

// Goes by the name currently in test, so it must be asked before applyForm: once a typed name is
// copied in, a new test looks like an existing one.
TestRecord recordKind(const TestDefinition& test) {
    return test.name.empty() ? TestRecord::New : TestRecord::Existing;
}

TestParamLayout layoutFor(const TestDefinition& test) {
    return test.name == "ABS" ? TestParamLayout::Abs : TestParamLayout::Normal;
}

namespace {

TestParamEnabling methodEnabling(int method) {
    TestParamEnabling e;
    e.secondaryWavelength = method == EndPoint;
    e.measuringTime = method == FixedTime || method == Kinetics;
    e.linearError = method == Kinetics;
    return e;
}

} // namespace

TestParamEnabling openingEnabling(const TestDefinition& test) {
    TestParamEnabling e = methodEnabling(test.testMethod);
    // The name of an existing test stays locked because Save finds its slot by that name; a
    // changed name would miss the slot.
    e.name = recordKind(test) == TestRecord::New;
    // Needed because the default ABS test uses the End-point method, for which methodEnabling
    // turns this field off.
    if (layoutFor(test) == TestParamLayout::Abs)
        e.measuringTime = true; // its "Read Time(S):"
    return e;
}

TestParamEnabling applyMethodChange(TestParamForm& form) {
    const int method = form.testMethod;
    // No selection (-1) counts as not End-point: the secondary wavelength is reset, the linear
    // error emptied and all three fields disabled.
    if (method != EndPoint)
        form.secondaryWavelength = 0; // "None"
    form.linearError = method == Kinetics ? "15" : "";
    // Other methods leave the measuring time as it is, so going from Fixed-time to End-point and
    // back leaves "0", not the earlier time.
    if (method == EndPoint)
        form.measuringTime = "0";
    return methodEnabling(method);
}

SaveOutcome saveTestParameters(const TestParamForm& form, TestRecord record, TestDefinition& current,
                               TestTable& table) {
    // Both refusals come before applyForm, so a refused save leaves current and the table as they
    // were.
    if (form.name.empty())
        return SaveOutcome::NameMissing;
    // A second test of the same name could never be chosen, edited or deleted apart from
    // the first.
    if (record == TestRecord::New && table.find(form.name) >= 0)
        return SaveOutcome::NameTaken;
    applyForm(form, current);
    // applyForm has just copied the form's name, so an existing test is looked up by the name on
    // the screen.
    const int slot = record == TestRecord::New ? table.firstFree() : table.find(current.name);
    // current already holds the new values here, although the table did not take them.
    if (slot < 0)
        return SaveOutcome::NotStored;
    copyTestDefinition(table.slot(slot), current);
    return SaveOutcome::Stored;
}

std::string saveRefusalText(SaveOutcome outcome) {
    switch (outcome) {
    case SaveOutcome::NameMissing:
        return "Please input test name!";
    case SaveOutcome::NameTaken:
        return "The test name already exists!";
    // Named instead of covered by a default, so that compilers that check switches can point out
    // an outcome added later.
    case SaveOutcome::Stored:
    case SaveOutcome::NotStored:
        break;
    }
    return {};
}

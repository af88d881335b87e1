#pragma once
#include "domain/core/testdefinition.h"
#include "domain/core/testtable.h"

#include <span>
#include <string>

// The rules of the test parameter screen: what it shows for a test, how it reads the shown
// values back, which fields the test method enables, and where Save stores the test.

// Test methods and blank methods as the screen lists them; the index is the code.
std::span<const char* const> testMethodItems();  // "End-point", "Fixed-time", "Kinetics"
std::span<const char* const> blankMethodItems(); // "No blank", "Reagent blank", "Sample blank"

// The item a stored text selects in a list: the item equal to it (case-sensitive) first,
// otherwise the first item that begins with it, case ignored. -1 when no item does, and for
// an empty text.
int listItemFor(std::span<const char* const> items, const std::string& stored);

// The screen's values as it shows them: the text of every edit field and of the unit box,
// and the selected index of every drop-down list (-1: nothing selected).
struct TestParamForm {
    std::string name;
    std::string fullName;
    std::string unit;
    std::string reagentBatchNo;
    std::string reagentMaker;
    int primaryWavelength = -1;   // index in primaryWavelengths()
    int secondaryWavelength = -1; // index in secondaryWavelengths()
    std::string refUpper;
    std::string refLower;
    int temperature = -1; // index in temperatures()
    int testMethod = -1;  // index in testMethodItems()
    std::string factor;
    std::string delayTime;
    std::string measuringTime;
    int blankMethod = -1; // index in blankMethodItems()
    std::string readPoints;
    std::string sampleVolume;
    std::string reagentVolume;
    std::string aspirateVolume;
    std::string linearUpper;
    std::string linearLower;
    std::string linearError;

    bool operator==(const TestParamForm&) const = default;
};

// Decimals are shown with one decimal, integers as "%d"; the unit shows the item the stored
// text selects, or the stored text when none does; lists select by listItemFor (methods by
// their code).
TestParamForm formFor(const TestDefinition& test);

// Copies the form into test: decimals through parseDecimal, integers through parseInteger,
// the unit as shown. A list without selection keeps the test's value; the name is copied too.
// Fields the screen does not show (QC materials, calibration) are left alone.
void applyForm(const TestParamForm& form, TestDefinition& test);

// Whether the record is a new test (empty name: its name can be typed) or an existing one.
enum class TestRecord { New, Existing };
TestRecord recordKind(const TestDefinition& test);

// The pseudo-test "ABS" has a reduced layout of its own.
enum class TestParamLayout { Normal, Abs };
TestParamLayout layoutFor(const TestDefinition& test);

// Which fields are enabled.
struct TestParamEnabling {
    bool name = false;
    bool secondaryWavelength = false; // End-point only
    bool measuringTime = false;       // Fixed-time and Kinetics (and always for ABS)
    bool linearError = false;         // Kinetics only
    bool operator==(const TestParamEnabling&) const = default;
};

// The enabling when the screen opens on test.
TestParamEnabling openingEnabling(const TestDefinition& test);

// The test method list closed with a choice (form.testMethod, the other values as read from
// the screen): away from End-point the secondary wavelength becomes "None"; Kinetics sets the
// linear error to "15", any other method empties it; End-point sets the measuring time to "0".
// Returns the enabling of the three method-dependent fields (name is left false).
TestParamEnabling applyMethodChange(TestParamForm& form);

// Save. Refusals change nothing; otherwise the form is copied into current and current into
// the test table: a new test into the first free slot (nothing is stored when the table is
// full), an existing one into the first slot of its name (nothing when none holds it).
enum class SaveOutcome {
    Stored,
    NotStored,   // accepted, but no slot took the test
    NameMissing, // "Please input test name!"
    NameTaken,   // a new test whose name a slot holds: "The test name already exists!"
};
SaveOutcome saveTestParameters(const TestParamForm& form, TestRecord record, TestDefinition& current,
                               TestTable& table);

// The refusal text of a refused outcome, empty for the others.
std::string saveRefusalText(SaveOutcome outcome);

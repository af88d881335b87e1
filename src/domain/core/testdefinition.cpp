/*
 * Holds the fixed choices for wavelengths, temperatures and units and hands them out as spans over
 * static arrays, so callers get a view that stays valid and copy nothing.
 */
#include "domain/core/testdefinition.h"

namespace {

constexpr const char* kPrimaryWavelengths[] = {"340", "405", "505", "546", "578", "620", "670"};
// The primary list with "None" in front, so positions differ by one: "405" is 1 there and 2 here.
// A wavelength added to one list belongs in the other too.
constexpr const char* kSecondaryWavelengths[] = {"None", "340", "405", "505", "546", "578", "620", "670"};
constexpr const char* kTemperatures[] = {"R.T.", "25C", "30C", "37C"};
constexpr const char* kUnits[] = {"g/L",   "g/dl",   "mg/L", "ng/ml", "mg/dl", "ug/dl", "mmol/L", "umol/L",
                                  "mol/L", "nmol/L", "U/L",  "U",     "U/ml",  "U/dl",  "IU/L"};

} // namespace

void copyTestDefinition(TestDefinition& destination, const TestDefinition& source) {
    destination = source;
}

std::span<const char* const> primaryWavelengths() {
    return kPrimaryWavelengths;
}
std::span<const char* const> secondaryWavelengths() {
    return kSecondaryWavelengths;
}
std::span<const char* const> temperatures() {
    return kTemperatures;
}
std::span<const char* const> units() {
    return kUnits;
}

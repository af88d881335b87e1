/*
 * Supplies the calibration screen and the run with the standards of a test as counts,
 * concentrations and texts. Standards are numbered from 1, while the stored concentrations are
 * indexed from 0.
 */
#include "domain/measure/calibration.h"

#include "domain/core/valuehelpers.h"

#include <algorithm>

std::string ordinalText(int value) {
    switch (value) {
    case 1:
        return "1st";
    case 2:
        return "2nd";
    case 3:
        return "3rd";
    default:
        return "";
    }
}

int usedStandardCount(const TestDefinition& test) {
    const int stored = static_cast<int>(test.standardConcentrations.size());
    // The clamp keeps loops over the standards inside the array: a standardCount of 12 with ten
    // stored gives 10, and -1 gives 0.
    return std::clamp(test.standardCount, 0, stored);
}

float standardConcentration(const TestDefinition& test, int k) {
    if (k < 1 || k > static_cast<int>(test.standardConcentrations.size())) {
        return 0;
    }
    return test.standardConcentrations[static_cast<std::size_t>(k - 1)];
}

std::vector<std::array<std::string, 3>> calibrationRows(const TestDefinition& test) {
    std::vector<std::array<std::string, 3>> rows;
    const int count = usedStandardCount(test);
    for (int k = 1; k <= count; ++k) {
        rows.push_back({formatInteger(k), formatOneDecimal(standardConcentration(test, k)), "0.000"});
    }
    return rows;
}

std::string calibrationFactorText(const TestDefinition& test) {
    // This tests the raw standardCount, so a test with 0 standards also reads "Multi-Factor".
    return test.standardCount == 1 ? "New Factor: 0.000" : "Multi-Factor";
}

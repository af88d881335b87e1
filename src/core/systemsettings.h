#pragma once
#include <array>
#include <string>
#include <vector>

// Ten names in a fixed order; an empty text is an unused entry.
using ValueList = std::array<std::string, 10>;

// Instrument-wide settings, kept in memory for the whole run.
struct SystemSettings {
    int printerKind = 0; // 0 internal printer, any other value external printer
    std::string hospitalName;
    int printInSeries = 0;
    int userLevel = 1;
    int networkOptionsShown = 0;
    int screenCalibrationShown = 0;
    ValueList refByList{};
    ValueList testedByList{};
    ValueList departmentList{};
};

// The non-empty entries of the list, in list order.
inline std::vector<std::string> usedEntries(const ValueList& list) {
    std::vector<std::string> entries;
    for (const std::string& entry : list) {
        if (!entry.empty()) {
            entries.push_back(entry);
        }
    }
    return entries;
}

#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

// Ten names in a fixed order, each with its abbreviation beside it; an empty name is an
// unused entry. Indexing and iterating reach the names.
struct ValueList {
    static constexpr std::size_t kSize = 10;
    std::array<std::string, kSize> names{};
    std::array<std::string, kSize> abbreviations{};

    std::string& operator[](std::size_t i) { return names[i]; }
    const std::string& operator[](std::size_t i) const { return names[i]; }
    auto begin() const { return names.begin(); }
    auto end() const { return names.end(); }
    static constexpr std::size_t size() { return kSize; }
};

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

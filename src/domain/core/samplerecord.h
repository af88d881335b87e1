#pragma once
#include <array>
#include <cstdint>
#include <string>

// Result flag codes: 0 none, 1 high, 2 low.
enum ResultFlag : int { FlagNone = 0, FlagHigh = 1, FlagLow = 2 };

// One test's result inside a sample. An empty testName marks a free entry.
struct TestResult {
    std::string testName;
    float concentration = 0;
    float absorbance = 0;
    float refUpper = 0;
    float refLower = 0;
    int flag = 0;
};

// One patient sample. An empty sampleSn marks a free table slot. Dates are seconds since
// 1 January 1970. Result entries are not kept contiguous: resultCount counts those in use.
struct SampleRecord {
    std::string sampleSn;
    std::string bedNo;
    std::string patientName;
    int sex = 0; // 0 male, 1 female, -1 not chosen
    int age = 0;
    std::string refBy;
    std::string testedBy;
    std::string department;
    std::int64_t deliverDate = 0;
    std::int64_t testedDate = 0;
    int resultCount = 0;
    std::array<TestResult, 25> results{};
};

// 2 (low) below refLower, else 1 (high) above refUpper, else 0; a value on a limit is normal.
int flagFor(float concentration, float refLower, float refUpper);

// "H" for 1, "L" for 2, "" for anything else.
std::string flagText(int flag);

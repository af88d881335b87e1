#pragma once
#include <array>
#include <string>

// A named list of tests that the test screen runs in order. An empty name marks a free slot;
// the first testCount names are in use.
struct TestTemplate {
    std::string name;
    int testCount = 0;
    std::array<std::string, 25> testNames{};
};

// Assigns the name, the count and all 25 test names.
void copyTemplate(TestTemplate& destination, const TestTemplate& source);

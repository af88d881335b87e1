/*
 * Checks the texts that present a test's calibration: the ordinal of a repeat, one row per
 * standard and the factor line. All but the ordinals are derived from a TestDefinition alone, so
 * no measurement has to run. The default definitions come from one table shared by the tests,
 * while the limits on the count are tried on a local definition.
 */
#include "domain/measure/calibration.h"

#include "domain/core/testtable.h"

#include <gtest/gtest.h>

namespace {

using Row = std::array<std::string, 3>;

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The name must be one of the defaults.
const TestDefinition& defaultTest(const std::string& name) {
    static TestTable table = [] {
        TestTable t;
        t.fillDefaults();
        return t;
    }();
    return table.slot(table.find(name));
}

TEST(OrdinalText, NamesTheFirstThreeOnly) {
    const std::pair<int, const char*> cases[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"},
                                                 {0, ""},    {4, ""},    {-1, ""}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(ordinalText(value), text) << value;
    }
}

TEST(CalibrationRows, OneRowPerStandard) {
    EXPECT_EQ(calibrationRows(defaultTest("GLU")), (std::vector<Row>{{"1", "2.0", "0.000"}}));
    EXPECT_EQ(calibrationFactorText(defaultTest("GLU")), "New Factor: 0.000");

    EXPECT_EQ(calibrationRows(defaultTest("FE")),
              (std::vector<Row>{{"1", "2.5", "0.000"}, {"2", "3.0", "0.000"}, {"3", "5.0", "0.000"}}));
    EXPECT_EQ(calibrationFactorText(defaultTest("TG")), "Multi-Factor");

    // CHOL has no standards, so there are no rows, yet its factor line is the multi-factor text.
    EXPECT_TRUE(calibrationRows(defaultTest("CHOL")).empty());
    EXPECT_EQ(calibrationFactorText(defaultTest("CHOL")), "Multi-Factor");
}

TEST(CalibrationRows, CountBeyondTheStoredStandardsIsLimited) {
    TestDefinition test;
    test.standardCount = 12;
    // The tenth and last stored standard. 7.25 is exact in binary, so rounding to one decimal is a
    // tie and goes to the even digit, "7.2".
    test.standardConcentrations[9] = 7.25f;
    const auto rows = calibrationRows(test);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows.back(), (Row{"10", "7.2", "0.000"}));
    // A standard beyond the stored ten reads as 0 and not from outside the array.
    EXPECT_EQ(standardConcentration(test, 11), 0.0f);

    test.standardCount = -2;
    EXPECT_TRUE(calibrationRows(test).empty());
}

} // namespace

// The calibration settings: where Add puts a standard, the checks of OK in their order, and
// what OK stores.
#include "domain/manage/calibparam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using ::testing::ElementsAre;

// The returned row is the index to insert at, so 4 with four rows means append. The new value goes
// before the first row that is not smaller: 5 meets two equal rows and gets row 1. The comparison
// uses the unrounded number, since 5.04 passes both 5.0 rows and gets 3.
TEST(CalibrationStandards, AddKeepsTheListAscendingAndPutsAnEqualValueFirst) {
    const std::vector<std::string> rows{"2.0", "5.0", "5.0", "7.5"};
    EXPECT_EQ(standardInsertRow({}, 3), 0);
    EXPECT_EQ(standardInsertRow(rows, 1), 0);
    EXPECT_EQ(standardInsertRow(rows, 2), 0);
    EXPECT_EQ(standardInsertRow(rows, 5), 1);
    EXPECT_EQ(standardInsertRow(rows, 5.04f), 3);
    EXPECT_EQ(standardInsertRow(rows, 9), 4);
    // A text that is not a number reads as 0.
    EXPECT_EQ(standardInsertRow(std::vector<std::string>{"x", "4.0"}, 0.1f), 1);
}

// The count passed is the one before adding: 9 still allows a tenth standard, while 10 is refused.
// An empty text means accepted.
TEST(CalibrationStandards, AddRefusesAnEleventhStandardAndNegativeValues) {
    EXPECT_EQ(addStandardRefusal(9), "");
    EXPECT_EQ(addStandardRefusal(10), "The standard concentration number can not be more than 10!");
    EXPECT_EQ(concentrationRefusal(0), "");
    EXPECT_EQ(concentrationRefusal(-0.01f), "The concentration can not be less than 0!");
}

// Several rows break more than one rule, and the message shows which check comes first. NonLinear
// with 4 repeats and no standards gets the repeat message, and Linear with 11 standards gets the
// upper limit before its own rule of one. Linear with no standard at all is accepted.
TEST(CalibrationStandards, OkChecksInOrder) {
    struct Case {
        int method, repeat, count;
        const char* refusal;
    };
    const Case cases[] = {
        {Linear, 0, 5, "The repeat times must be more than 0!"},
        {Linear, -2, 1, "The repeat times must be more than 0!"},
        {NonLinear, 4, 0, "The repeat times must be less than 4!"},
        {Linear, 3, 11, "The standard concentration number can not be more than 10!"},
        {NonLinear, 1, 1, "The standard concentration number must be more than 1!"},
        {NonLinear, 1, 0, "The standard concentration number must be more than 1!"},
        {Linear, 2, 2, "The standard concentration number must be equal to 1!"},
        {Linear, 2, 3, "The standard concentration number must be equal to 1!"},
        {Linear, 1, 0, ""},
        {Linear, 2, 1, ""},
        {NonLinear, 3, 2, ""},
        {NonLinear, 1, 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calibrationRefusal(c.method, c.repeat, c.count), c.refusal)
            << c.method << " " << c.repeat << " " << c.count;
}

TEST(CalibrationStandards, StoreReadsTheShownTextsBack) {
    TestDefinition test;
    // The nines show which entries are written: three texts replace the first three, and the rest
    // must keep their 9.
    test.standardConcentrations = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
    storeCalibration(test, NonLinear, 3, std::vector<std::string>{"0.2", "2.0", "5.0"});
    EXPECT_EQ(test.calibrationMethod, NonLinear);
    EXPECT_EQ(test.repeatTimes, 3);
    EXPECT_EQ(test.standardCount, 3);
    EXPECT_THAT(test.standardConcentrations, ElementsAre(0.2f, 2, 5, 9, 9, 9, 9, 9, 9, 9));

    // An empty list is valid here and sets the count to 0.
    storeCalibration(test, Linear, 1, {});
    EXPECT_EQ(test.standardCount, 0);
    EXPECT_EQ(test.calibrationMethod, Linear);
}

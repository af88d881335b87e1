/*
 * Checks and stores the calibration settings of a test. The refusal functions return a message, or
 * an empty string to let the caller go on; storeCalibration makes no such checks itself, so
 * calibrationRefusal has to come first.
 */
#include "domain/manage/calibparam.h"

#include "domain/core/valuehelpers.h"

#include <algorithm>

std::string addStandardRefusal(int rowCount) {
    // At ten rows there is no room for one more, hence >= here, while calibrationRefusal still
    // accepts a list of exactly ten.
    if (rowCount >= kMaxStandards)
        return "The standard concentration number can not be more than 10!";
    return {};
}

std::string concentrationRefusal(float value) {
    if (value < 0)
        return "The concentration can not be less than 0!";
    return {};
}

int standardInsertRow(std::span<const std::string> concTexts, float value) {
    // Walks up from the bottom. With 1, 2, 3 listed, the value 2 passes rows 2 and 1, stops at row
    // 0 and is inserted at row 1.
    for (int row = static_cast<int>(concTexts.size()) - 1; row >= 0; --row)
        if (parseDecimal(concTexts[static_cast<std::size_t>(row)]) < value)
            return row + 1;
    return 0;
}

std::string calibrationRefusal(int method, int repeatTimes, int standardCount) {
    if (repeatTimes <= 0)
        return "The repeat times must be more than 0!";
    if (repeatTimes >= 4)
        return "The repeat times must be less than 4!";
    if (standardCount > kMaxStandards)
        return "The standard concentration number can not be more than 10!";
    if (method == NonLinear && standardCount < 2)
        return "The standard concentration number must be more than 1!";
    if (method == Linear && standardCount >= 2)
        return "The standard concentration number must be equal to 1!";
    return {};
}

void storeCalibration(TestDefinition& test, int method, int repeatTimes,
                      std::span<const std::string> concTexts) {
    // Limits the copy to what the test can hold; the stored count is this limited number, not the
    // length of the list.
    const std::size_t count = std::min(concTexts.size(), test.standardConcentrations.size());
    test.calibrationMethod = method;
    test.repeatTimes = repeatTimes;
    test.standardCount = static_cast<int>(count);
    for (std::size_t i = 0; i < count; ++i)
        test.standardConcentrations[i] = parseDecimal(concTexts[i]);
}

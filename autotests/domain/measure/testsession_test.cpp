/*
 * Checks how many seconds a measurement lasts for a step and a test, and how a session tells its
 * current measurement from earlier ones. Generations are compared only for being equal or
 * different, so no test depends on their values.
 */
#include "domain/measure/testsession.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TestDefinition testWith(const std::string& name, int method, int delay, int measuring, int readPoints) {
    TestDefinition test;
    test.name = name;
    test.testMethod = method;
    test.delayTime = delay;
    test.measuringTime = measuring;
    test.readPoints = readPoints;
    return test;
}

struct SecondsCase {
    const char* label;
    int step;
    TestDefinition test;
    int expected;
};

// The step is looked at first, then the exact name ABS, then the method. Kinetics and fixed time
// add both times, 10 + 10 = 20; end-point takes the delay alone. INT_MAX + 1 must wrap to INT_MIN,
// and negative sums are returned as they are, so callers have to check.
TEST(MeasurementSeconds, FollowsStepNameAndMethod) {
    const SecondsCase cases[] = {
        {"distilled water, any test", DistilledWaterStep, testWith("CHOL", Kinetics, 10, 10, 0), 5},
        {"distilled water, ABS", DistilledWaterStep, testWith("ABS", EndPoint, 0, 10, 10), 5},
        {"CHOL kinetics", SampleStep, testWith("CHOL", Kinetics, 10, 10, 0), 20},
        {"fixed time", ReagentBlankStep, testWith("TG", FixedTime, 10, 10, 0), 20},
        {"GLU end-point", SampleStep, testWith("GLU", EndPoint, 5, 0, 0), 5},
        {"end-point ignores measuring time", QcStep, testWith("X", EndPoint, 7, 30, 0), 7},
        {"ABS uses read points", SampleStep, testWith("ABS", Kinetics, 3, 4, 10), 10},
        {"abs is not ABS", SampleStep, testWith("abs", EndPoint, 3, 4, 10), 3},
        {"unknown method", CalibrationStep, testWith("X", 7, 10, 10, 0), 0},
        {"overflowing times", SampleStep, testWith("X", FixedTime, INT_MAX, 1, 0), INT_MIN},
        {"negative times", SampleStep, testWith("X", Kinetics, -3, 1, 0), -2},
    };
    for (const SecondsCase& c : cases) {
        EXPECT_EQ(measurementSeconds(c.step, c.test), c.expected) << c.label;
    }
}

TEST(TestSession, BeginMeasurementClearsStopRequestAndSupersedesEarlierOnes) {
    TestSession session;
    session.abortRequested = 1;
    const std::uint32_t first = beginMeasurement(session);
    EXPECT_EQ(session.abortRequested.load(), 0);
    EXPECT_EQ(session.generation.load(), first);

    const std::uint32_t second = beginMeasurement(session);
    EXPECT_NE(second, first);
    EXPECT_EQ(session.generation.load(), second);

    // Ending also changes the generation, which outdates the last measurement without starting
    // another.
    endMeasurements(session);
    EXPECT_NE(session.generation.load(), second);
}

} // namespace

/*
 * Works out how long a measurement lasts and keeps the counter in TestSession that tells the
 * current measurement from earlier ones. Both beginning and ending move the counter on, so a
 * generation handed out before then no longer matches.
 */
#include "domain/measure/testsession.h"

int measurementSeconds(int step, const TestDefinition& test) {
    if (step == DistilledWaterStep) {
        return 5;
    }
    // The name is tested before the method, so "ABS" takes readPoints whatever its testMethod
    // says.
    if (test.name == "ABS") {
        return test.readPoints;
    }
    switch (test.testMethod) {
    case EndPoint:
        return test.delayTime;
    case FixedTime:
    case Kinetics:
        // Unsigned arithmetic wraps where the signed sum would overflow; the narrowing back
        // to int is modular.
        return static_cast<int>(static_cast<unsigned>(test.delayTime) +
                                static_cast<unsigned>(test.measuringTime));
    default:
        return 0;
    }
}

std::uint32_t beginMeasurement(TestSession& session) {
    session.abortRequested.store(0);
    // fetch_add returns the value before the addition; adding 1 gives the generation now stored.
    return session.generation.fetch_add(1) + 1;
}

bool isCurrentMeasurement(const TestSession& session, std::uint32_t generation) {
    return session.generation.load() == generation;
}

void endMeasurements(TestSession& session) {
    session.generation.fetch_add(1);
}

/*
 * Decides whether a test uses a second wavelength and collects the readings of a whole measurement
 * from a photometer, second by second.
 */
#include "domain/measure/photometer.h"

Photometer::~Photometer() = default;

bool hasSecondaryWavelength(const TestDefinition& test) {
    return test.secondaryWavelength != "None";
}

std::vector<PhotometerReading> readMeasurement(Photometer& photometer, const TestDefinition& test,
                                               const Aspiration& aspiration, int seconds) {
    std::vector<PhotometerReading> readings;
    if (seconds < 0) {
        return readings;
    }
    // Both ends count, so 10 seconds give 11 readings.
    readings.reserve(static_cast<std::size_t>(seconds) + 1);
    for (int second = 0; second <= seconds; ++second) {
        readings.push_back(photometer.read(test, aspiration, second));
    }
    return readings;
}

PhotometerReading DemonstrationPhotometer::read(const TestDefinition& test, const Aspiration&, int) {
    PhotometerReading reading;
    if (hasSecondaryWavelength(test)) {
        // Setting the optional marks the second wavelength as read, even though its value is 0.
        reading.secondary = 0.0f;
    }
    return reading;
}

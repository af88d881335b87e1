#pragma once
#include "domain/core/testdefinition.h"

#include <cstdint>
#include <optional>
#include <vector>

// What the operator aspirated for a measurement.
enum class AspiratedKind : int { DistilledWater, ReagentBlank, SampleBlank, Sample, Standard, QcMaterial };

// One aspiration: what it is, its number (the Sample SN for a sample, k from 1 for standard k,
// m from 1 for QC material m, 0 otherwise) and the program time at which its measurement
// started, in seconds since 1 January 1970.
struct Aspiration {
    AspiratedKind kind = AspiratedKind::DistilledWater;
    int number = 0;
    std::int64_t startTime = 0;
};

// One reading: the absorbance at the test's primary wavelength and, when the test has a
// secondary wavelength, at that one.
struct PhotometerReading {
    float primary = 0;
    std::optional<float> secondary;

    bool operator==(const PhotometerReading&) const = default;
};

// The photometer seen from the run: it answers every reading of a measurement.
class Photometer {
public:
    virtual ~Photometer();
    // The reading of the given aspiration of the test at second `second` (0 ... N) of its
    // measurement. The secondary absorbance is set exactly when the test's
    // secondaryWavelength is not "None".
    virtual PhotometerReading read(const TestDefinition& test, const Aspiration& aspiration, int second) = 0;
};

// Whether the test reads a secondary wavelength (its secondaryWavelength is not "None").
bool hasSecondaryWavelength(const TestDefinition& test);

// The readings of a whole measurement of `seconds` seconds: one per second 0 ... seconds, in
// order (none for a negative length).
std::vector<PhotometerReading> readMeasurement(Photometer& photometer, const TestDefinition& test,
                                               const Aspiration& aspiration, int seconds);

// The photometer of the demonstration edition: every absorbance it reports is 0.
class DemonstrationPhotometer final : public Photometer {
public:
    PhotometerReading read(const TestDefinition& test, const Aspiration& aspiration, int second) override;
};

#pragma once
#include "domain/core/testdefinition.h"
#include "domain/measure/photometer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The settings of the training instrument's photometer model.
struct TrainingModelConfig {
    std::uint64_t seed = 1;
    // How the response drifts after a test's calibration, in percent per day (0: no drift).
    double driftPercentPerDay = -1.0;
};

// When a test was last calibrated, in program time (seconds since 1 January 1970).
struct CalibrationReference {
    std::string testName;
    std::int64_t calibratedAt = 0;

    bool operator==(const CalibrationReference&) const = default;
};

// What the model remembers between measurements: the calibration reference of every test that
// has been calibrated. A plain value, to be kept with the instrument's data.
struct TrainingModelState {
    std::vector<CalibrationReference> calibrations;

    bool operator==(const TrainingModelState&) const = default;
};

// The reference time of the named test's last calibration; none when it was never calibrated.
std::optional<std::int64_t> calibrationReference(const TrainingModelState& state,
                                                 const std::string& testName);

// A calibration of the named test was saved at that time: its drift starts again from there.
void recordCalibration(TrainingModelState& state, const std::string& testName, std::int64_t time);

// The simulated photometer of the training instrument. Its readings follow from what is
// aspirated by the test's chemistry, with seeded noise, drift and turbidity; the same seed,
// state and questions give the same readings. It reads `state` at every reading and never
// changes it. docs/training.md gives its formulas and constants.
class TrainingPhotometer final : public Photometer {
public:
    TrainingPhotometer(const TrainingModelConfig& config, const TrainingModelState& state);

    PhotometerReading read(const TestDefinition& test, const Aspiration& aspiration, int second) override;

    // Absorbance per unit of concentration right after a calibration (A/min per unit for
    // Kinetics, ΔA over the measuring time for Fixed-time): 1 / factor when the factor is
    // above 0, otherwise 1 / the highest standard, 1.5 / linearUpper, 0.5 / refUpper or
    // 0.01, the first of these that applies. For a test with a standard above 0, 1 / factor
    // is raised by whole decades (at most four) until the usual concentration (the middle of
    // the reference range, else of the linear range, else the mean standard) reads 0.05.
    static float baseResponse(const TestDefinition& test);
    // The response the instrument has for the test before drift: 1 / factor once a Linear
    // calibration has measured the factor (it then is the instrument's own), otherwise the
    // base response. So a calibration never moves the response it measured.
    float calibratedResponse(const TestDefinition& test) const;

    // The response at program time `time`: the base response times 1 + drift × days since
    // the test's last calibration (no drift before it or without one, never below 0).
    float response(const TestDefinition& test, std::int64_t time) const;

    // The true concentration of what is aspirated: a sample's from its SN, the test and the
    // seed; standard k's stated concentration; a QC material's mean plus its scatter for
    // this measurement; 0 for water and blanks.
    float trueConcentration(const TestDefinition& test, const Aspiration& aspiration) const;

    // The reagent's own absorbance, 0.03 ... 0.10, constant for the test.
    float reagentAbsorbance(const TestDefinition& test) const;

    // A sample's own colour (0.005 ... 0.03) and turbidity (0 for most samples), constant for
    // the sample.
    float sampleColour(int sampleSn) const;
    float sampleTurbidity(int sampleSn) const;

private:
    TrainingModelConfig m_config;
    const TrainingModelState& m_state;
};

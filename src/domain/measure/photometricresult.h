#pragma once
#include "domain/core/samplerecord.h"
#include "domain/core/testdefinition.h"
#include "domain/measure/photometer.h"
#include "domain/records/calibrationrecord.h"

#include <optional>
#include <span>
#include <string>

// The absorbance one reading shows for the test: primary − secondary when the test has a
// secondary wavelength and the reading carries one, otherwise the primary absorbance.
float readingAbsorbance(const TestDefinition& test, const PhotometerReading& reading);

// What one measurement gives by its test's method, from the readings the screen shows (one per
// second from 0). Every reading counts as primary − secondary when the test has a secondary
// wavelength and the reading carries one, otherwise as its primary absorbance.
//   absorbance: the last reading;
//   rate:       A/min. Kinetics: the least-squares slope of the readings from second delayTime
//               to delayTime + measuringTime, times 60. Fixed-time: (A_end − A_start) per
//               minute of measuring time (A_end − A_start itself when measuringTime is 0).
//               End-point: 0;
//   signal:     what the factor multiplies. End-point: the absorbance; Kinetics: the rate;
//               Fixed-time: A_end − A_start, the readings at delayTime and delayTime +
//               measuringTime.
// The test named "ABS" is read as End-point. Seconds beyond the last reading are taken as the
// last reading; without readings all three are 0.
struct MeasuredValues {
    float absorbance = 0;
    float rate = 0;
    float signal = 0;

    bool operator==(const MeasuredValues&) const = default;
};
MeasuredValues measuredValues(const TestDefinition& test, std::span<const PhotometerReading> readings);

// The blanks the run has measured for the test, each as measuredValues gives it.
struct MeasuredBlanks {
    std::optional<MeasuredValues> reagentBlank;
    std::optional<MeasuredValues> sampleBlank;
};

// The measured values with the blanks the test asks for subtracted, value by value: the
// reagent blank when blankMethod is ReagentBlank or SampleBlank, the sample blank as well
// when it is SampleBlank. A blank that was not measured subtracts nothing.
MeasuredValues blankCorrected(const TestDefinition& test, const MeasuredValues& measured,
                              const MeasuredBlanks& blanks);

// Which rules turn the readings into a result.
enum class ResultRules {
    // As the demonstration edition stores a result: the signal times the test's factor, and
    // every result flagged low. With the demonstration photometer this gives absorbance 0,
    // rate 0, concentration 0 and "L" for every test.
    Demonstration,
    // The photometric rules: the factor of the test or of its last calibration, and the
    // flag of the sample records (flagFor).
    Photometric,
};

// Where a result's factor came from.
enum class FactorOrigin { TestFactor, LinearCalibration, NonLinearCalibration };

// One result as the run shows and stores it.
struct PhotometricResult {
    float absorbance = 0;    // blank-corrected last reading ("Abs: %.3f")
    float rate = 0;          // blank-corrected A/min ("A/min: %.3f"; Kinetics and Fixed-time)
    float concentration = 0; // never -0
    int flag = FlagNone;     // ResultFlag
    FactorOrigin factorOrigin = FactorOrigin::TestFactor;

    bool operator==(const PhotometricResult&) const = default;
};

// The Linear calibration factor C_std / A_std of a blank-corrected standard absorbance; none
// when that is not a finite number (an absorbance of 0 included).
std::optional<float> linearCalibrationFactor(float concentration, float correctedAbsorbance);

// The concentration of a blank-corrected signal read off a Non-linear calibration: the curve
// through the origin and the standards (concentration, mean absorbance) ordered by
// absorbance, joined point to point; below the first standard the segment from the origin is
// extended, beyond the highest the last segment is. Standards whose absorbance equals an
// earlier one's are passed over. None without a standard whose absorbance differs from 0.
std::optional<float> nonLinearConcentration(const CalibrationRecord& calibration, float signal);

// The result of a measured sample (or QC material). `calibration` is the test's last saved
// calibration or null. Photometric rules: a Non-linear calibration gives the concentration
// off its curve; a Linear one F = first standard's concentration / its absorbance (the
// stored absorbances are blank-corrected); otherwise, or when the calibration gives no
// number, F is the test's factor and C = signal × F. Demonstration rules take the test's
// factor whatever the calibration and flag every result low.
PhotometricResult photometricResult(const TestDefinition& test, const MeasuredValues& corrected,
                                    const CalibrationRecord* calibration, ResultRules rules);

// The texts the test screen shows: "Abs: 0.734", "      A/min: 0.052", "Conc: 5.212".
std::string absorbanceText(float absorbance);
std::string rateText(float rate);
std::string concentrationText(float concentration);

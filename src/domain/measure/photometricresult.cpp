/*
 * Turns the readings of one measurement into a concentration, a flag and the texts for the screen.
 * The values pass through three stages: measuredValues reduces the readings by the test's method,
 * blankCorrected subtracts the blanks, and photometricResult applies a factor or a calibration
 * curve to the corrected signal. Nothing is kept between calls, so the caller holds the blanks and
 * the calibration.
 */
#include "domain/measure/photometricresult.h"

#include "domain/core/samplerecord.h"
#include "domain/core/valuehelpers.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

float readingValue(const PhotometerReading& reading, bool bichromatic) {
    if (bichromatic && reading.secondary) {
        return reading.primary - *reading.secondary;
    }
    return reading.primary;
}

// The reading at that second; seconds beyond the last reading take the last one.
float valueAt(std::span<const PhotometerReading> readings, long long second, bool bichromatic) {
    // The readings must not be empty, or last would be -1 and the clamp would have crossed bounds.
    // measuredValues returns early in that case.
    const long long last = static_cast<long long>(readings.size()) - 1;
    const long long index = std::clamp(second, 0LL, last);
    return readingValue(readings[static_cast<std::size_t>(index)], bichromatic);
}

// Least-squares slope, per second, of the readings at seconds from ... to (inclusive, within
// the readings); 0 with fewer than two points.
double leastSquaresSlope(std::span<const PhotometerReading> readings, long long from, long long to,
                         bool bichromatic) {
    // As in valueAt, the readings must not be empty. A window that lies wholly beyond the last
    // reading shrinks to one point and gives slope 0.
    const long long last = static_cast<long long>(readings.size()) - 1;
    from = std::clamp(from, 0LL, last);
    to = std::clamp(to, 0LL, last);
    const long long count = to - from + 1;
    if (count < 2) {
        return 0;
    }
    double sumT = 0;
    double sumA = 0;
    for (long long t = from; t <= to; ++t) {
        sumT += static_cast<double>(t);
        sumA += readingValue(readings[static_cast<std::size_t>(t)], bichromatic);
    }
    // Times are taken relative to their mean. Readings 0.10, 0.12, 0.14 and 0.16 at seconds 2 to 5
    // have meanT 3.5 and meanA 0.13, so sxy is 0.1, sxx is 5 and the slope is 0.02 per second.
    const double meanT = sumT / static_cast<double>(count);
    const double meanA = sumA / static_cast<double>(count);
    double sxy = 0;
    double sxx = 0;
    for (long long t = from; t <= to; ++t) {
        const double dt = static_cast<double>(t) - meanT;
        sxy += dt * (readingValue(readings[static_cast<std::size_t>(t)], bichromatic) - meanA);
        sxx += dt * dt;
    }
    // With at least two different seconds sxx is above 0, so the early return for short windows
    // also guards this division.
    return sxy / sxx;
}

float withoutNegativeZero(float value) {
    // Negative zero compares equal to 0.0f and is replaced by plain zero, which keeps a minus sign
    // out of the texts. Other values pass through unchanged.
    return value == 0.0f ? 0.0f : value;
}

} // namespace

float readingAbsorbance(const TestDefinition& test, const PhotometerReading& reading) {
    return readingValue(reading, hasSecondaryWavelength(test));
}

MeasuredValues measuredValues(const TestDefinition& test, std::span<const PhotometerReading> readings) {
    MeasuredValues values;
    if (readings.empty()) {
        return values;
    }
    const bool bichromatic = hasSecondaryWavelength(test);
    values.absorbance = readingValue(readings.back(), bichromatic);
    const int method = test.name == "ABS" ? EndPoint : test.testMethod;
    const long long start = test.delayTime;
    // The sum is formed in long long, so large delay and measuring times do not overflow an int.
    const long long end = start + test.measuringTime;
    if (method == Kinetics) {
        values.rate = static_cast<float>(leastSquaresSlope(readings, start, end, bichromatic) * 60.0);
        values.signal = values.rate;
    } else if (method == FixedTime) {
        // With a delay of 10 and a measuring time of 30, readings of 0.200 at second 10 and 0.500
        // at second 40 give a signal of 0.300 and a rate of 0.600 per minute.
        const float difference = valueAt(readings, end, bichromatic) - valueAt(readings, start, bichromatic);
        values.signal = difference;
        values.rate = test.measuringTime > 0
                          ? static_cast<float>(difference * 60.0 / static_cast<double>(test.measuringTime))
                          : difference;
    } else {
        values.signal = values.absorbance;
    }
    return values;
}

MeasuredValues blankCorrected(const TestDefinition& test, const MeasuredValues& measured,
                              const MeasuredBlanks& blanks) {
    // The three values are corrected separately. A signal of 0.500 with a reagent blank of 0.050
    // and a sample blank of 0.020 becomes 0.430 when blankMethod is SampleBlank.
    MeasuredValues corrected = measured;
    auto subtract = [&corrected](const MeasuredValues& blank) {
        corrected.absorbance -= blank.absorbance;
        corrected.rate -= blank.rate;
        corrected.signal -= blank.signal;
    };
    const bool reagent = test.blankMethod == ReagentBlank || test.blankMethod == SampleBlank;
    if (reagent && blanks.reagentBlank) {
        subtract(*blanks.reagentBlank);
    }
    if (test.blankMethod == SampleBlank && blanks.sampleBlank) {
        subtract(*blanks.sampleBlank);
    }
    return corrected;
}

std::optional<float> linearCalibrationFactor(float concentration, float correctedAbsorbance) {
    const float factor = concentration / correctedAbsorbance;
    // Dividing by an absorbance of 0 gives infinity, or NaN when the concentration is 0 too; this
    // one check catches both.
    if (!std::isfinite(factor)) {
        return std::nullopt;
    }
    return factor;
}

std::optional<float> nonLinearConcentration(const CalibrationRecord& calibration, float signal) {
    const int count = std::clamp(calibration.standardCount, 0, CalibrationRecord::MaxStandards);
    std::vector<std::pair<double, double>> curve; // (absorbance, concentration), origin first
    curve.emplace_back(0.0, 0.0);
    std::vector<std::pair<double, double>> standards;
    for (int k = 0; k < count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        standards.emplace_back(calibration.standardAbsorbances[i], calibration.standardConcentrations[i]);
    }
    // Sorting puts equal absorbances side by side, so comparing with the last point kept is enough
    // to drop repeats. The sort is stable, so of equal absorbances the standard with the lowest
    // number stays.
    std::stable_sort(standards.begin(), standards.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& point : standards) {
        // Two neighbouring points with the same absorbance would make a1 - a0 zero in the
        // interpolation below. The origin is the first point compared against.
        if (std::isfinite(point.first) && std::isfinite(point.second) && point.first != curve.back().first) {
            curve.push_back(point);
        }
    }
    if (curve.size() < 2) {
        return std::nullopt;
    }
    // The segment that holds the signal: the first one whose upper end reaches it, else the
    // last one.
    std::size_t upper = 1;
    while (upper + 1 < curve.size() && signal > curve[upper].first) {
        ++upper;
    }
    const auto& [a0, c0] = curve[upper - 1];
    const auto& [a1, c1] = curve[upper];
    // With standards (0.2, 10) and (0.5, 40), a signal of 0.35 lies in the second segment and
    // gives 10 + 0.15 * 30 / 0.3 = 25. A signal of 0.8 extends that segment to 70.
    const double concentration = c0 + (signal - a0) * (c1 - c0) / (a1 - a0);
    if (!std::isfinite(concentration)) {
        return std::nullopt;
    }
    return static_cast<float>(concentration);
}

PhotometricResult photometricResult(const TestDefinition& test, const MeasuredValues& corrected,
                                    const CalibrationRecord* calibration, ResultRules rules) {
    PhotometricResult result;
    result.absorbance = withoutNegativeZero(corrected.absorbance);
    result.rate = withoutNegativeZero(corrected.rate);
    // The test's factor is the starting value, and a calibration replaces it only when it yields a
    // number. factorOrigin changes together with it, so the two stay in agreement.
    float concentration = corrected.signal * test.factor;
    if (rules == ResultRules::Photometric && calibration != nullptr && calibration->standardCount > 0) {
        if (calibration->calibrationMethod == NonLinear) {
            if (const auto c = nonLinearConcentration(*calibration, corrected.signal)) {
                concentration = *c;
                result.factorOrigin = FactorOrigin::NonLinearCalibration;
            }
        } else if (const auto factor = linearCalibrationFactor(calibration->standardConcentrations[0],
                                                               calibration->standardAbsorbances[0])) {
            concentration = corrected.signal * *factor;
            result.factorOrigin = FactorOrigin::LinearCalibration;
        }
    }
    result.concentration = withoutNegativeZero(concentration);
    result.flag = rules == ResultRules::Demonstration
                      ? FlagLow
                      : flagFor(result.concentration, test.refLower, test.refUpper);
    return result;
}

std::string absorbanceText(float absorbance) {
    return "Abs: " + formatThreeDecimals(absorbance);
}

std::string rateText(float rate) {
    return "      A/min: " + formatThreeDecimals(rate);
}

std::string concentrationText(float concentration) {
    return "Conc: " + formatThreeDecimals(concentration);
}

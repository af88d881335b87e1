/*
 * Checks the path from photometer readings to a flagged concentration: measuredValues reduces the
 * readings to absorbance, rate and signal, blankCorrected takes the blanks off, and
 * photometricResult turns the signal into a concentration by the test's factor or a calibration.
 * Most tests call one of these steps with small hand-made inputs, so that a wrong figure points to
 * one step. The fixture test instead drives a whole run for each default test and compares what it
 * stores and shows with the same chain called directly. The helpers at the top build the inputs
 * and an independent slope to compare with.
 */
#include "domain/measure/photometricresult.h"

#include "domain/core/samplerecord.h"
#include "domain/core/testtable.h"
#include "runfixture.h"
#include "domain/measure/testsession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A reading's index is its second, so the first value belongs to second 0. The secondary stays
// empty, as for a test with one wavelength.
std::vector<PhotometerReading> primaryOnly(const std::vector<float>& values) {
    std::vector<PhotometerReading> readings;
    for (const float v : values) {
        readings.push_back({v, std::nullopt});
    }
    return readings;
}

TestDefinition testWith(int method, int delay, int measuring) {
    TestDefinition test;
    test.name = "T";
    test.testMethod = method;
    test.delayTime = delay;
    test.measuringTime = measuring;
    test.factor = 10;
    test.refLower = 1;
    test.refUpper = 2;
    return test;
}

// The least-squares slope of the points (t, a), written out from its textbook form.
double textbookSlope(const std::vector<std::pair<double, double>>& points) {
    // Summed in double, so that rounding here stays far below the tolerance of the comparison. At
    // least two different x values are needed, or the divisor is zero; for seconds 2 ... 6 it is 5
    // × 90 − 20 × 20 = 50.
    double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (const auto& [x, y] : points) {
        n += 1;
        sx += x;
        sy += y;
        sxy += x * y;
        sxx += x * x;
    }
    return (n * sxy - sx * sy) / (n * sxx - sx * sx);
}

// Concentration and absorbance belong together by index, so ordering must move them as pairs: 4
// goes with 0.5, 2 with 0.2 and 8 with 0.7.
CalibrationRecord nonLinearCalibration() {
    CalibrationRecord record;
    record.testName = "T";
    record.calibrationMethod = NonLinear;
    record.standardCount = 3;
    // Given out of order: the curve orders the standards by absorbance.
    record.standardConcentrations = {4.0f, 2.0f, 8.0f};
    record.standardAbsorbances = {0.5f, 0.2f, 0.7f};
    return record;
}

// The expected side of the comparison with the run: it reads one sample and applies the same three
// steps without any run state. Second 0 is read too, hence one reading more than there are
// seconds. The size check is an EXPECT because ASSERT macros cannot be used in a function that
// returns a value.
PhotometricResult demonstrationResult(const TestDefinition& test, const MeasuredBlanks& blanks = {},
                                      const CalibrationRecord* calibration = nullptr) {
    DemonstrationPhotometer photometer;
    const int seconds = measurementSeconds(SampleStep, test);
    const auto sample = readMeasurement(photometer, test, {AspiratedKind::Sample, 1, 0}, seconds);
    EXPECT_EQ(sample.size(), static_cast<std::size_t>(seconds) + 1);
    const MeasuredValues corrected = blankCorrected(test, measuredValues(test, sample), blanks);
    return photometricResult(test, corrected, calibration, ResultRules::Demonstration);
}

using DemonstrationRun = RunFixture;

// Today's run of every default test, distilled water and one sample, stores and shows what the
// demonstration photometer and rules give.
TEST_F(DemonstrationRun, PhotometerAndRulesGiveTheFiguresTheRunStoresAndShows) {
    TestTable defaults;
    defaults.fillDefaults();
    for (int i = 0; i < TestTable::kSlotCount; ++i) {
        const TestDefinition& test = defaults.slot(i);
        if (test.name.empty()) {
            continue;
        }
        SCOPED_TRACE(test.name);
        // Emptied for each test, so that sample 1 and its first result can only come from the run
        // just made.
        state.samples = SampleTable{};
        openWith(test.name);
        // The second measurement is the sample only because no blank is asked for; with a blank
        // method set it would be the blank, and sample 1 would not be found below.
        measure(); // distilled water
        measure(); // sample 1
        const int slot = state.samples.find("1");
        ASSERT_GE(slot, 0);
        const TestResult& stored = state.samples.slot(slot).results[0];

        const PhotometricResult result = demonstrationResult(test);
        // Compared exactly, not within a tolerance: the run has to arrive at the very same floats
        // as the direct calls.
        EXPECT_EQ(result.concentration, stored.concentration);
        // Negative zero equals zero in the comparison above but would be printed with a minus
        // sign, so the sign is checked separately.
        EXPECT_FALSE(std::signbit(result.concentration));
        EXPECT_EQ(result.absorbance, stored.absorbance);
        EXPECT_EQ(result.flag, stored.flag);
        EXPECT_EQ(result.flag, FlagLow);
        EXPECT_EQ(concentrationText(result.concentration), run.concText);
        // The run has one label for both figures: end-point tests and ABS show the absorbance, the
        // other methods the rate.
        EXPECT_EQ(test.testMethod == EndPoint || test.name == "ABS" ? absorbanceText(result.absorbance)
                                                                    : rateText(result.rate),
                  run.absText);
    }
}

TEST(PhotometricResult, DemonstrationFiguresWhateverTheTestAndCalibration) {
    TestTable table;
    table.fillDefaults();
    // A negative factor, a secondary wavelength, a blank and a calibration change nothing.
    TestDefinition odd = table.slot(table.find("GLU"));
    // Zero times a negative factor is negative zero in floating point, which is what the signbit
    // check below guards against.
    odd.factor = -219.5f;
    odd.secondaryWavelength = "405";
    odd.blankMethod = ReagentBlank;
    CalibrationRecord calibration;
    calibration.standardCount = 1;
    calibration.standardConcentrations[0] = 2;
    const PhotometricResult result = demonstrationResult(odd, {MeasuredValues{}, std::nullopt}, &calibration);
    EXPECT_EQ(result, (PhotometricResult{0, 0, 0, FlagLow, FactorOrigin::TestFactor}));
    EXPECT_FALSE(std::signbit(result.concentration));
    EXPECT_EQ(absorbanceText(result.absorbance), "Abs: 0.000");
    EXPECT_EQ(rateText(result.rate), "      A/min: 0.000");
    EXPECT_EQ(concentrationText(result.concentration), "Conc: 0.000");
}

// The limits themselves are among the cases: in float, 0.1 × 10 and 0.2 × 10 round to exactly 1
// and 2, and both must stay unflagged. The flag is compared with flagFor and with the written-out
// value, so a change to the shared rule shows up here as well. A signal of 0 is flagged low like
// any other value under the range.
TEST(PhotometricResult, PhotometricRulesFlagByTheSampleRecordsRule) {
    TestDefinition test = testWith(EndPoint, 0, 0);
    // Factor 10, range 1 ... 2: a value on a limit is normal.
    const std::pair<float, int> cases[] = {{0.05f, FlagLow}, {0.1f, FlagNone},  {0.15f, FlagNone},
                                           {0.2f, FlagNone}, {0.25f, FlagHigh}, {0.0f, FlagLow}};
    for (const auto& [signal, flag] : cases) {
        const PhotometricResult r =
            photometricResult(test, {signal, 0, signal}, nullptr, ResultRules::Photometric);
        EXPECT_FLOAT_EQ(r.concentration, signal * 10) << signal;
        EXPECT_EQ(r.flag, flagFor(r.concentration, 1, 2)) << signal;
        EXPECT_EQ(r.flag, flag) << signal;
    }
}

TEST(MeasuredValues, EachMethodReadsItsOwnSignal) {
    // Seconds 0 ... 6; delay 2, measuring time 4: the window is seconds 2 ... 6. The lag phase
    // before it holds values that would spoil any slope taken over it.
    const std::vector<float> values = {0.9f, -0.4f, 0.100f, 0.113f, 0.119f, 0.131f, 0.142f};
    const auto readings = primaryOnly(values);

    const MeasuredValues endPoint = measuredValues(testWith(EndPoint, 2, 4), readings);
    // An end-point test takes the last reading alone; the window plays no part and the rate stays
    // 0.
    EXPECT_FLOAT_EQ(endPoint.absorbance, 0.142f);
    EXPECT_FLOAT_EQ(endPoint.signal, 0.142f);
    EXPECT_EQ(endPoint.rate, 0.0f);

    std::vector<std::pair<double, double>> window;
    for (int t = 2; t <= 6; ++t) {
        window.emplace_back(t, values[static_cast<std::size_t>(t)]);
    }
    const MeasuredValues kinetics = measuredValues(testWith(Kinetics, 2, 4), readings);
    // The slope is per second and the rate per minute. For this window the slope is (5 × 2.522 −
    // 20 × 0.605) / 50 = 0.0102, so the rate is 0.612.
    EXPECT_NEAR(kinetics.rate, textbookSlope(window) * 60.0, 1e-5);
    EXPECT_FLOAT_EQ(kinetics.signal, kinetics.rate);
    EXPECT_FLOAT_EQ(kinetics.absorbance, 0.142f);

    const MeasuredValues fixedTime = measuredValues(testWith(FixedTime, 2, 4), readings);
    // Only the two ends of the window count: second 6 less second 2 is 0.042. Over 4 s that is
    // 0.63 a minute, which differs from the fitted 0.612, so the two methods cannot be swapped
    // unnoticed.
    EXPECT_FLOAT_EQ(fixedTime.signal, 0.142f - 0.100f);
    EXPECT_FLOAT_EQ(fixedTime.rate, (0.142f - 0.100f) * 60.0f / 4.0f);

    // The pseudo-test ABS is a plain absorbance, whatever its method says.
    TestDefinition abs = testWith(Kinetics, 2, 4);
    abs.name = "ABS";
    EXPECT_FLOAT_EQ(measuredValues(abs, readings).signal, 0.142f);

    // Too few readings for the window: what there is counts, and none gives zeros.
    EXPECT_FLOAT_EQ(measuredValues(testWith(FixedTime, 2, 40), readings).signal, 0.142f - 0.100f);
    EXPECT_EQ(measuredValues(testWith(Kinetics, 2, 4), {}), MeasuredValues{});
}

// The readings carry a secondary value in both halves; the test definition decides whether it is
// used. With it, the last reading gives 0.60 − 0.25 = 0.35.
TEST(MeasuredValues, SecondaryWavelengthIsSubtractedOnlyWhenTheTestHasOne) {
    const std::vector<PhotometerReading> readings = {{0.50f, 0.20f}, {0.60f, 0.25f}};
    TestDefinition test = testWith(EndPoint, 1, 0);
    EXPECT_FLOAT_EQ(measuredValues(test, readings).absorbance, 0.60f);
    test.secondaryWavelength = "670";
    EXPECT_FLOAT_EQ(measuredValues(test, readings).absorbance, 0.35f);
}

TEST(BlankCorrected, SubtractsTheBlanksTheTestAsksFor) {
    // The middle value is the rate; the outer two are absorbance and signal, which are equal for
    // an end-point test. That is why one expected figure serves for both below.
    const MeasuredValues sample{0.50f, 0.10f, 0.50f};
    const MeasuredValues reagent{0.05f, 0.01f, 0.05f};
    const MeasuredValues colour{0.02f, 0.0f, 0.02f};
    struct Case {
        int blankMethod;
        MeasuredBlanks blanks;
        float signal;
        float rate;
    };
    // A sample blank comes on top of the reagent blank: 0.50 − 0.05 − 0.02 = 0.43. A blank that
    // was not measured counts as nothing, giving 0.48 without the reagent blank, and an unknown
    // method such as 7 subtracts nothing even when both blanks are there.
    const Case cases[] = {
        {NoBlank, {reagent, colour}, 0.50f, 0.10f},           {ReagentBlank, {reagent, colour}, 0.45f, 0.09f},
        {ReagentBlank, {std::nullopt, colour}, 0.50f, 0.10f}, {SampleBlank, {reagent, colour}, 0.43f, 0.09f},
        {SampleBlank, {std::nullopt, colour}, 0.48f, 0.10f},  {7, {reagent, colour}, 0.50f, 0.10f},
    };
    for (const Case& c : cases) {
        TestDefinition test = testWith(EndPoint, 0, 0);
        test.blankMethod = c.blankMethod;
        const MeasuredValues corrected = blankCorrected(test, sample, c.blanks);
        EXPECT_FLOAT_EQ(corrected.signal, c.signal) << c.blankMethod;
        EXPECT_FLOAT_EQ(corrected.absorbance, c.signal) << c.blankMethod;
        EXPECT_FLOAT_EQ(corrected.rate, c.rate) << c.blankMethod;
    }
}

TEST(PhotometricResult, FactorComesFromTheTestOrItsLastCalibration) {
    const TestDefinition test = testWith(EndPoint, 0, 0);
    const MeasuredValues signal{0.3f, 0, 0.3f};

    const PhotometricResult plain = photometricResult(test, signal, nullptr, ResultRules::Photometric);
    EXPECT_FLOAT_EQ(plain.concentration, 3.0f);
    EXPECT_EQ(plain.factorOrigin, FactorOrigin::TestFactor);

    CalibrationRecord linear;
    linear.calibrationMethod = Linear;
    linear.standardCount = 1;
    linear.standardConcentrations[0] = 5;
    linear.standardAbsorbances[0] = 0.25f; // F = 20
    const PhotometricResult calibrated = photometricResult(test, signal, &linear, ResultRules::Photometric);
    EXPECT_FLOAT_EQ(calibrated.concentration, 6.0f);
    EXPECT_EQ(calibrated.factorOrigin, FactorOrigin::LinearCalibration);
    EXPECT_EQ(calibrated.flag, FlagHigh);

    // A standard that read 0 gives no factor: the test's own is used.
    linear.standardAbsorbances[0] = 0;
    // The whole result is compared, so the origin must fall back to the test's factor along with
    // the concentration.
    EXPECT_EQ(photometricResult(test, signal, &linear, ResultRules::Photometric), plain);
    EXPECT_EQ(linearCalibrationFactor(5, 0), std::nullopt);
    EXPECT_FLOAT_EQ(*linearCalibrationFactor(5, 0.25f), 20.0f);

    const CalibrationRecord curve = nonLinearCalibration();
    // 0.35 lies halfway between the standards at 0.2 and 0.5, so the result is halfway between 2
    // and 4. The test's own factor would give 3.5, which shows that the curve was used.
    const PhotometricResult fromCurve =
        photometricResult(test, {0.35f, 0, 0.35f}, &curve, ResultRules::Photometric);
    EXPECT_FLOAT_EQ(fromCurve.concentration, 3.0f);
    EXPECT_EQ(fromCurve.factorOrigin, FactorOrigin::NonLinearCalibration);
    // Demonstration rules ignore the calibration.
    EXPECT_FLOAT_EQ(photometricResult(test, signal, &curve, ResultRules::Demonstration).concentration, 3.0f);
}

TEST(NonLinearConcentration, PointToPointThroughTheOriginWithTheLastSegmentExtended) {
    const CalibrationRecord curve = nonLinearCalibration();
    // Curve: (0, 0), (0.2, 2), (0.5, 4), (0.7, 8).
    const std::pair<float, float> cases[] = {
        {0.0f, 0.0f},   {0.1f, 1.0f}, {0.2f, 2.0f},  {0.35f, 3.0f}, {0.5f, 4.0f},
        {0.6f, 6.0f},   {0.7f, 8.0f}, {0.8f, 10.0f}, {1.2f, 18.0f}, // beyond: slope 20 per A
        {-0.1f, -1.0f}, // below the origin: the first segment extended
    };
    // Past the last standard the line goes on: 1.2 is 0.5 beyond 0.7, so 8 + 0.5 × 20 = 18. Below
    // zero the first segment's slope of 10 applies and the result goes negative; it is not cut off
    // at 0.
    for (const auto& [signal, concentration] : cases) {
        ASSERT_TRUE(nonLinearConcentration(curve, signal).has_value()) << signal;
        EXPECT_NEAR(*nonLinearConcentration(curve, signal), concentration, 1e-5) << signal;
    }

    // A repeated absorbance is passed over rather than dividing by zero.
    CalibrationRecord repeated = curve;
    // Adds (0.5, 5) beside the existing (0.5, 4). The earlier pair has to count: from 4 the line
    // reaches 6 at 0.6, while from 5 it would reach 6.5.
    repeated.standardCount = 4;
    repeated.standardConcentrations[3] = 5.0f;
    repeated.standardAbsorbances[3] = 0.5f;
    EXPECT_NEAR(*nonLinearConcentration(repeated, 0.6f), 6.0f, 1e-5);

    // The demonstration calibration (every standard read 0) has no curve.
    CalibrationRecord flat = curve;
    flat.standardAbsorbances = {};
    EXPECT_EQ(nonLinearConcentration(flat, 0.3f), std::nullopt);
    // Having no curve is no error for the caller: the result falls back to the test's factor.
    const TestDefinition test = testWith(EndPoint, 0, 0);
    EXPECT_EQ(photometricResult(test, {0.3f, 0, 0.3f}, &flat, ResultRules::Photometric).factorOrigin,
              FactorOrigin::TestFactor);
}

} // namespace

/*
 * Checks the simulated photometer: the true concentrations it gives to samples, standards and QC
 * materials, the readings it makes of them second by second, and the response that links the two.
 * Model pairs a photometer with the calibration state it reads. Typically a test asks for the true
 * concentration, measures the same aspiration, reduces the readings with measuredValues and
 * photometricResult, and expects the truth back within the noise. The seed fixes the values, so
 * they repeat from run to run.
 */
#include "domain/training/trainingphotometer.h"

#include "domain/core/testtable.h"
#include "domain/measure/photometricresult.h"
#include "domain/measure/testsession.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr std::int64_t kStart = 1'700'000'000; // program time of the first measurement
constexpr std::int64_t kDay = 86400;

const TestDefinition& defaultTest(const std::string& name) {
    // Built once on first use and kept until the program ends, so the returned reference stays
    // valid. The table is shared: a caller that wants to change a test takes a copy.
    static TestTable table = [] {
        TestTable t;
        t.fillDefaults();
        return t;
    }();
    return table.slot(table.find(name));
}

// An End-point test whose absorbances are large enough to check results closely: factor 20,
// so a concentration of 5 reads 0.25 A.
TestDefinition bigSignalTest(int method = EndPoint) {
    TestDefinition test = defaultTest("GLU");
    test.name = "BIG";
    test.factor = 20;
    test.testMethod = method;
    // With a delay of 10 s and a measuring time of 20 s, an End-point measurement has 11 readings
    // (seconds 0 to 10) and the rate methods have 31 (seconds 0 to 30).
    test.delayTime = 10;
    test.measuringTime = 20;
    test.refLower = 3;
    test.refUpper = 6;
    return test;
}

struct Model {
    explicit Model(std::uint64_t seed = 1, double drift = -1.0) : photometer({seed, drift}, state) {}

    std::vector<PhotometerReading> measure(const TestDefinition& test, AspiratedKind kind, int number,
                                           std::int64_t start) {
        const int seconds = measurementSeconds(SampleStep, test);
        return readMeasurement(photometer, test, {kind, number, start}, seconds);
    }
    MeasuredValues values(const TestDefinition& test, AspiratedKind kind, int number, std::int64_t start) {
        return measuredValues(test, measure(test, kind, number, start));
    }

    // Must stay declared before the photometer, since members are initialised in this order and
    // the photometer is built on the state. It goes on reading it: a calibration recorded here
    // later changes its response.
    TrainingModelState state;
    TrainingPhotometer photometer;
};

// The first Sample SN from 1 on for which the predicate holds.
template <typename Predicate> int firstSample(Predicate predicate) {
    // A sample's properties come from the seed, so tests search for a fitting number instead of
    // naming one. The search is bounded; ADD_FAILURE marks the test failed without ending it, so a
    // number still has to be returned.
    for (int sn = 1; sn < 100000; ++sn) {
        if (predicate(sn)) {
            return sn;
        }
    }
    ADD_FAILURE() << "no such sample";
    return 1;
}

TEST(TrainingPhotometer, ReadingsFollowTheSeed) {
    const std::vector<std::pair<AspiratedKind, int>> aspirations = {{AspiratedKind::ReagentBlank, 0},
                                                                    {AspiratedKind::SampleBlank, 3},
                                                                    {AspiratedKind::Sample, 3},
                                                                    {AspiratedKind::Standard, 1},
                                                                    {AspiratedKind::QcMaterial, 1}};
    TestDefinition withSecondary = defaultTest("TG");
    withSecondary.secondaryWavelength = "670";
    const TestDefinition tests[] = {defaultTest("GLU"), defaultTest("CHOL"), withSecondary};
    Model first(7);
    Model again(7);
    Model other(8);
    // Counts the measurements that seed 8 reads differently from seed 7. Three tests times five
    // aspirations make 15, so not one may coincide.
    int differing = 0;
    for (const TestDefinition& test : tests) {
        for (const auto& [kind, number] : aspirations) {
            const auto readings = first.measure(test, kind, number, kStart);
            EXPECT_EQ(readings, again.measure(test, kind, number, kStart)) << test.name;
            differing += readings != other.measure(test, kind, number, kStart) ? 1 : 0;
            EXPECT_EQ(readings.front().secondary.has_value(), test.secondaryWavelength != "None");
        }
    }
    EXPECT_EQ(differing, 15);
    // A sample's concentration does not depend on when it is measured.
    const Aspiration early{AspiratedKind::Sample, 42, kStart};
    const Aspiration late{AspiratedKind::Sample, 42, kStart + 5 * kDay};
    EXPECT_EQ(first.photometer.trueConcentration(defaultTest("GLU"), early),
              first.photometer.trueConcentration(defaultTest("GLU"), late));
    EXPECT_NE(first.photometer.trueConcentration(defaultTest("GLU"), early),
              other.photometer.trueConcentration(defaultTest("GLU"), early));
}

TEST(TrainingPhotometer, DistilledWaterReadsZero) {
    Model model;
    TestDefinition test = bigSignalTest();
    // With a secondary wavelength set, both values of a reading are compared, and exactly: water
    // gets neither noise nor a reagent's absorbance.
    test.secondaryWavelength = "505";
    for (const PhotometerReading& reading : model.measure(test, AspiratedKind::DistilledWater, 0, kStart)) {
        EXPECT_EQ(reading, (PhotometerReading{0.0f, 0.0f}));
    }
}

TEST(TrainingPhotometer, AboutOneSampleInSixFallsOutsideTheRange) {
    Model model;
    struct Count {
        int low = 0;
        int high = 0;
        int negative = 0;
    };
    auto count = [&model](const TestDefinition& test, int samples) {
        Count c;
        for (int sn = 1; sn <= samples; ++sn) {
            const float value = model.photometer.trueConcentration(test, {AspiratedKind::Sample, sn, kStart});
            c.low += value < test.refLower ? 1 : 0;
            c.high += value > test.refUpper ? 1 : 0;
            c.negative += value < 0 ? 1 : 0;
        }
        return c;
    };
    const int samples = 6000;
    const Count glu = count(defaultTest("GLU"), samples);
    // About 1000 of the 6000 samples should fall outside. The tolerance of 0.02 is 120 samples,
    // some four standard deviations of such a count (sqrt(6000 * 1/6 * 5/6) is about 29), and the
    // two checks below want more than 200 on either side.
    EXPECT_NEAR(static_cast<double>(glu.low + glu.high) / samples, 1.0 / 6.0, 0.02);
    EXPECT_GT(glu.low, samples / 30);
    EXPECT_GT(glu.high, samples / 30);
    // A range that starts at 0 has no low results, and no result is negative.
    const Count alt = count(defaultTest("ALT"), samples);
    EXPECT_EQ(alt.low, 0);
    EXPECT_EQ(alt.negative, 0);
    // The share stays one in six although nothing can be low here, so the high side takes all of
    // it.
    EXPECT_NEAR(static_cast<double>(alt.high) / samples, 1.0 / 6.0, 0.02);
    EXPECT_EQ(count(defaultTest("AST"), samples).negative, 0);

    // Without a range: around the middle of the linear range.
    TestDefinition noRange = defaultTest("ALT");
    noRange.refLower = noRange.refUpper = 0;
    for (int sn = 1; sn <= 200; ++sn) {
        const float value = model.photometer.trueConcentration(noRange, {AspiratedKind::Sample, sn, kStart});
        EXPECT_GE(value, 0.75f * 120);
        EXPECT_LE(value, 1.25f * 120);
    }
}

TEST(TrainingPhotometer, StandardsReadTheirConcentrationAndQcScattersWithItsSd) {
    Model model;
    const TestDefinition& fe = defaultTest("FE");
    EXPECT_EQ(model.photometer.trueConcentration(fe, {AspiratedKind::Standard, 3, kStart}), 5.0f);
    EXPECT_EQ(model.photometer.trueConcentration(fe, {AspiratedKind::Standard, 4, kStart}), 0.0f);

    // Gives the mean and SD over 4000 days. The time must change because the same aspiration
    // repeats its value. The mean's own error is about 7.5 / sqrt(4000) = 0.12, well within the
    // 0.5 allowed.
    auto scatter = [&model](const TestDefinition& test) {
        double sum = 0;
        double squares = 0;
        const int runs = 4000;
        for (int i = 0; i < runs; ++i) {
            const double v =
                model.photometer.trueConcentration(test, {AspiratedKind::QcMaterial, 1, kStart + i * kDay});
            sum += v;
            squares += v * v;
        }
        const double mean = sum / runs;
        return std::pair{mean, std::sqrt(squares / runs - mean * mean)};
    };
    const auto [mean, sd] = scatter(defaultTest("GLU")); // mean 75, min 60
    EXPECT_NEAR(mean, 75.0, 0.5);
    // The SD is half the distance from mean to minimum: (75 - 60) / 2 = 7.5.
    EXPECT_NEAR(sd, 7.5, 0.4);
    TestDefinition noMin = defaultTest("GLU");
    noMin.qcMaterials[0].minValue = 80; // not below the mean: 5 % of it
    // By the usual rule a minimum of 80 would make the SD negative, (75 - 80) / 2, so 5 % of 75 =
    // 3.75 takes its place.
    EXPECT_NEAR(scatter(noMin).second, 3.75, 0.2);
}

TEST(TrainingPhotometer, BlanksAreTakenOffAndReadHighWhenLeftOn) {
    Model model;
    // A sample without turbidity, because no secondary wavelength is set here to cancel it and it
    // would add to the excess checked below.
    const int sn = firstSample([&](int s) { return model.photometer.sampleTurbidity(s) == 0; });
    for (const int blankMethod : {ReagentBlank, SampleBlank}) {
        TestDefinition test = bigSignalTest();
        test.blankMethod = blankMethod;
        const float truth = model.photometer.trueConcentration(test, {AspiratedKind::Sample, sn, kStart});
        const MeasuredValues sample = model.values(test, AspiratedKind::Sample, sn, kStart + 100);
        // Both blanks are passed in either case and blankCorrected goes by the test's blank
        // method. The sample blank needs the sample's own number, as the colour differs from
        // sample to sample.
        const MeasuredBlanks blanks{model.values(test, AspiratedKind::ReagentBlank, 0, kStart),
                                    model.values(test, AspiratedKind::SampleBlank, sn, kStart + 50)};
        const auto result = [&](const MeasuredBlanks& b) {
            return photometricResult(test, blankCorrected(test, sample, b), nullptr, ResultRules::Photometric)
                .concentration;
        };
        EXPECT_NEAR(result(blanks), truth, 0.02 * truth + 0.05) << blankMethod;
        const float reagent = model.photometer.reagentAbsorbance(test);
        EXPECT_GE(reagent, 0.03f);
        EXPECT_LE(reagent, 0.10f);
        // The reagent is left on under both methods, the sample's colour just under SampleBlank.
        // At factor 20 a reagent of 0.05 A raises the result by 1.0, far above the tolerance of
        // 0.14 at a truth of 4.5.
        float leftOn = reagent * test.factor;
        if (blankMethod == SampleBlank) {
            leftOn += model.photometer.sampleColour(sn) * test.factor;
        }
        EXPECT_NEAR(result({}) - truth, leftOn, 0.02 * truth + 0.05) << blankMethod;
    }
    // A test without a blank has none to take off: its reagent reads as water.
    const TestDefinition plain = bigSignalTest();
    const float truth = model.photometer.trueConcentration(plain, {AspiratedKind::Sample, sn, kStart});
    const MeasuredValues sample = model.values(plain, AspiratedKind::Sample, sn, kStart);
    EXPECT_NEAR(photometricResult(plain, sample, nullptr, ResultRules::Photometric).concentration, truth,
                0.02 * truth + 0.05);
}

TEST(TrainingPhotometer, SecondaryWavelengthCancelsTurbidity) {
    Model model;
    // More than 0.05 A of turbidity shifts an End-point result at factor 20 by more than 1.0,
    // which the tolerance cannot hide.
    const int sn = firstSample([&](int s) { return model.photometer.sampleTurbidity(s) > 0.05f; });
    const float turbidity = model.photometer.sampleTurbidity(sn);
    for (const int method : {EndPoint, Kinetics, FixedTime}) {
        TestDefinition test = bigSignalTest(method);
        const float truth = model.photometer.trueConcentration(test, {AspiratedKind::Sample, sn, kStart});
        // Captures the test by reference, so the call before the secondary wavelength is set
        // measures without it and the call after it measures with it.
        const auto concentration = [&] {
            return photometricResult(test, model.values(test, AspiratedKind::Sample, sn, kStart), nullptr,
                                     ResultRules::Photometric)
                .concentration;
        };
        const float uncorrected = concentration();
        test.secondaryWavelength = "670";
        const float corrected = concentration();
        EXPECT_NEAR(corrected, truth, 0.02 * truth + 0.05) << method;
        // Only an End-point reading carries the turbidity into its result; the rate methods
        // take differences, in which a constant turbidity cancels on its own.
        const float expectedExcess = method == EndPoint ? turbidity * test.factor : 0.0f;
        EXPECT_NEAR(uncorrected - truth, expectedExcess, 0.02 * truth + 0.05) << method;
    }
}

TEST(TrainingPhotometer, ReactionCurvesFollowTheMethod) {
    Model model;
    const int sn = 5;
    // End-point: a rise that reaches its plateau at the delay, then flat.
    const TestDefinition endPoint = bigSignalTest(EndPoint);
    const auto rise = model.measure(endPoint, AspiratedKind::Sample, sn, kStart);
    ASSERT_EQ(rise.size(), 11u);
    const float plateau = rise.back().primary;
    EXPECT_LT(rise[1].primary, 0.5f * plateau);
    // The 0.001 A of slack allows for noise, which can make a reading dip slightly below the one
    // before.
    for (std::size_t t = 1; t < rise.size(); ++t) {
        EXPECT_GT(rise[t].primary, rise[t - 1].primary - 0.001f) << t;
    }

    // Kinetics: flat during the delay, then a straight rise whose least-squares slope is the
    // rate.
    const TestDefinition kinetics = bigSignalTest(Kinetics);
    const auto readings = model.measure(kinetics, AspiratedKind::Sample, sn, kStart);
    ASSERT_EQ(readings.size(), 31u);
    EXPECT_NEAR(readings[0].primary, readings[10].primary, 0.001);
    // Fits a line through the 21 readings of seconds 10 to 30. The flat delay is left out because
    // it would pull the slope down; the factor 60 turns absorbance per second into absorbance per
    // minute.
    double n = 0, sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int t = 10; t <= 30; ++t) {
        const double a = readings[static_cast<std::size_t>(t)].primary;
        n += 1;
        sx += t;
        sy += a;
        sxy += t * a;
        sxx += t * t;
    }
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx) * 60.0;
    const MeasuredValues rate = measuredValues(kinetics, readings);
    EXPECT_NEAR(rate.rate, slope, 1e-5);
    const float truth = model.photometer.trueConcentration(kinetics, {AspiratedKind::Sample, sn, kStart});
    // A truth of 5 at factor 20 means 0.25 A per minute, so about 0.083 A over the 20 s measured.
    EXPECT_NEAR(rate.rate, truth / kinetics.factor, 0.02 * truth / kinetics.factor + 0.001);

    // Fixed-time: the rise over the measuring time, from the readings at its start and end.
    const TestDefinition fixedTime = bigSignalTest(FixedTime);
    const auto fixed = model.measure(fixedTime, AspiratedKind::Sample, sn, kStart);
    const MeasuredValues difference = measuredValues(fixedTime, fixed);
    EXPECT_FLOAT_EQ(difference.signal, fixed[30].primary - fixed[10].primary);
    // Here truth / factor is the whole rise over the measuring time, not a rise per minute. The
    // truth of the Kinetics test serves again, as the two tests differ in their method alone.
    EXPECT_NEAR(difference.signal, truth / fixedTime.factor, 0.02 * truth / fixedTime.factor + 0.001);
}

TEST(TrainingPhotometer, ResponseIsOneOverTheFactorOrDerived) {
    TestDefinition test;
    test.factor = 50;
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 0.02f);
    // Without a usable factor the response comes from the test's other values, and each one set
    // below overrides those before it: 0.01 with none, 0.05 from refUpper, 0.005 from linearUpper,
    // 0.125 from the standards. The order of these assignments therefore matters.
    test.factor = 0;
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 0.01f);
    test.refUpper = 10;
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 0.05f);
    test.linearUpper = 300;
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 0.005f);
    test.standardCount = 2;
    test.standardConcentrations = {4, 8};
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 0.125f);
    // A negative factor counts as none, like 0, so the standards still decide.
    test.factor = -3;
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 0.125f);

    // A test with standards is calibrated, so a factor too large for its usual concentration
    // (the reference range's middle, 5 here) gives a response raised by decades.
    test.refLower = 0;
    test.factor = 219.525f;
    // 5 / 219.525 would read 0.023 A; one decade more makes it 0.23 A.
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 10 / 219.525f);
    test.factor = 50000;
    // 5 / 50000 would read 0.0001 A; three decades bring it to 0.1 A, and 1000 / 50000 = 0.02.
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 0.02f);
    test.factor = 1e7f; // at most four decades
    // 10000 / 1e7 = 1e-3: the cap holds even though a concentration of 5 then reads just 0.005 A.
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 1e-3f);
    test.factor = 20;
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 0.05f);
    test.standardCount = 0; // no standards: only the factor
    test.factor = 219.525f;
    EXPECT_FLOAT_EQ(TrainingPhotometer::baseResponse(test), 1 / 219.525f);
}

TEST(TrainingPhotometer, ResponseDriftsFromTheLastCalibration) {
    const TestDefinition test = bigSignalTest();
    const float base = TrainingPhotometer::baseResponse(test);
    Model model;
    // Never calibrated: no drift.
    EXPECT_FLOAT_EQ(model.photometer.response(test, kStart + 10 * kDay), base);

    recordCalibration(model.state, test.name, kStart);
    // A time before the calibration causes no drift; counted backwards, a day would raise the
    // response to 1.01 times the base.
    EXPECT_FLOAT_EQ(model.photometer.response(test, kStart - kDay), base);
    EXPECT_FLOAT_EQ(model.photometer.response(test, kStart + 10 * kDay), 0.9f * base);
    // 200 days at -1 % would give 1 - 2 = -1 times the base, so the response stops at 0 instead of
    // turning negative.
    EXPECT_FLOAT_EQ(model.photometer.response(test, kStart + 200 * kDay), 0.0f);

    // The QC result drifts low by the same share; a standard reads the calibrated response.
    const auto qcAt = [&](std::int64_t time) {
        // Dividing by the true concentration at the same time takes out the material's scatter,
        // which changes with the time, and leaves the response.
        const MeasuredValues v = model.values(test, AspiratedKind::QcMaterial, 1, time);
        return v.signal / model.photometer.trueConcentration(test, {AspiratedKind::QcMaterial, 1, time});
    };
    EXPECT_NEAR(qcAt(kStart + 10 * kDay) / base, 0.9, 0.02);
    const MeasuredValues standard = model.values(test, AspiratedKind::Standard, 1, kStart + 10 * kDay);
    // If the standard drifted too, this ratio would be 0.9 and miss the tolerance of 0.05.
    EXPECT_NEAR(standard.signal / (base * test.standardConcentrations[0]), 1.0, 0.05);

    // A new calibration starts the drift again.
    recordCalibration(model.state, test.name, kStart + 10 * kDay);
    // Recording again replaces the test's entry instead of adding one, so a single reference time
    // remains.
    EXPECT_EQ(model.state.calibrations.size(), 1u);
    EXPECT_EQ(calibrationReference(model.state, test.name), kStart + 10 * kDay);
    EXPECT_FLOAT_EQ(model.photometer.response(test, kStart + 10 * kDay), base);

    // The drift per day is configurable, and 0 switches it off.
    Model steep(1, 2.5);
    Model none(1, 0);
    recordCalibration(steep.state, test.name, kStart);
    recordCalibration(none.state, test.name, kStart);
    // 4 days at 2.5 % add 10 %: a positive drift raises the response.
    EXPECT_FLOAT_EQ(steep.photometer.response(test, kStart + 4 * kDay), 1.1f * base);
    EXPECT_FLOAT_EQ(none.photometer.response(test, kStart + 40 * kDay), base);
}

} // namespace

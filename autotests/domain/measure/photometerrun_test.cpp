// The run with a photometer that reads fixed values: what it asks the photometer, and how the
// readings reach the labels, the reaction curve and the stored result.
#include "runfixture.h"

#include "domain/measure/qcselection.h"
#include "domain/records/calibrationrecord.h"

#include <gmock/gmock.h>

#include <optional>

namespace {

using ::testing::ElementsAre;
using ::testing::FloatNear;
using ::testing::Pointwise;

// Each kind of aspiration reads base + slope × second at the primary wavelength and
// `secondary` at the secondary one (when the test has one). A standard's slope grows with its
// number k and with the start time's parity, so that repeats differ.
class FixedPhotometer : public Photometer {
public:
    float reagentBlank = 0;
    float sampleBlank = 0;
    float sample = 0;
    float sampleSlope = 0;
    float qc = 0;
    float secondary = 0;

    PhotometerReading read(const TestDefinition& test, const Aspiration& a, int second) override {
        const auto t = static_cast<float>(second);
        float primary = 0;
        switch (a.kind) {
        case AspiratedKind::DistilledWater:
            primary = secondary;
            break;
        case AspiratedKind::ReagentBlank:
            primary = reagentBlank;
            break;
        case AspiratedKind::SampleBlank:
            primary = sampleBlank;
            break;
        case AspiratedKind::Sample:
            primary = sample + sampleSlope * t;
            break;
        case AspiratedKind::Standard:
            primary =
                (0.01f * static_cast<float>(a.number) + 0.001f * static_cast<float>(a.startTime % 2)) * t;
            break;
        case AspiratedKind::QcMaterial:
            primary = qc;
            break;
        }
        PhotometerReading reading{primary, std::nullopt};
        if (hasSecondaryWavelength(test)) {
            reading.secondary = secondary;
        }
        return reading;
    }
};

class PhotometerRun : public RunFixture {
protected:
    PhotometerRun() { photometer.answering = &fixed; }

    // The measurement the next aspirate() makes, with what the curve got during it.
    DeliveringPacer measureFresh() {
        effects.readings.clear();
        effects.absorbances.clear();
        photometer.questions.clear();
        return measure();
    }

    const TestResult& storedResult(const std::string& sn) {
        const int slot = state.samples.find(sn);
        EXPECT_GE(slot, 0) << sn;
        return state.samples.slot(slot).results[0];
    }

    FixedPhotometer fixed;
};

// GLU (End-point, 5 s, factor 219.525, 3.89 ... 6.11): the readings rise 0.01 A a second.
struct RulesCase {
    ResultRules rules;
    int flag;
};
class PhotometerRunRules : public PhotometerRun, public ::testing::WithParamInterface<RulesCase> {};

TEST_P(PhotometerRunRules, FixedReadingsShowInTheLabelsOnTheCurveAndInTheStoredResult) {
    run.setResultRules({GetParam().rules, {}});
    fixed.sampleSlope = 0.01f;
    openWith("GLU");
    measure(); // distilled water
    const DeliveringPacer sample = measureFresh();

    EXPECT_THAT(sample.absAtTicks, ElementsAre("Abs: 0.000", "Abs: 0.010", "Abs: 0.020", "Abs: 0.030",
                                               "Abs: 0.040", "Abs: 0.050"));
    EXPECT_EQ(effects.readings, (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_THAT(effects.absorbances, Pointwise(FloatNear(1e-6f), {0.0f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f}));
    EXPECT_EQ(run.absText, "Abs: 0.050");
    EXPECT_EQ(run.concText, "Conc: 10.976");

    const TestResult& stored = storedResult("1");
    EXPECT_EQ(stored.testName, "GLU");
    EXPECT_FLOAT_EQ(stored.absorbance, 0.05f);
    EXPECT_FLOAT_EQ(stored.concentration, 0.05f * 219.525f);
    EXPECT_EQ(stored.flag, GetParam().flag);
    ASSERT_TRUE(run.lastResult().has_value());
    EXPECT_FLOAT_EQ(run.lastResult()->concentration, stored.concentration);
}

INSTANTIATE_TEST_SUITE_P(Rules, PhotometerRunRules,
                         ::testing::Values(RulesCase{ResultRules::Demonstration, FlagLow},
                                           RulesCase{ResultRules::Photometric, FlagHigh}));

// CHOL (Kinetics, 10 + 10 s, factor 1746) read bichromatically against a reagent blank: the
// labels and curve show primary − secondary, the rate and result are blank-corrected.
TEST_F(PhotometerRun, BichromaticKineticsIsCorrectedByTheMeasuredReagentBlank) {
    TestDefinition& chol = tableTest("CHOL");
    chol.secondaryWavelength = "405";
    chol.blankMethod = ReagentBlank;
    run.setResultRules({ResultRules::Photometric, {}});
    fixed.secondary = 0.1f;
    fixed.reagentBlank = 0.15f;
    fixed.sample = 0.2f;
    fixed.sampleSlope = 0.001f;
    openWith("CHOL");

    measureFresh(); // distilled water: primary equals secondary
    EXPECT_THAT(effects.absorbances, Pointwise(FloatNear(1e-6f), std::vector<float>(6, 0.0f)));
    EXPECT_EQ(run.absText, "Abs: 0.000");

    const DeliveringPacer blank = measureFresh();
    EXPECT_EQ(blank.ticks, 21);
    ASSERT_TRUE(run.blanks().reagentBlank.has_value());
    EXPECT_NEAR(run.blanks().reagentBlank->absorbance, 0.05f, 1e-6f);
    EXPECT_NEAR(run.blanks().reagentBlank->rate, 0.0f, 1e-6f);
    EXPECT_FALSE(run.blanks().sampleBlank.has_value());
    EXPECT_EQ(run.absText, "      A/min: 0.000");

    const DeliveringPacer sample = measureFresh();
    EXPECT_EQ(sample.absAtTicks.front(), "Abs: 0.100");
    EXPECT_EQ(sample.absAtTicks.back(), "Abs: 0.120");
    ASSERT_EQ(effects.absorbances.size(), 21u);
    EXPECT_NEAR(effects.absorbances[10], 0.11f, 1e-6f);
    EXPECT_EQ(run.absText, "      A/min: 0.060");
    EXPECT_TRUE(run.model().rateMarkerVisible);
    EXPECT_EQ(run.concText, "Conc: 104.760");

    const TestResult& stored = storedResult("1");
    EXPECT_NEAR(stored.absorbance, 0.07f, 1e-5f); // 0.12 less the blank's 0.05
    EXPECT_NEAR(stored.concentration, 0.06f * 1746.0f, 0.01f);
    EXPECT_EQ(stored.flag, FlagHigh);
}

// What the photometer is asked, measurement by measurement: what was aspirated, its number,
// the program time it started at, and every second from 0 to the end.
TEST_F(PhotometerRun, AsksForWhatWasAspiratedWhenAndAtEverySecond) {
    tableTest("GLU").blankMethod = SampleBlank;
    openWith("GLU");
    run.sampleNumber = 7;
    struct Expected {
        AspiratedKind kind;
        int number;
        int seconds;
    };
    auto measureAt = [&](std::int64_t clock, const Expected& e) {
        SCOPED_TRACE(static_cast<int>(e.kind));
        effects.clock = clock;
        measureFresh();
        ASSERT_EQ(photometer.questions.size(), static_cast<std::size_t>(e.seconds) + 1);
        for (std::size_t i = 0; i < photometer.questions.size(); ++i) {
            const RecordingPhotometer::Question& q = photometer.questions[i];
            EXPECT_EQ(q.test, "GLU");
            EXPECT_EQ(q.aspiration.kind, e.kind);
            EXPECT_EQ(q.aspiration.number, e.number);
            EXPECT_EQ(q.aspiration.startTime, clock);
            EXPECT_EQ(q.second, static_cast<int>(i));
        }
        EXPECT_EQ(run.aspiration().startTime, clock);
    };
    measureAt(1'700'000'100, {AspiratedKind::DistilledWater, 0, 5});
    measureAt(1'700'000'200, {AspiratedKind::SampleBlank, 7, 5});
    measureAt(1'700'000'300, {AspiratedKind::Sample, 7, 5});
    run.calibrate();
    measureAt(1'700'000'400, {AspiratedKind::Standard, 1, 5});
    ASSERT_TRUE(run.startQcRun()); // GLU's material 1 is selected
    measureAt(1'700'000'500, {AspiratedKind::QcMaterial, 1, 5});
}

// Stop during a sample: the reading after it is the sample the prompt asks for, and it leaves
// the measured blank alone.
TEST_F(PhotometerRun, TheReadingAfterStopIsASampleAndNoBlank) {
    tableTest("GLU").blankMethod = ReagentBlank;
    fixed.reagentBlank = 0.04f;
    fixed.sample = 0.5f;
    openWith("GLU");
    measure(); // distilled water
    measure(); // reagent blank
    run.sampleNumber = 3;
    measure(/*stopAfterTick=*/1);
    EXPECT_EQ(run.promptText, "Please aspirate sample!");
    measureFresh();
    ASSERT_FALSE(photometer.questions.empty());
    EXPECT_EQ(photometer.questions.front().aspiration.kind, AspiratedKind::Sample);
    EXPECT_EQ(photometer.questions.front().aspiration.number, 3);
    ASSERT_TRUE(run.blanks().reagentBlank.has_value());
    EXPECT_NEAR(run.blanks().reagentBlank->absorbance, 0.04f, 1e-6f);
    EXPECT_EQ(state.samples.find("3"), -1);

    // Loading the test again forgets the blank.
    run.afterParametersConfirmed();
    EXPECT_FALSE(run.blanks().reagentBlank.has_value());
    EXPECT_FALSE(run.lastResult().has_value());
}

// TG (Fixed-time, 10 + 10 s, three standards twice each): each standard's signal is the mean
// of its repeats.
TEST_F(PhotometerRun, CalibrationKeepsTheMeanSignalOfEachStandard) {
    openWith("TG");
    measure(); // distilled water
    run.calibrate();
    for (int reading = 0; reading < 6; ++reading) {
        effects.clock = 1'700'000'000 + reading; // repeats start at even, then odd seconds
        measure();
    }
    EXPECT_EQ(effects.calibrationResults, 1);
    // Standard k: (0.01 k + 0.001 × parity) A/s over 10 s, parity 0 then 1.
    EXPECT_THAT(run.standardSignals(), Pointwise(FloatNear(1e-5f), {0.105f, 0.205f, 0.305f}));
}

// A QC material under the photometric rules, with the test's last calibration found through
// the rules' lookup: C = 0.3 A × (2 / 0.5).
TEST_F(PhotometerRun, QcResultUsesTheLastCalibrationTheRulesFind) {
    CalibrationRecord calibration;
    calibration.testName = "GLU";
    calibration.calibrationMethod = Linear;
    calibration.standardCount = 1;
    calibration.standardConcentrations[0] = 2.0f;
    calibration.standardAbsorbances[0] = 0.5f;
    std::vector<std::string> asked;
    run.setResultRules({ResultRules::Photometric, [&](const std::string& name) -> const CalibrationRecord* {
                            asked.push_back(name);
                            return &calibration;
                        }});
    fixed.qc = 0.3f;
    openWith("GLU");
    measure(); // distilled water
    ASSERT_TRUE(run.startQcRun());
    const DeliveringPacer qc = measureFresh();
    EXPECT_EQ(qc.absAtTicks.back(), "Abs: 0.300");
    EXPECT_EQ(asked, (std::vector<std::string>{"GLU"}));
    ASSERT_TRUE(run.lastResult().has_value());
    EXPECT_FLOAT_EQ(run.lastResult()->concentration, 1.2f);
    EXPECT_EQ(run.lastResult()->factorOrigin, FactorOrigin::LinearCalibration);
    EXPECT_EQ(run.concText, "Conc: 1.200");
    EXPECT_EQ(state.samples.find("1"), -1); // a QC run stores no sample result
}

} // namespace

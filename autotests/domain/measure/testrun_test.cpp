/*
 * Drives a TestRun through whole measuring sequences on one thread and checks its steps, prompts,
 * screen model and stored samples. openWith copies a test into the state and opens the screen;
 * measure() then presses aspirate and runs the worker to its end, feeding its ticks and done
 * message into the run. When measure() returns, the run therefore already waits for the next
 * liquid, and the first call after opening is always the distilled water. State, session and
 * recorded effects live as long as one test, so loops over cases see what earlier rounds left
 * unless they clear it.
 */
#include "runfixture.h"

#include "domain/core/valuehelpers.h"

#include <climits>

namespace {

using TestRunTest = RunFixture;

TEST_F(TestRunTest, OpeningShowsTheTestAndAsksForDistilledWater) {
    // A step left from earlier use, so that the check for DistilledWaterStep proves that open()
    // sets the step itself.
    session.step = SampleStep;
    openWith("GLU");
    const RunScreenModel& m = run.model();
    EXPECT_EQ(session.screenWindow.load(), kScreen);
    EXPECT_EQ(run.step(), DistilledWaterStep);
    EXPECT_EQ(m.testNameText, "[GLU]");
    EXPECT_FALSE(m.firstRowVisible);
    EXPECT_EQ(m.firstWavelengthLabel, "");
    EXPECT_EQ(m.firstWavelengthValue, "");
    EXPECT_EQ(m.secondWavelengthLabel, "Wavelength: ");
    EXPECT_EQ(m.secondWavelengthValue, "620");
    EXPECT_EQ(m.temperatureValue, "R.T.");
    EXPECT_EQ(m.blankMethodValue, "No blank");
    // The limits are shown with one decimal while the stored ones stay exact: 6.11 appears as 6.1
    // and 3.89 as 3.9, and a result later carries 6.11 and 3.89.
    EXPECT_TRUE(m.methodAndLimitRowsVisible);
    EXPECT_EQ(m.testMethodValue, "End-point");
    EXPECT_EQ(m.factorValue, "219.5");
    EXPECT_EQ(m.upperLimitValue, "6.1");
    EXPECT_EQ(m.lowerLimitValue, "3.9");
    EXPECT_EQ(m.testButtonText, "Test...");
    EXPECT_TRUE(run.testButtonOpensSelectTest());
    EXPECT_FALSE(m.stopEnabled);
    EXPECT_FALSE(m.calibEnabled);
    EXPECT_FALSE(m.qcEnabled);
    EXPECT_TRUE(m.aspirateVisible);
    EXPECT_EQ(run.promptText, "Please aspirate distilled water!");
    EXPECT_EQ(run.sampleNumber, 1);
}

// With one wavelength the value stands in the second row and the first is hidden. A secondary
// wavelength moves the primary one up to the first row and takes the second row for itself.
TEST_F(TestRunTest, SecondaryWavelengthShowsBothRows) {
    tableTest("GLU").secondaryWavelength = "405";
    openWith("GLU");
    const RunScreenModel& m = run.model();
    EXPECT_TRUE(m.firstRowVisible);
    EXPECT_EQ(m.firstWavelengthLabel, "Wavelength: ");
    EXPECT_EQ(m.firstWavelengthValue, "620");
    EXPECT_EQ(m.secondWavelengthLabel, "Secondary: ");
    EXPECT_EQ(m.secondWavelengthValue, "405");
}

// ABS keeps the single-wavelength layout even though a secondary wavelength is set, so the test's
// name overrides that field here.
TEST_F(TestRunTest, AbsHidesFactorLimitsAndSecondWavelengthRow) {
    tableTest("ABS").secondaryWavelength = "405";
    openWith("ABS");
    const RunScreenModel& m = run.model();
    EXPECT_EQ(m.testNameText, "[ABS]");
    EXPECT_FALSE(m.methodAndLimitRowsVisible);
    EXPECT_FALSE(m.firstRowVisible);
    EXPECT_EQ(m.secondWavelengthLabel, "Wavelength: ");
    EXPECT_EQ(m.secondWavelengthValue, "340");
    EXPECT_EQ(m.blankMethodValue, "No blank");

    // Distilled water comes first and lasts its own 5 seconds; only the second call measures the
    // sample with the read points. Ticks count both ends, 0 to 10, hence 11.
    measure();
    EXPECT_EQ(measure().ticks, 11); // read points 10
}

TEST_F(TestRunTest, GluDistilledWaterThenSampleStoresALowResult) {
    openWith("GLU");
    DeliveringPacer water = measure();
    EXPECT_EQ(effects.started, (std::vector<int>{5}));
    EXPECT_EQ(effects.resets, (std::vector<int>{5}));
    // A measurement of 5 seconds ticks at 0, 1, 2, 3, 4 and 5, so it gives six readings.
    EXPECT_EQ(water.ticks, 6);
    EXPECT_EQ(effects.readings, (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(water.promptsAtTicks.front(), "Distilled water testing...");
    // The models are captured inside the pacer at each tick, because after measure() the buttons
    // have already returned to their waiting state.
    EXPECT_TRUE(water.modelsAtTicks.front().stopEnabled);
    EXPECT_FALSE(water.modelsAtTicks.front().calibEnabled);
    EXPECT_FALSE(water.modelsAtTicks.front().aspirateVisible);
    EXPECT_FALSE(water.modelsAtTicks.front().sampleSnEnabled);
    EXPECT_EQ(run.objectText, "distilled water");
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_EQ(run.promptText, "Please aspirate Sample1");
    EXPECT_EQ(run.absText, "Abs: 0.000");
    EXPECT_EQ(run.concText, "Conc: 0.000");
    EXPECT_TRUE(run.model().calibEnabled);
    EXPECT_TRUE(run.model().qcEnabled);
    EXPECT_FALSE(run.model().stopEnabled);
    EXPECT_TRUE(run.model().aspirateVisible);
    // Distilled water is a reference reading and must not create a sample record.
    EXPECT_EQ(state.samples.find("1"), -1);

    DeliveringPacer sample = measure();
    EXPECT_EQ(sample.ticks, 6);
    EXPECT_EQ(sample.promptsAtTicks.front(), "Sample 1 testing...");
    EXPECT_EQ(run.objectText, "Sample 1");
    // The number moves on as soon as the result is stored, so the record is found under "1" while
    // the prompt already asks for Sample2.
    EXPECT_EQ(run.sampleNumber, 2);
    EXPECT_EQ(run.promptText, "Please aspirate Sample2");
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_FALSE(run.model().rateMarkerVisible);
    EXPECT_TRUE(effects.messages.empty());

    const int slot = state.samples.find("1");
    ASSERT_GE(slot, 0);
    const SampleRecord& record = state.samples.slot(slot);
    EXPECT_EQ(record.sex, 0);
    EXPECT_EQ(record.age, 0);
    // A new record takes both dates from the same clock, which the fake holds still, so they can
    // be compared exactly.
    EXPECT_EQ(record.deliverDate, effects.clock);
    EXPECT_EQ(record.testedDate, effects.clock);
    ASSERT_EQ(record.resultCount, 1);
    const TestResult& result = record.results[0];
    EXPECT_EQ(result.testName, "GLU");
    EXPECT_EQ(result.concentration, 0.0f);
    EXPECT_EQ(result.absorbance, 0.0f);
    EXPECT_EQ(result.refUpper, 6.11f);
    EXPECT_EQ(result.refLower, 3.89f);
    // The concentration 0.0 lies below the lower limit 3.89, which gives flag 2.
    EXPECT_EQ(result.flag, 2);
}

// The distilled water of a rate test still shows a plain absorbance; the rate text and its marker
// appear only once the sample is done. The sample's 10 seconds of delay and 10 of measuring give
// 21 ticks.
TEST_F(TestRunTest, RateIsShownAfterSamplesOfRateTestsOnly) {
    openWith("CHOL");
    EXPECT_EQ(measure().ticks, 6);
    EXPECT_EQ(run.absText, "Abs: 0.000");
    EXPECT_FALSE(run.model().rateMarkerVisible);

    EXPECT_EQ(measure().ticks, 21);
    EXPECT_EQ(run.absText, "      A/min: 0.000");
    EXPECT_TRUE(run.model().rateMarkerVisible);

    DeliveringPacer next = measure();
    // The marker belongs to the finished result, so it has to be gone by the first tick of the
    // next measurement.
    EXPECT_FALSE(next.modelsAtTicks.front().rateMarkerVisible);
    EXPECT_EQ(effects.resets.back(), 20);
}

TEST_F(TestRunTest, SameSampleMeasuredAgainReplacesItsResultAndKeepsPatientData) {
    openWith("GLU");
    measure();
    measure();
    const int slot = state.samples.find("1");
    state.samples.slot(slot).patientName = "Smith";
    // Flag 0 is put in by hand so that the 2 found later proves the result was written again, not
    // merely left in place.
    state.samples.slot(slot).results[0].flag = 0;
    run.sampleNumber = 1; // typed into the Sample SN box
    measure();
    const SampleRecord& record = state.samples.slot(slot);
    EXPECT_EQ(record.patientName, "Smith");
    // The new GLU result takes the place of the old one with the same test name; appending it
    // would make the count 2.
    EXPECT_EQ(record.resultCount, 1);
    EXPECT_EQ(record.results[0].flag, 2);
    EXPECT_EQ(run.promptText, "Please aspirate Sample2");
}

// A blank method with the step and the prompt that must follow the distilled water.
struct BlankCase {
    int blankMethod;
    RunStep step;
    const char* prompt;
};

// With a blank method the order is distilled water, blank, sample. Both kinds run through the same
// sequence and differ only in step and prompt.
TEST_F(TestRunTest, BlankIsMeasuredBeforeTheFirstSample) {
    const BlankCase cases[] = {{ReagentBlank, ReagentBlankStep, "Please aspirate Reagent blank!"},
                               {SampleBlank, SampleBlankStep, "Please aspirate Sample blank!"}};
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.prompt);
        tableTest("CHOL").blankMethod = c.blankMethod;
        openWith("CHOL");
        measure();
        EXPECT_EQ(run.step(), c.step);
        EXPECT_EQ(run.promptText, c.prompt);
        EXPECT_EQ(run.absText, "Abs: 0.000");

        DeliveringPacer blank = measure();
        // A blank is measured as long as a sample of the same test, here 20 seconds, not the 5
        // seconds of distilled water.
        EXPECT_EQ(blank.ticks, 21);
        EXPECT_EQ(blank.promptsAtTicks.front(), c.prompt); // a blank's ticks change no text
        EXPECT_EQ(run.step(), SampleStep);
        EXPECT_EQ(run.promptText, "Please aspirate Sample1");
        // Finishing a blank uses up no sample number and stores no record, yet its reading is
        // shown as a rate like that of a sample.
        EXPECT_EQ(run.sampleNumber, 1);
        EXPECT_EQ(run.absText, "      A/min: 0.000");
        EXPECT_EQ(state.samples.find("1"), -1);
    }
}

// Code 9 matches no blank method, so no next step is chosen. The reading itself is still finished:
// the absorbance is shown and the calibration button is enabled.
TEST_F(TestRunTest, UnknownBlankCodeStaysWithDistilledWater) {
    tableTest("GLU").blankMethod = 9;
    openWith("GLU");
    measure();
    EXPECT_EQ(run.step(), DistilledWaterStep);
    EXPECT_EQ(run.absText, "Abs: 0.000");
    EXPECT_TRUE(run.model().calibEnabled);
}

// measure(2) presses Stop in the wait after tick 2, so ticks 0, 1 and 2 arrive and the done
// message never does. Without it nothing is stored and the number stays at 1.
TEST_F(TestRunTest, StopDuringASampleStoresNothingAndAsksForTheSameSample) {
    openWith("GLU");
    measure();
    DeliveringPacer stopped = measure(2);
    EXPECT_EQ(stopped.ticks, 3);
    EXPECT_EQ(stopped.dones, 0);
    // No stop request may stay pending once the worker has returned.
    EXPECT_EQ(session.abortRequested.load(), 0);
    // Stop leaves the run at the reagent blank step although the prompt asks for a sample and GLU
    // has no blank. The step and the prompt disagree here, and the next measurement follows the
    // step.
    EXPECT_EQ(run.step(), ReagentBlankStep);
    EXPECT_EQ(run.promptText, "Please aspirate sample!");
    EXPECT_EQ(run.sampleNumber, 1);
    EXPECT_EQ(state.samples.find("1"), -1);
    const RunScreenModel& m = run.model();
    EXPECT_FALSE(m.stopEnabled);
    EXPECT_TRUE(m.calibEnabled);
    EXPECT_TRUE(m.qcEnabled);
    EXPECT_TRUE(m.testButtonEnabled);
    EXPECT_TRUE(m.paraEnabled);
    EXPECT_TRUE(m.sampleSnEnabled);
    EXPECT_TRUE(m.aspirateVisible);

    // This measurement runs as a blank because of the step set by Stop: it only leads back to
    // Sample1. A further one would be needed to store a result.
    measure();
    EXPECT_EQ(run.promptText, "Please aspirate Sample1");
    EXPECT_EQ(run.sampleNumber, 1);
    EXPECT_EQ(state.samples.find("1"), -1);
}

// The messages are sent by hand instead of through the worker, so that a tick and a done message
// can arrive after Stop. Both must leave the model, curve, prompt and step as they were.
TEST_F(TestRunTest, MessagesOfAStoppedMeasurementAreIgnored) {
    openWith("GLU");
    measure();
    run.aspirate();
    run.onMeasurement(MEASUREMENT_TICK, 0);
    run.stop();
    const RunScreenModel after = run.model();
    const std::size_t readings = effects.readings.size();
    run.onMeasurement(MEASUREMENT_TICK, 1); // already queued when Stop was pressed
    run.onMeasurement(MEASUREMENT_DONE, 5);
    EXPECT_EQ(run.model(), after);
    EXPECT_EQ(effects.readings.size(), readings);
    EXPECT_EQ(run.promptText, "Please aspirate sample!");
    EXPECT_EQ(run.step(), ReagentBlankStep);
}

// A measurement is under way here, so the message is ignored for its code and not because nothing
// is running.
TEST_F(TestRunTest, OtherMessageCodesDoNothing) {
    openWith("GLU");
    run.aspirate();
    const RunScreenModel before = run.model();
    run.onMeasurement(13, 0);
    EXPECT_EQ(run.model(), before);
    EXPECT_TRUE(effects.readings.empty());
}

// A worker keeps the generation it was started with. Opening the screen has to change the
// session's number, or a worker of the previous screen would still pass for the current one.
TEST_F(TestRunTest, OpeningAgainSupersedesTheMeasurementOfTheLastScreen) {
    openWith("GLU");
    const std::uint32_t generation = beginMeasurement(session);
    run.open(kScreen);
    EXPECT_NE(session.generation.load(), generation);
}

// The delay INT_MAX plus 1 wraps to INT_MIN, a negative length. Distilled water has a fixed
// length, so the first measurement still works and the run reaches the sample step.
TEST_F(TestRunTest, NegativeMeasurementLengthStartsNothing) {
    TestDefinition& glu = tableTest("GLU");
    glu.testMethod = FixedTime;
    glu.delayTime = INT_MAX;
    glu.measuringTime = 1;
    openWith("GLU");
    measure();
    ASSERT_EQ(run.step(), SampleStep);
    const RunScreenModel before = run.model();
    const std::string prompt = run.promptText;
    const std::string conc = run.concText;
    const std::size_t logSize = effects.log.size();

    // Pressing aspirate must leave everything untouched here. Hiding the button or changing the
    // prompt first would strand the screen, as no done message would come to restore it.
    DeliveringPacer none = measure();
    EXPECT_EQ(none.ticks, 0);
    EXPECT_EQ(effects.log.size(), logSize); // no reset, no worker
    EXPECT_EQ(run.model(), before);
    EXPECT_TRUE(run.model().aspirateVisible);
    EXPECT_EQ(run.promptText, prompt);
    EXPECT_EQ(run.concText, conc);
    EXPECT_EQ(run.step(), SampleStep);
}

// The setup brings a newly opened run into one situation; renewed tells whether leaving the Sample
// SN box then rewrites the prompt.
struct FocusCase {
    const char* label;
    void (*setUp)(RunFixture&, TestRun&);
    bool renewed;
};

// The step alone cannot decide this. A regular reagent blank and a stopped sample both stand at
// ReagentBlankStep, yet only after Stop is the prompt renewed, so the run has to remember that
// Stop was pressed.
TEST_F(TestRunTest, SampleSnRenewsThePromptOnlyWhileASampleIsAwaited) {
    auto distilledWater = [](RunFixture&, TestRun&) {};
    auto sample = [](RunFixture& f, TestRun&) { f.measure(); };
    auto afterStop = [](RunFixture& f, TestRun&) {
        f.measure();
        f.measure(1);
    };
    // Stop is pressed here while the run waits for a calibration aspiration, with no measurement
    // going on.
    auto stopWhileWaiting = [](RunFixture& f, TestRun& r) {
        f.measure();
        r.calibrate();
        r.stop();
    };
    auto calibration = [](RunFixture& f, TestRun& r) {
        f.measure();
        r.calibrate();
    };
    // The blank method is set in the current test, a copy that openWith makes anew for each case.
    // The table's GLU keeps "no blank" for the cases that follow.
    auto reagentBlank = [](RunFixture& f, TestRun&) {
        f.state.currentTest.blankMethod = ReagentBlank;
        f.measure();
    };
    auto blankAfterStop = [](RunFixture& f, TestRun&) {
        f.state.currentTest.blankMethod = ReagentBlank;
        f.measure();
        f.measure(0); // stopped while the reagent blank is measured
    };
    const FocusCase cases[] = {
        {"distilled water", distilledWater, false},
        {"sample", sample, true},
        {"after Stop", afterStop, true},
        {"Stop between aspirations", stopWhileWaiting, true},
        {"calibration", calibration, false},
        {"reagent blank", reagentBlank, false},
        {"reagent blank stopped", blankAfterStop, true},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.label);
        openWith("GLU");
        c.setUp(*this, run);
        const std::string before = run.promptText;
        const RunStep stepBefore = run.step();
        // None of the setups reaches number 7, so a prompt with Sample7 can only come from the
        // call below.
        run.sampleNumber = 7;
        run.sampleSnFocusLost();
        EXPECT_EQ(run.promptText, c.renewed ? "Please aspirate Sample7" : before);
        // Leaving the box changes text only; the step must not move, even where prompt and step
        // disagree after Stop.
        EXPECT_EQ(run.step(), stepBefore);
    }
}

// Confirming parameters returns the run to distilled water and must also end the waiting state
// left by Stop. Otherwise leaving the Sample SN box would replace the water prompt with one for a
// sample.
TEST_F(TestRunTest, StopAwaitingStateEndsWithTheNextStepChange) {
    openWith("GLU");
    measure();
    measure(1);
    run.afterParametersConfirmed();
    run.sampleSnFocusLost();
    EXPECT_EQ(run.promptText, "Please aspirate distilled water!");
}

// A way to fill the sample storage and the message that the next result must cause.
struct StorageCase {
    const char* label;
    void (*fill)(SampleTable&);
    const char* message;
};

TEST_F(TestRunTest, FullStorageIsReportedAndTheRunGoesOn) {
    // Every slot is taken and none is named "1", so the first sample finds neither its own record
    // nor a free one.
    auto fullTable = [](SampleTable& samples) {
        for (int i = 0; i < SampleTable::kSlotCount; ++i) {
            samples.slot(i).sampleSn = "S" + std::to_string(i);
        }
    };
    // Record "1" exists but holds 25 results, none of them named GLU, so there is no result to
    // replace and no room to add one.
    auto fullSample = [](SampleTable& samples) {
        SampleRecord& record = samples.slot(0);
        record.sampleSn = "1";
        record.resultCount = 25;
        for (int i = 0; i < 25; ++i) {
            record.results[static_cast<std::size_t>(i)].testName = "T" + std::to_string(i);
        }
    };
    const StorageCase cases[] = {{"table full", fullTable, "Max 50 records in this demo."},
                                 {"sample full", fullSample, "Max 25 tests in one sample."}};
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The table outlives a round of the loop, so each case starts from an empty one; otherwise
        // the first case would leave the second a full table.
        state.samples = SampleTable{};
        c.fill(state.samples);
        const SampleTable before = state.samples;
        effects.log.clear();
        openWith("GLU");
        measure();
        measure();
        // The message has to be the last effect and to carry the prompt for Sample2: the run first
        // moves on and shows the new prompt, then opens the box.
        EXPECT_EQ(effects.log.back(), std::string("message ") + c.message + ": Please aspirate Sample2");
        for (int i = 0; i < SampleTable::kSlotCount; ++i) {
            EXPECT_EQ(state.samples.slot(i).sampleSn, before.slot(i).sampleSn);
            EXPECT_EQ(state.samples.slot(i).resultCount, before.slot(i).resultCount);
        }
        EXPECT_EQ(run.sampleNumber, 2);
        EXPECT_TRUE(run.model().aspirateVisible);
        EXPECT_TRUE(run.model().calibEnabled);
        effects.messages.clear();
        // The run stays usable after the message, and the next sample advances the number in the
        // usual way.
        measure();
        EXPECT_EQ(run.promptText, "Please aspirate Sample3");
    }
}

TEST_F(TestRunTest, SecondaryWavelengthPausesBeforeEveryDoneBranch) {
    tableTest("GLU").secondaryWavelength = "340";
    openWith("GLU");
    measure();
    measure();
    std::vector<std::string> pauses;
    for (const std::string& entry : effects.log) {
        // Searching backwards from position 0 can match only at the start of the entry, so this
        // keeps the 2000 ms pauses and drops starts, resets and other pauses.
        if (entry.rfind("pause 2000", 0) == 0) {
            pauses.push_back(entry);
        }
    }
    // One pause for the distilled water and one for the sample, each with its prompt already on
    // the screen.
    EXPECT_EQ(pauses, (std::vector<std::string>{"pause 2000: Secondary Wavelength Test",
                                                "pause 2000: Secondary Wavelength Test"}));
    EXPECT_EQ(run.promptText, "Please aspirate Sample2");
    EXPECT_GE(state.samples.find("1"), 0);
}

TEST_F(TestRunTest, TestAndParaReturnToDistilledWater) {
    openWith("GLU");
    measure();
    measure();
    ASSERT_TRUE(run.testButtonOpensSelectTest());
    // Set by hand although a single test is running, to show that beforeSelectTest clears it.
    state.templateMode = 1;
    run.beforeSelectTest();
    EXPECT_EQ(state.templateMode, 0);
    copyTestDefinition(state.currentTest, tableTest("CHOL")); // chosen on the select-test screen
    effects.resets.clear();
    run.afterSelectTest();
    EXPECT_EQ(run.model().testNameText, "[CHOL]");
    EXPECT_EQ(run.step(), DistilledWaterStep);
    EXPECT_EQ(run.promptText, "Please aspirate distilled water!");
    // The curve is reset to the 5 seconds of distilled water, not to the length of the newly
    // chosen test.
    EXPECT_EQ(effects.resets, (std::vector<int>{5}));
    EXPECT_FALSE(run.model().calibEnabled);
    EXPECT_FALSE(run.model().qcEnabled);
    EXPECT_FALSE(run.model().stopEnabled);
    // Changing the test does not restart the numbering; Sample 1 was measured before, so 2 stays
    // next.
    EXPECT_EQ(run.sampleNumber, 2);

    measure();
    // Only the current test is edited. The run has to read it again to show 12.3, and it goes back
    // to distilled water because the sequence starts over.
    state.currentTest.factor = 12.34f;
    run.afterParametersConfirmed();
    EXPECT_EQ(run.model().factorValue, "12.3");
    EXPECT_EQ(run.step(), DistilledWaterStep);
    EXPECT_EQ(run.promptText, "Please aspirate distilled water!");
    EXPECT_FALSE(run.model().calibEnabled);
}

// Opens the screen on a copied template. Unlike openWith it leaves the current test and the sample
// number alone, so the first test must come from the template.
class TemplateRunTest : public RunFixture {
protected:
    void openTemplate(const TestTemplate& tmpl) {
        copyTemplate(state.currentTemplate, tmpl);
        state.templateMode = 1;
        run.open(kScreen);
    }
};

TEST_F(TemplateRunTest, LiverFunctionRunsItsTestsInOrder) {
    copyTestDefinition(state.currentTest, tableTest("GLU"));
    openTemplate(state.templates.slot(0));
    const char* names[] = {"ALB", "ALP", "ALT", "AST", "DBIL", "TBIL", "TP", "GGT"};
    // Opening already loads the first test, so nextTest is called from the second round on. The
    // distilled water measured before it moves the step and enables calibration, and nextTest must
    // undo both.
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(names[k]);
        if (k > 0) {
            measure();
            run.nextTest();
        }
        // The index is one ahead of k: it is 1 while ALB runs and 8 while GGT, the last one, runs.
        EXPECT_EQ(run.templateTestIndex, k + 1);
        EXPECT_EQ(state.currentTest.name, names[k]);
        EXPECT_EQ(run.model().testNameText, std::string("[") + names[k] + "]");
        EXPECT_EQ(run.model().testButtonText, k < 7 ? "Next Test" : "Test...");
        EXPECT_EQ(run.testButtonOpensSelectTest(), k == 7);
        EXPECT_EQ(run.step(), DistilledWaterStep);
        EXPECT_EQ(run.promptText, "Please aspirate distilled water!");
        EXPECT_FALSE(run.model().calibEnabled);
    }

    run.beforeSelectTest();
    EXPECT_EQ(state.templateMode, 0);
    // Template mode is off by now, so a cancelled selection keeps GGT as a single test and the
    // index returns to 1.
    run.afterSelectTest(); // select-test cancelled
    EXPECT_EQ(run.templateTestIndex, 1);
    EXPECT_EQ(state.currentTest.name, "GGT");
    EXPECT_EQ(run.model().testButtonText, "Test...");
}

// A name that is not in the table still uses up its place in the order. ALT therefore stays for
// places 2 and 3, and GLU is reached at place 4, where the button changes.
TEST_F(TemplateRunTest, MissingOrEmptyNameKeepsThePreviousTest) {
    TestTemplate tmpl;
    tmpl.name = "Mixed";
    tmpl.testCount = 4;
    tmpl.testNames = {"ALT", "NOPE", "", "GLU"};
    openTemplate(tmpl);
    EXPECT_EQ(state.currentTest.name, "ALT");
    run.nextTest();
    EXPECT_EQ(state.currentTest.name, "ALT");
    EXPECT_EQ(run.model().testButtonText, "Next Test");
    run.nextTest();
    EXPECT_EQ(state.currentTest.name, "ALT");
    run.nextTest();
    EXPECT_EQ(state.currentTest.name, "GLU");
    EXPECT_EQ(run.model().testButtonText, "Test...");
}

} // namespace

/*
 * Takes a run through calibration as a user would: open a test, measure once to reach the sample
 * step, start the calibration, then measure once per aspiration. Each measurement moves on to the
 * next repeat, then to the next standard, and after the last one the results are shown and the run
 * returns to the sample step. The checks read the prompt, the step and the buttons from the run,
 * and the messages, pauses and result displays from the recorded effects.
 */
#include "runfixture.h"

#include "domain/measure/calibration.h"

namespace {

using CalibrationRunTest = RunFixture;

// CHOL has no standards. The refusal shows a message and must leave the step, prompt and buttons
// as they were, which is why both are saved before the call.
TEST_F(CalibrationRunTest, TestWithoutStandardsIsRefused) {
    openWith("CHOL");
    measure();
    const RunScreenModel before = run.model();
    const std::string prompt = run.promptText;
    run.calibrate();
    EXPECT_EQ(effects.messages, (std::vector<std::string>{"Please input calibration parameter!"}));
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_EQ(run.promptText, prompt);
    EXPECT_EQ(run.model(), before);
}

TEST_F(CalibrationRunTest, SingleStandardIsOneAspirationThenTheResult) {
    openWith("GLU");
    measure();
    run.calibrate();
    EXPECT_EQ(run.step(), CalibrationStep);
    EXPECT_EQ(run.promptText, "Please aspirate 2.0mmol/L liquid 1st!");
    // Both indexes count from 1, and the repeat index gives the "1st" in the prompt.
    EXPECT_EQ(run.standardIndex, 1);
    EXPECT_EQ(run.repeatIndex, 1);
    EXPECT_TRUE(run.model().stopEnabled);
    EXPECT_FALSE(run.model().calibEnabled);
    EXPECT_FALSE(run.model().qcEnabled);
    EXPECT_TRUE(run.model().testButtonEnabled); // until the first tick
    EXPECT_TRUE(run.model().sampleSnEnabled);

    DeliveringPacer standard = measure();
    // A measurement of n seconds ticks n + 1 times, from 0 to n, so 6 ticks mean a length of 5
    // seconds.
    EXPECT_EQ(standard.ticks, 6);
    EXPECT_EQ(standard.promptsAtTicks.front(), "2.0mmol/L liquid testing...");
    EXPECT_EQ(run.objectText, "2.0mmol/L liquid");
    EXPECT_EQ(effects.calibrationResults, 1);
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_EQ(run.promptText, "Please aspirate Sample1");
    EXPECT_EQ(run.concText, "Conc: 0.000");
    EXPECT_FALSE(run.model().stopEnabled);
    EXPECT_TRUE(run.model().calibEnabled);
    EXPECT_TRUE(run.model().testButtonEnabled);
    // A calibration measurement must not be stored as a sample, so the number of the next sample,
    // 1, is still unused.
    EXPECT_EQ(state.samples.find("1"), -1);
    EXPECT_EQ(calibrationRows(state.currentTest),
              (std::vector<std::array<std::string, 3>>{{"1", "2.0", "0.000"}}));
}

// TG has three standards with two repeats each, which makes six aspirations. The repeats of one
// standard are finished before the next begins.
TEST_F(CalibrationRunTest, EachStandardIsRepeatedInOrder) {
    openWith("TG");
    measure();
    run.calibrate();
    std::vector<std::string> prompts{run.promptText};
    // Five of the six aspirations: after each of them the run has to wait for another one and
    // remain in the calibration step.
    for (int i = 0; i < 5; ++i) {
        measure();
        prompts.push_back(run.promptText);
        EXPECT_EQ(run.step(), CalibrationStep);
        EXPECT_EQ(run.absText, "      A/min: 0.000");
        // Between aspirations only Stop and the aspirate key can be used.
        EXPECT_TRUE(run.model().stopEnabled);
        EXPECT_FALSE(run.model().calibEnabled);
        EXPECT_FALSE(run.model().qcEnabled);
        EXPECT_FALSE(run.model().testButtonEnabled);
        EXPECT_FALSE(run.model().paraEnabled);
        EXPECT_FALSE(run.model().sampleSnEnabled);
        EXPECT_TRUE(run.model().aspirateVisible);
    }
    // The first prompt comes from calibrate and ends with an exclamation mark; the five that
    // follow a measurement have none.
    EXPECT_EQ(prompts, (std::vector<std::string>{
                           "Please aspirate 1.0mmol/L liquid 1st!", "Please aspirate 1.0mmol/L liquid 2nd",
                           "Please aspirate 2.0mmol/L liquid 1st", "Please aspirate 2.0mmol/L liquid 2nd",
                           "Please aspirate 3.0mmol/L liquid 1st", "Please aspirate 3.0mmol/L liquid 2nd"}));
    // The results are shown once, after the sixth aspiration, and not after each standard.
    EXPECT_EQ(effects.calibrationResults, 0);

    measure();
    EXPECT_EQ(effects.calibrationResults, 1);
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_EQ(run.promptText, "Please aspirate Sample1");
    EXPECT_TRUE(run.model().calibEnabled);
    EXPECT_EQ(calibrationRows(state.currentTest).size(), 3u);
    EXPECT_EQ(calibrationFactorText(state.currentTest), "Multi-Factor");
}

// A stopped calibration can't be resumed. The run falls back to ReagentBlankStep, and Calib sets
// both indexes to 1 again, so the two repeats already measured are repeated too.
TEST_F(CalibrationRunTest, StopThenCalibStartsAgainFromTheFirstStandard) {
    openWith("TG");
    measure();
    run.calibrate();
    measure();
    measure();
    ASSERT_EQ(run.promptText, "Please aspirate 2.0mmol/L liquid 1st");
    // The measurement that gets stopped: it ends in ReagentBlankStep and not at the second repeat.
    measure(1);
    EXPECT_EQ(run.step(), ReagentBlankStep);
    EXPECT_EQ(run.promptText, "Please aspirate sample!");

    run.calibrate();
    EXPECT_EQ(run.promptText, "Please aspirate 1.0mmol/L liquid 1st!");
    EXPECT_EQ(run.standardIndex, 1);
    EXPECT_EQ(run.repeatIndex, 1);
    measure();
    EXPECT_EQ(run.promptText, "Please aspirate 1.0mmol/L liquid 2nd");
}

// With no worker running, nobody takes the stop request, so it is still set when the next
// measurement begins. It has to be dropped by then, or that measurement would end without its done
// message and the prompt would never advance.
TEST_F(CalibrationRunTest, StopBetweenAspirationsDoesNotStallTheNextMeasurement) {
    openWith("TG");
    measure();
    run.calibrate();
    measure();
    run.stop(); // no measurement runs: the request stays pending
    EXPECT_EQ(session.abortRequested.load(), 1);
    EXPECT_EQ(run.step(), ReagentBlankStep);

    run.calibrate();
    DeliveringPacer next = measure();
    // The full 21 ticks and the single done show that the old request did not cut the measurement
    // short.
    EXPECT_EQ(next.ticks, 21);
    EXPECT_EQ(next.dones, 1);
    EXPECT_EQ(run.promptText, "Please aspirate 1.0mmol/L liquid 2nd");
}

TEST_F(CalibrationRunTest, SecondaryWavelengthPausesBeforeEveryCalibrationPrompt) {
    // Both settings are made before openWith so that the run opens with them. One repeat per
    // standard means each measurement moves on to the next standard.
    tableTest("TG").secondaryWavelength = "405";
    tableTest("TG").repeatTimes = 1;
    openWith("TG");
    measure();
    run.calibrate();
    // Drops what was logged up to here, so that the pauses counted below belong to the two
    // measurements alone.
    effects.log.clear();
    measure();
    measure();
    std::vector<std::string> pauses;
    for (const std::string& entry : effects.log) {
        // rfind with position 0 can match only at the start, so this keeps the entries that begin
        // with "pause".
        if (entry.rfind("pause", 0) == 0) {
            pauses.push_back(entry);
        }
    }
    EXPECT_EQ(pauses, (std::vector<std::string>{"pause 2000: Secondary Wavelength Test",
                                                "pause 2000: Secondary Wavelength Test"}));
    EXPECT_EQ(run.promptText, "Please aspirate 3.0mmol/L liquid 1st");
}

} // namespace

/*
 * Drives QC runs through the run fixture and checks the steps, prompts, buttons and messages along
 * the way. Each test opens a test and measures distilled water first, then ticks materials in the
 * working copy and starts the run, after which each measurement takes the next ticked material.
 * The last one brings "QC Finished!" and returns the run to the sample step, while a stop leaves
 * it without a message. The later tests attach a recorder that keeps the results, and a training
 * photometer whose figures must match a direct measurement by its model.
 */
#include "runfixture.h"

#include "domain/measure/qcselection.h"
#include "domain/training/qchistory.h"
#include "domain/training/qcresults.h"
#include "domain/training/trainingphotometer.h"

namespace {

class QcRunTest : public RunFixture {
protected:
    // Confirms the select-QC dialog with the given materials (1..3) ticked.
    bool chooseMaterials(std::initializer_list<int> materials) {
        QcSelection boxes = qcSelectionFor(state.currentTest);
        for (int material : materials) {
            // Materials count from 1 and the boxes from 0; a material number of 0 would wrap round
            // to a huge index.
            boxes[static_cast<std::size_t>(material - 1)].ticked = true;
        }
        // The ticks must be in the working copy before the run starts, because the run takes its
        // materials from there. The start returns false when nothing is ticked.
        applyQcSelection(state.currentTest, boxes);
        return run.startQcRun();
    }
};

TEST_F(QcRunTest, TickedMaterialsAreMeasuredInOrderThenFinished) {
    openWith("CHOL");
    measure();
    ASSERT_TRUE(chooseMaterials({1, 3}));
    EXPECT_EQ(run.step(), QcStep);
    // qcIndex holds the number of the material, not its place among the ticked ones: it goes from
    // 1 straight to 3 below, as material 2 is not ticked.
    EXPECT_EQ(run.qcIndex, 1);
    EXPECT_EQ(run.promptText, "Please aspirate QC Material 1!");
    EXPECT_TRUE(run.model().stopEnabled);
    EXPECT_FALSE(run.model().calibEnabled);
    EXPECT_FALSE(run.model().qcEnabled);

    DeliveringPacer first = measure();
    EXPECT_EQ(first.promptsAtTicks.front(), "QC Material 1 testing...");
    EXPECT_EQ(run.step(), QcStep);
    EXPECT_EQ(run.qcIndex, 3);
    EXPECT_EQ(run.promptText, "Please aspirate QC Material 3!");
    // CHOL is a kinetics test, so the label shows a rate instead of an absorbance.
    EXPECT_EQ(run.absText, "      A/min: 0.000");
    EXPECT_TRUE(run.model().stopEnabled);
    EXPECT_FALSE(run.model().testButtonEnabled);
    // The finishing message must wait for the last ticked material.
    EXPECT_TRUE(effects.messages.empty());

    DeliveringPacer third = measure();
    EXPECT_EQ(third.promptsAtTicks.front(), "QC Material 3 testing...");
    EXPECT_EQ(run.objectText, "QC Material 3");
    EXPECT_EQ(effects.messages, (std::vector<std::string>{"QC Finished!"}));
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_EQ(run.qcIndex, 1);
    EXPECT_EQ(run.promptText, "Please aspirate Sample1");
    EXPECT_FALSE(run.model().stopEnabled);
    EXPECT_TRUE(run.model().qcEnabled);
    EXPECT_TRUE(run.model().testButtonEnabled);
    // QC measurements leave the sample table alone, so the prompt still asks for sample 1.
    EXPECT_EQ(state.samples.find("1"), -1);
    // The choice went into the working copy only.
    EXPECT_EQ(state.currentTest.qcMaterials[2].selected, 1);
    EXPECT_EQ(tableTest("CHOL").qcMaterials[2].selected, 0);
}

struct QcCase {
    // The list does not own its numbers. They live as long as the array of cases it is initialised
    // in, so a copy of a case must not outlive that array.
    std::initializer_list<int> ticked;
    const char* firstPrompt;
    int measurements;
};

TEST_F(QcRunTest, RunStartsWithTheFirstTickedMaterial) {
    const QcCase cases[] = {{{2}, "Please aspirate QC Material 2!", 1},
                            {{3}, "Please aspirate QC Material 3!", 1},
                            {{2, 3}, "Please aspirate QC Material 2!", 2},
                            {{1, 2, 3}, "Please aspirate QC Material 1!", 3}};
    for (const QcCase& c : cases) {
        SCOPED_TRACE(c.firstPrompt);
        openWith("GLU");
        measure();
        // The cases share one fixture, and the message of the case before would otherwise fail the
        // check inside the loop.
        effects.messages.clear();
        ASSERT_TRUE(chooseMaterials(c.ticked));
        EXPECT_EQ(run.promptText, c.firstPrompt);
        for (int i = 0; i < c.measurements; ++i) {
            // Checked ahead of each measurement, so a run that finishes one material early is
            // caught.
            EXPECT_TRUE(effects.messages.empty());
            measure();
        }
        EXPECT_EQ(effects.messages, (std::vector<std::string>{"QC Finished!"}));
        EXPECT_EQ(run.step(), SampleStep);
    }
}

TEST_F(QcRunTest, NothingTickedChangesNothing) {
    openWith("GLU");
    measure();
    // The whole screen model is kept, so a refused start may not alter even a single button or
    // label.
    const RunScreenModel before = run.model();
    EXPECT_FALSE(chooseMaterials({}));
    EXPECT_EQ(run.model(), before);
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_EQ(run.promptText, "Please aspirate Sample1");
}

TEST_F(QcRunTest, StopLeavesTheRunAndTheNextMeasurementFinishes) {
    openWith("CHOL");
    measure();
    ASSERT_TRUE(chooseMaterials({1, 2}));
    measure();
    run.stop(); // between the two materials
    // A stop drops the remaining materials: the next measurement leads back to the sample step,
    // not to material 2.
    EXPECT_EQ(run.step(), ReagentBlankStep);
    DeliveringPacer next = measure();
    EXPECT_EQ(next.dones, 1);
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_EQ(run.promptText, "Please aspirate Sample1");

    ASSERT_TRUE(chooseMaterials({1}));
    // Stops after the third tick, this time in the middle of a material.
    measure(3);
    EXPECT_EQ(run.step(), ReagentBlankStep);
    // The messages are not cleared in this test, so this covers both stopped runs and the
    // measurement between them.
    EXPECT_TRUE(effects.messages.empty());
}

// With a recorder the run keeps each material's result as it finishes, the materials of one
// run under one number, and names the materials out of control after "QC Finished!".
TEST_F(QcRunTest, RecorderKeepsTheResultsAndTheMessagesFollowQcFinished) {
    TrainingRecords records;
    TrainingQcRecorder recorder(records);
    run.setQcRecorder(&recorder);
    // Changed in the table before the test is opened, since the run works on a copy made at
    // opening.
    TestDefinition& glu = tableTest("GLU");
    glu.qcMaterials[1] = {"B2", 0, 0.1f, -10.0f}; // the demonstration's 0 is within its SD
    // The mean is 50 and the minimum 40, so a result of 0 lies five times that distance below the
    // mean and is out of control in every run.
    glu.qcMaterials[2] = {"B3", 0, 50.0f, 40.0f};
    openWith("GLU");
    measure();
    for (std::int64_t runNumber = 1; runNumber <= 2; ++runNumber) {
        effects.messages.clear();
        ASSERT_TRUE(chooseMaterials({1, 2, 3}));
        for (int material = 1; material <= 3; ++material) {
            // Moves the clock on so that each result has a time of its own, which the comparison
            // below then checks.
            effects.clock += 60;
            measure();
            // Three results for each finished run plus those of this one: material 1 of run 2
            // makes 3 × 1 + 1 = 4. An ASSERT, because the last element is read next.
            ASSERT_EQ(records.qcResults.size(), static_cast<std::size_t>(3 * (runNumber - 1) + material));
            const QcResult& stored = records.qcResults.back();
            const QcMaterial& m = state.currentTest.qcMaterials[static_cast<std::size_t>(material - 1)];
            EXPECT_EQ(stored, (QcResult{"GLU", material, m.batchNo, m.meanValue, m.minValue, 0.0f,
                                        effects.clock, runNumber}));
        }
        // The 2-2s rule needs two results in a row beyond the limit on the same side, so it can
        // only join 1-3s from the second run on. Material 2 stays in control and is not named.
        const std::string again = runNumber == 2 ? ", 2-2s" : "";
        EXPECT_EQ(effects.messages, (std::vector<std::string>{
                                        "QC Finished!", "QC Material 1 out of control: 1-3s" + again + "!",
                                        "QC Material 3 out of control: 1-3s" + again + "!"}));
    }

    // A run stopped halfway keeps what it measured and names nothing.
    effects.messages.clear();
    ASSERT_TRUE(chooseMaterials({1, 3}));
    measure();
    run.stop();
    // Six results from the two full runs and one from this run, which takes the next number, 3,
    // although it never finishes.
    EXPECT_EQ(records.qcResults.size(), 7u);
    EXPECT_EQ(records.qcResults.back().run, 3);
    EXPECT_TRUE(effects.messages.empty());
}

// A QC run on the training photometer gives what a measurement by the model gives at the same
// time: the run and the start-up history measure alike, blanks included.
TEST_F(QcRunTest, RunMeasuresWhatTheModelMeasures) {
    const TrainingModelState state0;
    TrainingPhotometer model({1, 0.0}, state0);
    photometer.answering = &model;
    // The calibration lookup is left empty, so the concentrations rest on the test's own factor.
    run.setResultRules({ResultRules::Photometric, {}});
    for (const int blank : {NoBlank, ReagentBlank}) {
        SCOPED_TRACE(blank);
        for (const char* name : {"GLU", "TG"}) {
            tableTest(name).blankMethod = blank;
            openWith(name);
            measure(); // distilled water
            // With a reagent blank the run needs one more measurement before the QC run, and its
            // reading is then taken off the material's.
            if (blank == ReagentBlank) {
                measure();
            }
            ASSERT_TRUE(chooseMaterials({1}));
            measure();
            ASSERT_TRUE(run.lastResult());
            // Compared exactly, which works because the clock has not moved since the measurement:
            // the model is asked about the same start time as the run.
            EXPECT_EQ(run.lastResult()->concentration,
                      measureQcResult(model, state.currentTest, 1, effects.clock, nullptr))
                << name;
        }
    }
}

} // namespace

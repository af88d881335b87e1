#include "runfixture.h"

#include "domain/measure/qcselection.h"

namespace {

class QcRunTest : public RunFixture {
protected:
    // Confirms the select-QC dialog with the given materials (1..3) ticked.
    bool chooseMaterials(std::initializer_list<int> materials) {
        QcSelection boxes = qcSelectionFor(state.currentTest);
        for (int material : materials) {
            boxes[static_cast<std::size_t>(material - 1)].ticked = true;
        }
        applyQcSelection(state.currentTest, boxes);
        return run.startQcRun();
    }
};

TEST_F(QcRunTest, TickedMaterialsAreMeasuredInOrderThenFinished) {
    openWith("CHOL");
    measure();
    ASSERT_TRUE(chooseMaterials({1, 3}));
    EXPECT_EQ(run.step(), QcStep);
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
    EXPECT_EQ(run.absText, "      A/min: 0.000");
    EXPECT_TRUE(run.model().stopEnabled);
    EXPECT_FALSE(run.model().testButtonEnabled);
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
    EXPECT_EQ(state.samples.find("1"), -1);
    // The choice went into the working copy only.
    EXPECT_EQ(state.currentTest.qcMaterials[2].selected, 1);
    EXPECT_EQ(tableTest("CHOL").qcMaterials[2].selected, 0);
}

struct QcCase {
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
        effects.messages.clear();
        ASSERT_TRUE(chooseMaterials(c.ticked));
        EXPECT_EQ(run.promptText, c.firstPrompt);
        for (int i = 0; i < c.measurements; ++i) {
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
    EXPECT_EQ(run.step(), ReagentBlankStep);
    DeliveringPacer next = measure();
    EXPECT_EQ(next.dones, 1);
    EXPECT_EQ(run.step(), SampleStep);
    EXPECT_EQ(run.promptText, "Please aspirate Sample1");

    ASSERT_TRUE(chooseMaterials({1}));
    measure(3);
    EXPECT_EQ(run.step(), ReagentBlankStep);
    EXPECT_TRUE(effects.messages.empty());
}

} // namespace

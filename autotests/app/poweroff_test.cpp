#include "pauserecorder.h"
#include "support/driver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace drive;

TEST(PowerOff, NoLeavesTheMainMenuAsItWas) {
    QJsonObject before, asked, answered, after;
    for (int id : {1084, 1006}) { // the panel key and the picture
        const DriverRun run = runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
            finishStartup(c);
            before = state(c);
            click(c, id);
            asked = state(c);
            answered = answer(c, "No");
            after = state(c);
        });
        EXPECT_EQ(run.exitStatus, 0);
        const QJsonObject box = top(asked);
        EXPECT_EQ(box.value("class").toString(), "MessageBox") << id;
        EXPECT_EQ(box.value("text").toString(), "Sure to power off?");
        EXPECT_EQ(box.value("buttons").toArray(), (QJsonArray{"Yes", "No"}));
        EXPECT_TRUE(answered.value("ok").toBool());
        EXPECT_EQ(before, after) << id;
    }
}

TEST(PowerOff, YesRinsesThenEndsTheProgramAnsweringThePendingRequest) {
    std::vector<Pause> pauses;
    QJsonObject prompt, finalAnswer, afterExit;
    const DriverRun run = runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp&, AutomationClient& c) {
            finishStartup(c);
            click(c, 1084);
            answer(c, "Yes");
            prompt = topWindow(c);
            finalAnswer = wait(c, 60000);
            afterExit = state(c);
        },
        [&](AnalyzerApp& app) { recordPauses(app, pauses); });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(prompt.value("dialog").toInt(), 180);
    EXPECT_EQ(text(prompt, 1107), "Please rinse!");
    EXPECT_FALSE(visible(prompt, 1224));
    EXPECT_FALSE(visible(prompt, 1229));
    std::vector<Pause> rinse;
    for (const Pause& p : pauses)
        if (p.dialog == 180)
            rinse.push_back(p);
    // The rinse starts 100 ms after the prompt opened at 8000 ms.
    const std::vector<Pause> expected{{180, "Please rinse!", -1, 1000, 8100},
                                      {180, "Rinsing, please wait!", -1, 3000, 9100},
                                      {180, "Please take away distilled water!", -1, 1000, 12100},
                                      {180, "Please power off!", -1, 2000, 13100}};
    EXPECT_EQ(rinse, expected);
    EXPECT_EQ(finalAnswer, (QJsonObject{{"ok", true}, {"exited", true}}));
    EXPECT_FALSE(afterExit.value("ok").toBool());
}

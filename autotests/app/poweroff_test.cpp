/*
 * Follows both answers to the power-off question. "No" must leave the menu unchanged, while "Yes"
 * runs a timed rinse and then ends the program under a request that is still waiting. The rinse is
 * checked through the recorded pauses, since a driver's wait does not return between them.
 */
#include "ids/app.h"
#include "pauserecorder.h"
#include "support/driver.h"

#include <gtest/gtest.h>

#include <vector>

using namespace drive;

TEST(PowerOff, NoLeavesTheMainMenuAsItWas) {
    QJsonObject before, asked, answered, after;
    for (int id : {mainmenu::PowerOffButton, mainmenu::PowerOffPicture}) { // the panel key and the picture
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
        // The whole state is compared, its time included, so asking and declining must not use up
        // program time either.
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
            click(c, mainmenu::PowerOffButton);
            answer(c, "Yes");
            prompt = topWindow(c);
            // Far longer than the rinse, so the program ends while this request is pending and has
            // to answer it on the way out.
            finalAnswer = wait(c, 60000);
            afterExit = state(c);
        },
        [&](AnalyzerApp& app) { recordPauses(app, pauses); });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(prompt.value("dialog").toInt(), dlg::Prompt);
    EXPECT_EQ(text(prompt, prompt::Prompt), "Please rinse!");
    EXPECT_FALSE(visible(prompt, prompt::Aspirate));
    EXPECT_FALSE(visible(prompt, prompt::PowerOff));
    // The recorder also holds the pauses of the self-test, which come from another dialog and are
    // left out here.
    std::vector<Pause> rinse;
    for (const Pause& p : pauses)
        if (p.dialog == dlg::Prompt)
            rinse.push_back(p);
    // The rinse starts 100 ms after the prompt opened at 8000 ms.
    const std::vector<Pause> expected{{180, "Please rinse!", -1, 1000, 8100},
                                      {180, "Rinsing, please wait!", -1, 3000, 9100},
                                      {180, "Please take away distilled water!", -1, 1000, 12100},
                                      {180, "Please power off!", -1, 2000, 13100}};
    // Each pause begins where the one before ended: 8100 + 1000 = 9100, then 12100 and 13100. The
    // last ends at 15100. The -1 means that this dialog has no progress bar.
    EXPECT_EQ(rinse, expected);
    EXPECT_EQ(finalAnswer, (QJsonObject{{"ok", true}, {"exited", true}}));
    EXPECT_FALSE(afterExit.value("ok").toBool());
}

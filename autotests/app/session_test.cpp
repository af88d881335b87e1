// How an automation session ends, and what requests the program refuses.
#include "ids/app.h"
#include "pauserecorder.h"
#include "support/driver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace drive;

// No case sends a quit request, so each session ends because its driver has nothing more to say.
// The exit must be orderly wherever the program stands, even with a question open.
TEST(AutomationSession, EndOfInputQuitsWithStatusZeroWithoutThePrompts) {
    // The name goes into the failure messages; the function brings the session to the point where
    // its input ends.
    struct Case {
        const char* name;
        std::function<void(AutomationClient&)> before;
    };
    const Case cases[] = {
        {"at once", [](AutomationClient&) {}},
        {"during the self-test", [](AutomationClient& c) { wait(c, 150); }},
        {"at the ready main menu", [](AutomationClient& c) { finishStartup(c); }},
        {"with the power-off question open",
         [](AutomationClient& c) {
             finishStartup(c);
             click(c, mainmenu::PowerOffButton);
         }},
        {"on the select-test screen",
         [](AutomationClient& c) {
             finishStartup(c);
             click(c, mainmenu::TestButton);
         }},
    };
    // Every case gets a new program and an empty list, so pauses of one case cannot count against
    // the next.
    for (const Case& k : cases) {
        std::vector<Pause> pauses;
        const DriverRun run = runWithDriver(
            virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) { k.before(c); },
            [&](AnalyzerApp& app) { recordPauses(app, pauses); });
        EXPECT_EQ(run.exitStatus, 0) << k.name;
        // Pauses of the self-test are allowed here. One from the prompt dialog would mean that the
        // end of input had been handled like a confirmed power-off.
        for (const Pause& p : pauses)
            EXPECT_NE(p.dialog, dlg::Prompt) << k.name << ": the rinse prompts ran";
    }
}

TEST(AutomationSession, QuitAnswersFirstThenEnds) {
    QJsonObject quit, later;
    const DriverRun run = runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        // The question stays unanswered, so quit has to get through an open message box.
        click(c, mainmenu::PowerOffButton);
        quit = send(c, R"({"op":"quit"})");
        later = state(c);
    });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(quit, (QJsonObject{{"ok", true}}));
    EXPECT_FALSE(later.value("ok").toBool());
}

TEST(AutomationSession, RefusedRequestsAnswerWithAReasonChangeNothingAndTheProgramGoesOn) {
    // On the main menu while the self-test has not yet begun: its panel keys are disabled.
    const char* onMenu[] = {
        "this is not JSON",
        "[1, 2]",
        "{\"op\":\"click\",\"id\":1083",
        R"({})",
        R"({"op":"fly"})",
        R"({"op":42})",
        R"({"op":"click"})",
        R"({"op":"click","id":"1083"})",
        R"({"op":"wait"})",
        R"({"op":"wait","ms":-5})",
        R"({"op":"click","id":1083})",
        R"({"op":"click","id":1008})",
        R"({"op":"click","id":4242})",
        R"({"op":"focus","id":4242})",
        R"({"op":"set_text","id":1083,"text":"x"})",
        R"({"op":"select","id":1003,"index":0})",
        R"({"op":"answer","button":"OK"})",
        R"({"op":"page"})",
    };
    // On the power-off question.
    const char* onQuestion[] = {
        R"({"op":"close"})",
        R"({"op":"answer","button":"Maybe"})",
        R"({"op":"answer"})",
        R"({"op":"click","id":1083})",
    };
    // Requests are kept beside their responses, so that a failed check after the run can name the
    // request.
    std::vector<std::pair<std::string, QJsonObject>> answers;
    QJsonObject menuBefore, menuAfter, questionBefore, questionAfter, ready;
    const DriverRun run = runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        // The state holds the program time, so comparing it before and after also proves that a
        // refused wait, with no ms or with -5, does not move the clock.
        menuBefore = state(c);
        for (const char* r : onMenu)
            answers.emplace_back(r, send(c, r));
        menuAfter = state(c);
        // Completing the self-test after all those refusals shows that the session still works.
        finishStartup(c);
        click(c, mainmenu::PowerOffButton);
        questionBefore = state(c);
        for (const char* r : onQuestion)
            answers.emplace_back(r, send(c, r));
        questionAfter = state(c);
        // The question has to be still open and usable: a valid answer after the refused ones
        // closes it as usual.
        answer(c, "No");
        ready = topWindow(c);
    });
    EXPECT_EQ(run.exitStatus, 0);
    for (const auto& [request, response] : answers) {
        // Compared as a JSON value because toBool() would also give false for a response without
        // "ok".
        EXPECT_EQ(response.value("ok"), QJsonValue(false)) << request;
        EXPECT_FALSE(response.value("error").toString().isEmpty()) << request;
        // Two members, "ok" and "error": a refusal carries nothing else.
        EXPECT_EQ(response.size(), 2) << request;
    }
    EXPECT_EQ(menuBefore, menuAfter);
    EXPECT_EQ(questionBefore, questionAfter);
    EXPECT_EQ(top(questionAfter).value("class").toString(), "MessageBox");
    EXPECT_EQ(ready.value("dialog").toInt(), dlg::MainMenu);
    EXPECT_TRUE(enabled(ready, mainmenu::TestButton));
}

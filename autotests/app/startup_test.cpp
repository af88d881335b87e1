/*
 * Steps through the start of the program in virtual time: the menu with its keys disabled, the
 * self-test dialog, then the menu ready for use. Since the clock moves by exact amounts, pauses
 * and progress steps are compared to the millisecond. Two observers work side by side, one on the
 * pauses and one on the progress bar, because the bar's last step falls into no pause.
 */
#include "ids/app.h"
#include "pauserecorder.h"
#include "support/driver.h"

#include <QProgressBar>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace drive;

TEST(Startup, MainMenuFirstThenSelfTestThenReady) {
    QJsonObject first, during, ready;
    std::int64_t readyAt = -1, idleUntil = -1;
    constexpr std::int64_t kIdleMs = 180'000;
    std::vector<Pause> pauses;
    std::vector<std::pair<int, std::int64_t>> progress; // value, program time
    const auto wallStart = std::chrono::steady_clock::now();
    const DriverRun run = runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp& app, AutomationClient& c) {
            first = topWindow(c);
            wait(c, 100);
            during = topWindow(c);
            // The two waits add up to 201 ms, just past the start at 200. The self-test then holds
            // the program for 3000 + 1000 + 3000 ms, so this request returns at 7200.
            wait(c, 101); // the self-test starts at 200 ms and holds the program to its end
            ready = state(c);
            readyAt = app.clock().elapsedMs();
            wait(c, kIdleMs); // program time far beyond the wall time the test may take
            idleUntil = app.clock().elapsedMs();
        },
        [&](AnalyzerApp& app) {
            recordPauses(app, pauses);
            // The last step is set just before the dialog closes: watch the bar itself too.
            auto recordPause = app.ui().pauseObserver;
            // Replaces the recorder but calls the saved one at the end, so both lists fill. The
            // bar is connected at the first pause, when its value is still 1. By the second pause
            // the step to 30 has been noted and progress is no longer empty, which prevents a
            // second connection and double entries.
            app.ui().pauseObserver = [recordPause, &progress, &app](Dialog& d, int ms) {
                if (d.hasControl(startup::Progress) && progress.empty())
                    QObject::connect(
                        d.progress(startup::Progress), &QProgressBar::valueChanged,
                        [&progress, &app](int v) { progress.emplace_back(v, app.clock().elapsedMs()); });
                recordPause(d, ms);
            };
        });
    const auto wall = std::chrono::steady_clock::now() - wallStart;
    EXPECT_EQ(run.exitStatus, 0);

    EXPECT_EQ(first.value("dialog").toInt(), dlg::MainMenu);
    EXPECT_EQ(first.value("rect").toArray(), (QJsonArray{0, 0, 800, 480}));
    for (int picture : {mainmenu::Background, mainmenu::TestPicture, mainmenu::RecordPicture,
                        mainmenu::SystemPicture, mainmenu::PowerOffPicture})
        EXPECT_TRUE(visible(first, picture) && enabled(first, picture)) << picture;
    for (int button :
         {mainmenu::TestButton, mainmenu::RecordButton, mainmenu::SystemButton, mainmenu::PowerOffButton}) {
        // The keys are hidden and disabled now. Once ready they are enabled but still hidden, so
        // enabled and visible have to be checked apart.
        EXPECT_FALSE(visible(first, button)) << button;
        EXPECT_FALSE(enabled(first, button)) << button;
    }

    EXPECT_EQ(during.value("dialog").toInt(), dlg::StartupProgress);
    EXPECT_EQ(text(during, startup::Prompt), "Auto Test...");
    EXPECT_EQ(control(during, startup::Progress).value("value").toInt(), 1);
    EXPECT_EQ(control(during, startup::Progress).value("min").toInt(), 1);
    EXPECT_EQ(control(during, startup::Progress).value("max").toInt(), 70);
    EXPECT_FALSE(visible(during, startup::Aspirate));

    const std::vector<Pause> expected{{148, "Auto Test...", 1, 3000, 200},
                                      {148, "Please aspirate distilled water!", 30, 1000, 3200},
                                      {148, "Distilled water testing...", 40, 3000, 4200}};
    // The starts follow from the lengths: 200 + 3000 = 3200, and 3200 + 1000 = 4200.
    EXPECT_EQ(pauses, expected);
    const std::vector<std::pair<int, std::int64_t>> steps{{30, 3200}, {40, 4200}, {70, 7200}};
    // The step to 70 comes at 4200 + 3000 = 7200, after the last pause, so the signal alone
    // reports it.
    EXPECT_EQ(progress, steps);

    const QJsonObject menu = top(ready);
    EXPECT_EQ(ready.value("windows").toArray().size(), 1);
    EXPECT_EQ(menu.value("dialog").toInt(), dlg::MainMenu);
    for (int button :
         {mainmenu::TestButton, mainmenu::RecordButton, mainmenu::SystemButton, mainmenu::PowerOffButton})
        EXPECT_TRUE(enabled(menu, button) && !visible(menu, button)) << button;
    EXPECT_EQ(readyAt, 7200);
    // 7200 ms after 09:05:03 is 10.2 seconds past the minute, shown in whole seconds.
    EXPECT_EQ(ready.value("time").toString(), "2026-01-05T09:05:10");
    EXPECT_EQ(idleUntil, 7200 + kIdleMs);
    // Three minutes of program time in under one of wall time, even on a loaded machine: the
    // virtual clock did not wait for the real one. The start-up's own time is bench/'s.
    EXPECT_LT(wall, std::chrono::seconds(60)) << "virtual time must not wait for real";
}

TEST(Startup, NoKeyEndsTheSelfTestEarly) {
    QJsonObject escaped, afterClick, after;
    runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        // At 100 ms the dialog is open but its first pause, at 200, has not begun, so requests are
        // still answered at once.
        wait(c, 100);
        escaped = send(c, R"({"op":"close"})");
        afterClick = click(c, startup::Aspirate); // the unused "Aspirate Key Down"
        after = topWindow(c);
    });
    // Both requests are accepted, unlike those a program refuses with an error; they simply have
    // no effect on the dialog.
    EXPECT_TRUE(escaped.value("ok").toBool());
    EXPECT_TRUE(afterClick.value("ok").toBool()) << "a panel key the template hides takes clicks";
    EXPECT_EQ(after.value("dialog").toInt(), dlg::StartupProgress);
    EXPECT_EQ(text(after, startup::Prompt), "Auto Test...");
}

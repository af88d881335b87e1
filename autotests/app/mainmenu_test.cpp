/*
 * Drives the main menu through automation requests and looks at which windows are open after each
 * step. Snapshots are taken inside the driver function and compared after the run has ended. The
 * window count matters as much as the top dialog: a count of 1 shows that nothing was left open
 * underneath.
 */
#include "ids/app.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "support/driver.h"

#include <gtest/gtest.h>

using namespace drive;

TEST(MainMenu, TestOpensSelectTestAndOnlyItsOkOpensTheTestScreen) {
    for (int id : {mainmenu::TestButton, mainmenu::TestPicture}) { // the panel key and the picture
        QJsonObject selecting, cancelled, running, back;
        runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
            finishStartup(c);
            click(c, id);
            selecting = topWindow(c);
            // Control 2 cancels the selection and control 1 below accepts it.
            click(c, 2);
            cancelled = state(c);
            click(c, id);
            selectRows(c, selecttest::TestList, "0");
            click(c, 1);
            running = topWindow(c);
            // One close leads from the test screen straight to the main menu: the selection screen
            // is not waiting beneath it, as the count of 1 shows.
            send(c, R"({"op":"close"})");
            back = state(c);
        });
        EXPECT_EQ(selecting.value("dialog").toInt(), dlg::SelectTest) << id;
        EXPECT_EQ(selecting.value("rect").toArray(), (QJsonArray{0, 0, 800, 480}));
        EXPECT_EQ(cancelled.value("windows").toArray().size(), 1) << id;
        EXPECT_EQ(top(cancelled).value("dialog").toInt(), dlg::MainMenu) << id;
        EXPECT_EQ(running.value("dialog").toInt(), dlg::TestRun) << id;
        EXPECT_EQ(back.value("windows").toArray().size(), 1) << id;
        EXPECT_EQ(top(back).value("dialog").toInt(), dlg::MainMenu) << id;
    }
}

TEST(MainMenu, EscapeAsksAsPowerOffDoes) {
    QJsonObject asked, afterNo;
    const DriverRun run = runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        send(c, R"({"op":"close"})");
        asked = topWindow(c);
        answer(c, "No");
        afterNo = state(c);
    });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(asked.value("text").toString(), "Sure to power off?");
    EXPECT_EQ(afterNo.value("windows").toArray().size(), 1);
    EXPECT_EQ(top(afterNo).value("dialog").toInt(), dlg::MainMenu);
}

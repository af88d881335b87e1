#include "support/driver.h"

#include <gtest/gtest.h>

using namespace drive;

TEST(Startup, MainMenuFirstThenSelfTestThenReady) {
    QJsonObject first, during, ready;
    const DriverRun run = runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        first = topWindow(c);
        wait(c, 100);
        during = topWindow(c);
        finishStartup(c);
        ready = topWindow(c);
    });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(first.value("dialog").toInt(), 147);
    for (int picture : {1003, 1004, 1005, 1006})
        EXPECT_TRUE(visible(first, picture) && enabled(first, picture)) << picture;
    for (int button : {1083, 1081, 1082, 1084}) {
        EXPECT_FALSE(visible(first, button)) << button;
        EXPECT_FALSE(enabled(first, button)) << button;
        EXPECT_TRUE(enabled(ready, button)) << button;
    }
    EXPECT_EQ(during.value("dialog").toInt(), 148);
    EXPECT_EQ(text(during, 1107), "Auto Test...");
    EXPECT_EQ(control(during, 1226).value("min").toInt(), 1);
    EXPECT_EQ(control(during, 1226).value("max").toInt(), 70);
    EXPECT_EQ(ready.value("dialog").toInt(), 147);
}

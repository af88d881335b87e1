#include "app/commandline.h"

#include <gtest/gtest.h>

TEST(CommandLineParsing, VirtualTimeNeedsADriverAndAValidLocalTime) {
    const CommandLine driven =
        parseCommandLine({"quorin", "--automation", "--virtual-time=2026-01-05T09:05:03"});
    EXPECT_TRUE(driven.error.empty());
    EXPECT_EQ(driven.options.automation, AppOptions::Front::Stdio);
    EXPECT_EQ(driven.options.timeMode, TimeMode::Virtual);
    EXPECT_EQ(driven.options.startSeconds, parseLocalTime("2026-01-05T09:05:03"));

    const CommandLine now = parseCommandLine({"quorin", "--automation", "--virtual-time"});
    EXPECT_EQ(now.options.timeMode, TimeMode::Virtual);
    EXPECT_FALSE(now.options.startSeconds);

    // Nothing would move a virtual clock without a driver: it runs from its start.
    const CommandLine alone = parseCommandLine({"quorin", "--virtual-time=2026-01-05T09:05:03"});
    EXPECT_EQ(alone.options.timeMode, TimeMode::Host);
    EXPECT_TRUE(alone.options.startSeconds);

    EXPECT_TRUE(parseCommandLine({"quorin", "--fullscreen"}).options.fullscreen);
    EXPECT_TRUE(parseCommandLine({"quorin", "-h"}).help);
    EXPECT_FALSE(parseCommandLine({"quorin", "--automation", "extra"}).error.empty());
}

TEST(CommandLineParsing, LocalTimesAreCheckedFieldByField) {
    EXPECT_EQ(*parseLocalTime("2026-01-06T00:00:00") - *parseLocalTime("2026-01-05T00:00:00"), 86400);
    EXPECT_EQ(*parseLocalTime("2026-01-05T09:05:03") - *parseLocalTime("2026-01-05T09:05:00"), 3);
    for (const char* bad :
         {"2026-02-30T00:00:00", "2026-13-01T00:00:00", "2026-01-05T24:00:00", "2026-01-05 09:05:03",
          "2026-01-05T09:05:03Z", "2026-01-05T09:05", "", "1969-12-31T23:59:59"})
        EXPECT_FALSE(parseLocalTime(bad)) << bad;
}

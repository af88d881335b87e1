/*
 * Turns argument lists into options and checks the fields that come out, with no program started.
 * A bad argument shows up as a non-empty error text, so accepted and refused input are told apart
 * by that one field. The last test also changes the process environment to steer the default data
 * path, and puts it back before it ends.
 */
#include "app/commandline.h"
#include "app/keptdata.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(CommandLineParsing, VirtualTimeNeedsADriverAndAValidLocalTime) {
    const CommandLine driven =
        parseCommandLine({"quorin", "--automation", "--virtual-time=2026-01-05T09:05:03"});
    EXPECT_TRUE(driven.error.empty());
    EXPECT_EQ(driven.options.automation, AppOptions::Front::Stdio);
    EXPECT_EQ(driven.options.timeMode, TimeMode::Virtual);
    EXPECT_EQ(driven.options.startSeconds, parseLocalTime("2026-01-05T09:05:03"));

    const CommandLine now = parseCommandLine({"quorin", "--automation", "--virtual-time"});
    EXPECT_EQ(now.options.timeMode, TimeMode::Virtual);
    // An absent start is kept apart from a given one: the mode is virtual, but no start time is
    // set.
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
    // Only differences are compared, one day being 86400 seconds, so no absolute number of seconds
    // is written into the test.
    EXPECT_EQ(*parseLocalTime("2026-01-06T00:00:00") - *parseLocalTime("2026-01-05T00:00:00"), 86400);
    EXPECT_EQ(*parseLocalTime("2026-01-05T09:05:03") - *parseLocalTime("2026-01-05T09:05:00"), 3);
    // Among these are a day and a month that do not exist, hour 24, a space in place of the T, a
    // trailing zone letter, missing seconds and a time before 1970. The whole text must match, not
    // just its start.
    for (const char* bad :
         {"2026-02-30T00:00:00", "2026-13-01T00:00:00", "2026-01-05T24:00:00", "2026-01-05 09:05:03",
          "2026-01-05T09:05:03Z", "2026-01-05T09:05", "", "1969-12-31T23:59:59"})
        EXPECT_FALSE(parseLocalTime(bad)) << bad;
}

TEST(CommandLineParsing, TrainingSeedAndDrift) {
    const CommandLine plain = parseCommandLine({"quorin"});
    EXPECT_FALSE(plain.options.training);
    EXPECT_EQ(plain.options.trainingModel.seed, 1u);
    EXPECT_EQ(plain.options.trainingModel.driftPercentPerDay, -1.0);

    const CommandLine training =
        parseCommandLine({"quorin", "--training", "--seed=18446744073709551615", "--drift=0.5"});
    EXPECT_TRUE(training.error.empty());
    EXPECT_TRUE(training.options.training);
    // This is 2^64 - 1, the largest seed that fits. One more, ending in 616, is in the list of bad
    // options below, so an overflow must be refused and not wrap to 0.
    EXPECT_EQ(training.options.trainingModel.seed, 18446744073709551615u);
    EXPECT_EQ(training.options.trainingModel.driftPercentPerDay, 0.5);
    // An explicit zero has to survive as zero and not fall back to the default of -1.
    EXPECT_EQ(parseCommandLine({"quorin", "--drift=0"}).options.trainingModel.driftPercentPerDay, 0.0);

    for (const char* bad : {"--seed=", "--seed=-1", "--seed=1x", "--seed=18446744073709551616", "--drift=",
                            "--drift=abc", "--drift=1,5", "--drift=1e999", "--seed", "--drift"})
        EXPECT_FALSE(parseCommandLine({"quorin", bad}).error.empty()) << bad;

    const std::string help = commandLineHelp();
    for (const char* option : {"--training", "--seed=N", "--drift=PERCENT_PER_DAY"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

TEST(CommandLineParsing, DataWithAndWithoutAFile) {
    EXPECT_FALSE(parseCommandLine({"quorin"}).options.dataFile);
    const CommandLine bare = parseCommandLine({"quorin", "--data"});
    ASSERT_TRUE(bare.options.dataFile);
    EXPECT_EQ(*bare.options.dataFile, "");
    EXPECT_EQ(*parseCommandLine({"quorin", "--data=/x/y z.sqlite"}).options.dataFile, "/x/y z.sqlite");
    EXPECT_FALSE(parseCommandLine({"quorin", "--data="}).error.empty());

    // Without a file the data go to the user's data folder, which --help names.
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may no longer be valid once setenv changes the
    // variable.
    const std::string restore = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(KeptData::defaultPath(), "/data/home/quorin/quorin.sqlite");
    EXPECT_NE(commandLineHelp().find("--data[=FILE]"), std::string::npos);
    EXPECT_NE(commandLineHelp().find("/data/home/quorin/quorin.sqlite"), std::string::npos);
    unsetenv("XDG_DATA_HOME");
    const std::string fallback = KeptData::defaultPath();
    // The expected ending is 34 characters long. Comparing just that part leaves the home folder
    // in front of it free to differ between machines.
    EXPECT_EQ(fallback.substr(fallback.size() - 34), "/.local/share/quorin/quorin.sqlite");
    // If the variable was not set before, the unsetenv above has already put things back.
    if (saved)
        setenv("XDG_DATA_HOME", restore.c_str(), 1);
}

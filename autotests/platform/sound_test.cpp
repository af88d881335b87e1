#include "platform/clock.h"
#include "platform/sound.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

// Without an audio device the sound stays silent, raises nothing, and is still recorded
// with its program time.
TEST(Sound, PlaysQuietlyAndRecordsEachSoundWithItsTime) {
    Clock clock(TimeMode::Virtual, 0);
    SoundService sound(clock);
    sound.play("question", "dialog-question");
    clock.advanceTo(1500);
    sound.play("question", "dialog-question");
    const auto played = sound.played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].ms, 0);
    EXPECT_EQ(played[1].ms, 1500);
    EXPECT_EQ(played[1].name, "question");
}

// Where nothing could be heard (no sound server, no playback device, no sound configuration of
// the machine's own) a sound leaves the standard error alone: no complaint about a missing
// sound card at every alarm beat.
TEST(Sound, WithNowhereToPlayItSaysNothing) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error))
        if (entry.path().filename().string().starts_with("pcmC"))
            GTEST_SKIP() << "this machine has a sound device";
    for (const char* path : {"/etc/asound.conf", "/dev/dsp", "/run/pulse/native"})
        if (std::filesystem::exists(path, error))
            GTEST_SKIP() << "this machine has " << path;

    // A runtime folder and a home with no sound server and no sound configuration in them.
    QTemporaryDir runtime;
    QTemporaryDir home;
    ASSERT_TRUE(runtime.isValid() && home.isValid());
    struct Variable {
        const char* name;
        const char* value;
        std::optional<std::string> was;
    };
    const std::string runtimePath = runtime.path().toStdString();
    const std::string homePath = home.path().toStdString();
    std::vector<Variable> variables{{"XDG_RUNTIME_DIR", runtimePath.c_str(), {}},
                                    {"HOME", homePath.c_str(), {}},
                                    {"PULSE_SERVER", nullptr, {}},
                                    {"ALSA_CONFIG_PATH", nullptr, {}}};
    for (Variable& v : variables) {
        if (const char* was = std::getenv(v.name))
            v.was = was;
        v.value ? setenv(v.name, v.value, 1) : unsetenv(v.name);
    }

    testing::internal::CaptureStderr();
    {
        Clock clock(TimeMode::Virtual, 0);
        SoundService sound(clock);
        for (int beat = 0; beat < 3; ++beat)
            sound.play("question", "dialog-question");
        EXPECT_EQ(sound.played().size(), 3u);
    }
    const std::string said = testing::internal::GetCapturedStderr();

    for (const Variable& v : variables)
        v.was ? setenv(v.name, v.was->c_str(), 1) : unsetenv(v.name);
    EXPECT_EQ(said, "");
}

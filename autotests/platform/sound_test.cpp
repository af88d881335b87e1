#include "platform/clock.h"
#include "platform/sound.h"

#include <gtest/gtest.h>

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

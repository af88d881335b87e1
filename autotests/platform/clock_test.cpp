/*
 * Exercises Clock and TimerService together, in virtual and in host mode. In virtual mode a test
 * moves time itself, with advanceTo or pause, and then calls fireNextDue to run the timers that
 * have come due, so exact milliseconds can be checked. In host mode the ticks arrive while Qt
 * waits in qWaitFor or qWait, so those tests allow some slack. A timer is known by an owner number
 * and an id together. The clock must outlive the timer service, which is built on it.
 */
#include "platform/clock.h"
#include "platform/timerservice.h"

#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Lets virtual time pass up to `until` the way the automation engine does: to the next due
// timer, firing every timer due by then, one at a time.
void runTimersUntil(Clock& clock, TimerService& timers, std::int64_t until) {
    for (;;) {
        // Runs dry before nextDue is read, because a callback may kill or restart timers and so
        // change which one comes next.
        while (timers.fireNextDue()) {
        }
        const auto next = timers.nextDue();
        if (!next || *next > until)
            break;
        clock.advanceTo(*next);
    }
    // The last due timer may lie short of the limit, or there may be none at all; the caller still
    // finds the clock at `until`.
    clock.advanceTo(until);
}

// One recorded event and the program time at which it ran; the defaulted comparison lets a whole
// run be checked as one vector.
struct Tick {
    std::string name;
    std::int64_t ms;
    bool operator==(const Tick&) const = default;
};

} // namespace

// The tie at 300 ms shows the rule: "slow" was started first, so it precedes "fast" and "other
// window", though those two have already ticked twice. Id 1 is used by owners 1 and 2 at once
// without a clash.
TEST(VirtualTimers, FireInDueOrderWithTiesInStartOrder) {
    Clock clock(TimeMode::Virtual);
    TimerService timers(clock);
    std::vector<Tick> ticks;
    auto record = [&](const char* name) {
        return [&, name](int) { ticks.push_back({name, clock.elapsedMs()}); };
    };
    timers.start(1, 1, 300, record("slow"));
    timers.start(1, 2, 100, record("fast"));
    timers.start(2, 1, 100, record("other window"));
    runTimersUntil(clock, timers, 300);
    const std::vector<Tick> expected{{"fast", 100},         {"other window", 100}, {"fast", 200},
                                     {"other window", 200}, {"slow", 300},         {"fast", 300},
                                     {"other window", 300}};
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(clock.elapsedMs(), 300);
}

TEST(VirtualTimers, OneShotKilledInItsFirstTickFiresOnceAndMayKillAnotherDue) {
    Clock clock(TimeMode::Virtual);
    TimerService timers(clock);
    int oneShot = 0, victim = 0;
    // Killing a timer from inside its own callback must work, since this is how a one-shot is
    // made. Both timers are due at 100 ms and this one started first, so its kill reaches timer 2
    // before that can fire.
    timers.start(1, 1, 100, [&](int id) {
        ++oneShot;
        timers.kill(1, id);
        timers.kill(1, 2); // due at the same moment: it must not fire now
    });
    timers.start(1, 2, 100, [&](int) { ++victim; });
    runTimersUntil(clock, timers, 1000);
    EXPECT_EQ(oneShot, 1);
    EXPECT_EQ(victim, 0);
    EXPECT_FALSE(timers.isRunning(1, 1));
    EXPECT_FALSE(timers.nextDue());
}

// Ten periods of 100 ms pass in one jump, yet only one tick comes. The next is due at 1000 + 100 =
// 1100, and restarting the same id with 500 ms replaces that with 1000 + 500 = 1500.
TEST(VirtualTimers, ATickMissedWhileHeldComesOnceAndRestartingResetsTheDueTime) {
    Clock clock(TimeMode::Virtual);
    TimerService timers(clock);
    int ticks = 0;
    timers.start(1, 1, 100, [&](int) { ++ticks; });
    clock.advanceTo(1000); // the program was held in a pause
    while (timers.fireNextDue()) {
    }
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(timers.nextDue(), 1100);
    timers.start(1, 1, 500, [&](int) { ++ticks; });
    EXPECT_EQ(timers.nextDue(), 1500);
    timers.killAll(1);
    EXPECT_FALSE(timers.nextDue());
}

TEST(HostTimers, OneShotKilledInsideItsOwnTickFiresOnce) {
    Clock clock(TimeMode::Host);
    TimerService timers(clock);
    int ticks = 0;
    timers.start(1, 1, 1, [&](int id) {
        ++ticks;
        timers.kill(1, id);
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks > 0; }, 10000));
    QTest::qWait(30); // room for the ticks that must not come
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(timers.isRunning(1, 1));
}

TEST(HostTimers, OnTheSecondTicksOnceAfterEachTurnOfTheSecondAndSeesTheNewSecond) {
    Clock clock(TimeMode::Host);
    TimerService timers(clock);
    std::vector<std::int64_t> seconds;
    std::vector<int> lateness;
    std::int64_t started = 0;
    // Started clear of a turn, and again should a loaded machine hold the start across one.
    for (int attempt = 0; attempt < 10; ++attempt) {
        // Keeps at least 300 ms between the start and the next turn, so that the start is unlikely
        // to straddle it; the extra 10 ms carries the wait past the turn.
        if (clock.msToNextSecond() < 300)
            QTest::qWait(clock.msToNextSecond() + 10);
        // Read before the start and compared again after it: only if both fall in the same second
        // is `started + 1` the right second for the first tick.
        started = clock.nowSeconds();
        timers.start(
            1, 1, 100,
            [&](int) {
                seconds.push_back(clock.nowSeconds());
                // Milliseconds since the last turn: with 990 ms left to the next one, the tick
                // came 10 ms late.
                lateness.push_back(1000 - clock.msToNextSecond());
            },
            HostCadence::OnTheSecond);
        if (clock.nowSeconds() == started)
            break;
        timers.kill(1, 1);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return seconds.size() >= 2; }, 10000));
    timers.kill(1, 1);
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_EQ(seconds[0], started + 1) << "the first tick waits for the turn and sees the new second";
    EXPECT_EQ(seconds[1], seconds[0] + 1) << "one tick a second";
    // The figure itself (a few ms on a quiet machine) is bench/timing_bench's; this bound only
    // says that the tick belongs to the second it follows, and holds on a loaded machine.
    for (int late : lateness)
        EXPECT_LT(late, 700) << "ms after the turn";
}

// The cadence has no effect in virtual mode: by 1050 ms a 100 ms timer has ticked at 100, 200 and
// so on up to 1000, ten times. On a turn msToNextSecond gives a full 1000, not 0; 50 ms after one
// it gives 950.
TEST(VirtualTimers, OnTheSecondStillTicksEveryPeriod) {
    Clock clock(TimeMode::Virtual, 1767603903);
    TimerService timers(clock);
    int ticks = 0;
    timers.start(
        1, 1, 100, [&](int) { ++ticks; }, HostCadence::OnTheSecond);
    EXPECT_EQ(clock.msToNextSecond(), 1000);
    runTimersUntil(clock, timers, 1050);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(clock.msToNextSecond(), 950);
}

TEST(VirtualClock, LocalTimeFollowsProgramTimeAndTheInstrumentOffset) {
    Clock clock(TimeMode::Virtual, 1767603903);
    EXPECT_EQ(clock.nowSeconds(), 1767603903);
    // Part seconds are dropped: 1999 ms adds one second, not two.
    clock.advanceTo(1999);
    EXPECT_EQ(clock.nowSeconds(), 1767603904);
    clock.advanceTo(500); // never backwards
    EXPECT_EQ(clock.elapsedMs(), 1999);
    clock.setOffsetSeconds(3600);
    EXPECT_EQ(clock.nowSeconds(), 1767603904 + 3600);
}

// Worker "first" wakes at 300 and 300 + 500 = 800, "second" at 200 and 200 + 2000 = 2200, so a
// pause to 1000 meets three wakes and leaves one pending. Each note reads the clock after waking,
// so the pause has to hold time at a deadline until the woken worker sleeps again or finishes.
TEST(VirtualClock, PauseAdvancesAtOnceAndWakesWorkersDueMeanwhileInOrder) {
    Clock clock(TimeMode::Virtual);
    std::mutex mutex;
    std::vector<Tick> wakes;
    auto note = [&](const char* name) {
        std::lock_guard lock(mutex);
        wakes.push_back({name, clock.elapsedMs()});
    };
    // Registered here and not inside the thread, so that the clock already counts the worker if
    // the pause begins before the thread has reached its first sleep.
    clock.registerWorker();
    std::thread first([&] {
        clock.workerSleep(300);
        note("first");
        clock.workerSleep(500);
        note("first again");
        clock.workerFinished();
    });
    clock.registerWorker();
    std::thread second([&] {
        clock.workerSleep(200);
        note("second");
        clock.workerSleep(2000); // still asleep when the pause ends
        note("second again");
        clock.workerFinished();
    });
    const auto wallStart = std::chrono::steady_clock::now();
    clock.pause(1000);
    const auto wall = std::chrono::steady_clock::now() - wallStart;
    EXPECT_EQ(clock.elapsedMs(), 1000);
    EXPECT_LT(wall, std::chrono::milliseconds(1000)) << "waiting for real would take the whole second";
    {
        std::lock_guard lock(mutex);
        const std::vector<Tick> expected{{"second", 200}, {"first", 300}, {"first again", 800}};
        EXPECT_EQ(wakes, expected);
    }
    EXPECT_EQ(clock.nextWorkerDeadline(), 2200);
    EXPECT_EQ(clock.workerCount(), 1);
    clock.advanceTo(2200);
    EXPECT_EQ(wakes.back(), (Tick{"second again", 2200}));
    first.join();
    second.join();
    EXPECT_EQ(clock.workerCount(), 0);
}

// At 1500 ms one whole second has passed, at 3500 ms three, so the time set in between moves on by
// two seconds, from 1804155630 to 1804155632. Elapsed time stays at 1500 through the setting, so
// timers and sleeps measured on it are not disturbed.
TEST(ProgramTime, SettingTheLocalTimeMovesOnlyTheOffset) {
    Clock virtualClock(TimeMode::Virtual, 1767603903);
    virtualClock.pause(1500);
    virtualClock.setNowSeconds(1804155630);
    EXPECT_EQ(virtualClock.nowSeconds(), 1804155630);
    EXPECT_EQ(virtualClock.elapsedMs(), 1500);
    virtualClock.pause(2000);
    EXPECT_EQ(virtualClock.nowSeconds(), 1804155632);

    Clock hostClock(TimeMode::Host);
    const std::int64_t host = static_cast<std::int64_t>(std::time(nullptr));
    hostClock.setNowSeconds(host - 86400);
    // The host clock runs on between the calls, hence a tolerance of two seconds instead of
    // equality.
    EXPECT_NEAR(static_cast<double>(hostClock.offsetSeconds()), -86400.0, 2.0);
    EXPECT_NEAR(static_cast<double>(hostClock.nowSeconds()), static_cast<double>(host - 86400), 2.0);
}

// The limit caps only the reported local time. An hour would lead far past it, and so would the
// later setting; both read as kLastSecond. It does not stick, as an earlier time can be set
// afterwards.
TEST(VirtualClock, StopsAtTheLastSecondItKeeps) {
    Clock clock(TimeMode::Virtual, Clock::kLastSecond - 2);
    clock.advanceTo(1000);
    EXPECT_EQ(clock.nowSeconds(), Clock::kLastSecond - 1);
    clock.advanceTo(3600 * 1000);
    EXPECT_EQ(clock.nowSeconds(), Clock::kLastSecond);
    EXPECT_EQ(clock.elapsedMs(), 3600 * 1000) << "program time runs on";
    clock.setNowSeconds(Clock::kLastSecond + 86400);
    EXPECT_EQ(clock.nowSeconds(), Clock::kLastSecond);
    clock.setNowSeconds(1767603903);
    EXPECT_EQ(clock.nowSeconds(), 1767603903);
}

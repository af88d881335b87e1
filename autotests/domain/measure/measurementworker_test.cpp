/*
 * Checks the worker that times a measurement: it posts a tick for each second from 0 to the
 * length, waits after each one, and finally posts done. Window, stop request and current
 * generation are shared through the TestSession, and the worker looks at them again as it goes. A
 * recording pacer replaces the real waits and can change the session during a chosen wait, so
 * stops and restarts happen at an exact tick. The last test uses a real second thread.
 */
#include "domain/measure/measurementmessage.h"
#include "domain/measure/measurementworker.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The generation is left out and recorded separately, so that the expected posts can be written
// without it.
struct Post {
    WindowHandle target;
    unsigned message;
    int code;
    int second;
    bool operator==(const Post&) const = default;
};

class RecordingPacer : public MeasurementPacer {
public:
    std::vector<Post> posts;
    std::vector<std::uint32_t> generations;
    std::vector<int> sleeps;
    // Runs during the wait after the given tick (counted from 0).
    std::function<void(int tick)> duringWait;

    void post(WindowHandle target, const MeasurementMessage& m) override {
        posts.push_back({target, WM_MEASUREMENT, m.code, m.second});
        generations.push_back(m.generation);
    }
    // The wait is recorded first, so the size minus one is the number of the tick just posted:
    // after the first wait the size is 1 and duringWait gets 0.
    void sleepMs(int ms) override {
        sleeps.push_back(ms);
        // Calling an empty std::function throws, and many tests set none.
        if (duringWait) {
            duringWait(static_cast<int>(sleeps.size()) - 1);
        }
    }
};

Post tick(int i, WindowHandle target = 7) {
    return {target, WM_MEASUREMENT, MEASUREMENT_TICK, i};
}
Post done(int n, WindowHandle target = 7) {
    return {target, WM_MEASUREMENT, MEASUREMENT_DONE, n};
}

class WorkerTest : public ::testing::Test {
protected:
    WorkerTest() { session.screenWindow = 7; }
    // Runs the worker to its end on the calling thread. Each call starts a new generation, so the
    // worker begins as the current measurement.
    void run(int seconds) { measurementWorker(session, seconds, beginMeasurement(session), pacer); }

    TestSession session;
    RecordingPacer pacer;
};

TEST_F(WorkerTest, PostsOneTickPerSecondThenDoneEachWithItsGeneration) {
    // Uses up the first generation, so that run gets 2. A worker that posted a fixed 1 would
    // otherwise pass.
    beginMeasurement(session);
    run(2);
    EXPECT_EQ(pacer.posts, (std::vector<Post>{tick(0), tick(1), tick(2), done(2)}));
    EXPECT_EQ(pacer.generations, (std::vector<std::uint32_t>(4, 2)));
    EXPECT_EQ(pacer.sleeps, (std::vector<int>{1000, 1000, 1000}));
}

// The three values must survive packing into the two message parameters. The cases take the
// limits: the largest second with the largest generation, and a second of -1, whose sign must come
// back without disturbing the generation.
TEST(MeasurementMessageTest, ParametersCarryCodeSecondAndGeneration) {
    for (const MeasurementMessage m : {MeasurementMessage{MEASUREMENT_TICK, 0, 1},
                                       MeasurementMessage{MEASUREMENT_DONE, 2147483647, 4294967295u},
                                       MeasurementMessage{MEASUREMENT_TICK, -1, 7}}) {
        const MeasurementMessage back = readMeasurementMessage(measurementWParam(m), measurementLParam(m));
        EXPECT_EQ(back.code, m.code);
        EXPECT_EQ(back.second, m.second);
        EXPECT_EQ(back.generation, m.generation);
    }
}

TEST_F(WorkerTest, ZeroSecondsIsOneTickThenDone) {
    run(0);
    EXPECT_EQ(pacer.posts, (std::vector<Post>{tick(0), done(0)}));
    EXPECT_EQ(pacer.sleeps.size(), 1u);
}

// The length is below the first tick, 0, so there is no tick, no wait and not even a done.
TEST_F(WorkerTest, NegativeLengthPostsNothing) {
    run(-1);
    EXPECT_TRUE(pacer.posts.empty());
    EXPECT_TRUE(pacer.sleeps.empty());
}

TEST_F(WorkerTest, ReadsTheTargetWindowForEveryMessage) {
    // The window changes during the wait after tick 0. Tick 1 and done must go to the new window,
    // so the worker can't keep the handle it started with.
    pacer.duringWait = [&](int i) {
        if (i == 0) {
            session.screenWindow = 9;
        }
    };
    run(1);
    EXPECT_EQ(pacer.posts, (std::vector<Post>{tick(0, 7), tick(1, 9), done(1, 9)}));
}

// The stop arrives in the wait after tick 1, so tick 2 is never posted. The worker clears the
// request itself, which keeps it from ending the next measurement.
TEST_F(WorkerTest, StopRequestEndsWithoutDoneAndIsCleared) {
    pacer.duringWait = [&](int i) {
        if (i == 1) {
            session.abortRequested = 1;
        }
    };
    run(5);
    EXPECT_EQ(pacer.posts, (std::vector<Post>{tick(0), tick(1)}));
    EXPECT_EQ(session.abortRequested.load(), 0);
}

// Tick 2 is the last one of this length. The stop must also be checked after the final wait, or a
// stopped measurement would still report done.
TEST_F(WorkerTest, StopDuringTheLastSecondSuppressesDone) {
    pacer.duringWait = [&](int i) {
        if (i == 2) {
            session.abortRequested = 1;
        }
    };
    run(2);
    EXPECT_EQ(pacer.posts, (std::vector<Post>{tick(0), tick(1), tick(2)}));
}

// The stop request belongs to the newer measurement. The old worker therefore has to check its
// generation before it looks at the request; in the other order it would clear a stop meant for
// its successor.
TEST_F(WorkerTest, SupersededMeasurementPostsNothingMoreAndLeavesStopRequest) {
    pacer.duringWait = [&](int i) {
        if (i == 1) {
            beginMeasurement(session);  // a new measurement started...
            session.abortRequested = 1; // ...and Stop was pressed for it
        }
    };
    run(5);
    EXPECT_EQ(pacer.posts, (std::vector<Post>{tick(0), tick(1)}));
    EXPECT_EQ(session.abortRequested.load(), 1);
}

// Closing the screen ends the worker without a stop request: after the wait it finds that its
// measurement is no longer current.
TEST_F(WorkerTest, ClosedScreenEndsTheMeasurement) {
    pacer.duringWait = [&](int i) {
        if (i == 0) {
            endMeasurements(session);
        }
    };
    run(3);
    EXPECT_EQ(pacer.posts, (std::vector<Post>{tick(0)}));
}

// The generation is already out of date when the worker starts, so it has to be checked before the
// first tick too.
TEST_F(WorkerTest, StaleGenerationPostsNothing) {
    const std::uint32_t stale = beginMeasurement(session);
    beginMeasurement(session);
    measurementWorker(session, 3, stale, pacer);
    EXPECT_TRUE(pacer.posts.empty());
}

TEST(MeasurementWorkerThread, StopFromAnotherThreadEndsTheWorker) {
    // The worker on its own thread, the stop request from this one.
    TestSession session;
    session.screenWindow = 3;
    class ThreadPacer : public MeasurementPacer {
    public:
        // Counted on the worker's thread and read on this one, hence atomic.
        std::atomic<int> ticks{0};
        std::atomic<int> dones{0};
        void post(WindowHandle, const MeasurementMessage& m) override {
            (m.code == MEASUREMENT_TICK ? ticks : dones).fetch_add(1);
        }
        void sleepMs(int) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    } pacer;
    const std::uint32_t generation = beginMeasurement(session);
    // At this length the worker can't finish by itself within the test, so its end must come from
    // the stop. It uses the session and the pacer by reference, and join below makes sure that it
    // has ended before they are destroyed.
    std::thread worker([&] { measurementWorker(session, 1'000'000, generation, pacer); });
    // Waits for three ticks so that the stop reaches a worker that is already running, not one
    // about to start.
    while (pacer.ticks.load() < 3) {
        std::this_thread::yield();
    }
    session.abortRequested = 1;
    worker.join();
    EXPECT_EQ(pacer.dones.load(), 0);
    EXPECT_EQ(session.abortRequested.load(), 0);
}

} // namespace

// The measurement workers' threads: owned, joined when they have ended, and all joined when
// their owner goes, whatever they were doing.
#include "domain/measure/testsession.h"
#include "platform/measurementthread.h"
#include "support/probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

void waitForNoWorker(Clock& clock) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (clock.workerCount() > 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(MeasurementThreads, EndedWorkersAreJoinedWhenTheNextStarts) {
    probe::Services s;
    TestSession session;
    MeasurementThreads threads(s.ui);
    threads.start(session, -1, beginMeasurement(session)); // no measurement: ends at once
    waitForNoWorker(s.clock);
    ASSERT_EQ(s.clock.workerCount(), 0);
    threads.start(session, -1, beginMeasurement(session));
    EXPECT_EQ(threads.count(), 1u);
}

class MeasurementThreadsAtExit : public ::testing::TestWithParam<TimeMode> {};

TEST_P(MeasurementThreadsAtExit, EveryWorkerIsWokenAndJoinedWhenTheOwnerGoes) {
    probe::Services s(GetParam());
    TestSession first, second;
    const std::int64_t programTime = s.clock.elapsedMs();
    std::optional<MeasurementThreads> threads(std::in_place, s.ui);
    threads->start(first, 1000, beginMeasurement(first));
    threads->start(second, 1000, beginMeasurement(second));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // both asleep by now
    EXPECT_EQ(s.clock.workerCount(), 2);
    const auto start = std::chrono::steady_clock::now();
    threads.reset(); // the owner goes
    const auto teardown = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(s.clock.workerCount(), 0) << "every worker has ended when its owner is gone";
    if (GetParam() == TimeMode::Virtual) {
        // A virtual sleeper ends only when the clock reaches its deadline or it is woken.
        EXPECT_EQ(s.clock.elapsedMs(), programTime) << "sleeping workers are woken, not waited for";
    } else {
        // Each sleeps a second between readings; waiting one out would take most of it. The
        // figure itself is bench/timing_bench's.
        EXPECT_LT(teardown, std::chrono::milliseconds(500)) << "sleeping workers are woken, not waited for";
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MeasurementThreadsAtExit,
                         ::testing::Values(TimeMode::Virtual, TimeMode::Host), [](const auto& testCase) {
                             return testCase.param == TimeMode::Virtual ? "Virtual" : "Host";
                         });

} // namespace

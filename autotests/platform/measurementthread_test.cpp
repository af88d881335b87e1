// The measurement workers' threads: owned, joined when they have ended, and all joined when
// their owner goes, whatever they were doing.
#include "measure/testsession.h"
#include "platform/measurementthread.h"
#include "support/probe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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
    const auto start = std::chrono::steady_clock::now();
    {
        MeasurementThreads threads(s.ui);
        threads.start(first, 1000, beginMeasurement(first));
        threads.start(second, 1000, beginMeasurement(second));
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // both asleep by now
        EXPECT_EQ(s.clock.workerCount(), 2);
    }
    EXPECT_EQ(s.clock.workerCount(), 0) << "every worker has ended when its owner is gone";
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900))
        << "sleeping workers are woken, not waited for";
}

INSTANTIATE_TEST_SUITE_P(Modes, MeasurementThreadsAtExit,
                         ::testing::Values(TimeMode::Virtual, TimeMode::Host), [](const auto& testCase) {
                             return testCase.param == TimeMode::Virtual ? "Virtual" : "Host";
                         });

} // namespace

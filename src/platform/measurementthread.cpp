/*
 * Gives each measurement a thread and links it to the program through a pacer on that thread's own
 * stack. start() enters the worker with the clock; its thread then measures, sets its flag and
 * reports back to the clock. That flag tells joinEnded() and the destructor which entries are
 * finished.
 */
#include "platform/measurementthread.h"

#include "domain/measure/measurementworker.h"
#include "platform/clock.h"
#include "platform/windowregistry.h"

namespace {
class ThreadPacer : public MeasurementPacer {
public:
    ThreadPacer(WindowRegistry& windows, Clock& clock) : m_windows(windows), m_clock(clock) {}
    void post(WindowHandle target, const MeasurementMessage& message) override {
        m_windows.post(target, WM_MEASUREMENT, measurementWParam(message), measurementLParam(message));
    }
    void sleepMs(int ms) override { m_clock.workerSleep(ms); }

private:
    WindowRegistry& m_windows;
    Clock& m_clock;
};
} // namespace

MeasurementThreads::~MeasurementThreads() {
    for (Worker& w : m_workers)
        if (!w.ended.load())
            endMeasurements(*w.session);
    // Must precede the joins, which would otherwise wait on a worker still asleep in
    // workerSleep().
    m_ui.clock.shutdown();
    m_workers.clear(); // each jthread joins as it goes
}

void MeasurementThreads::joinEnded() {
    // Erasing an entry joins its thread, which has at most workerFinished() left to run.
    m_workers.remove_if([](const Worker& w) { return w.ended.load(); });
}

void MeasurementThreads::start(TestSession& session, int seconds, std::uint32_t generation) {
    joinEnded();
    Clock& clock = m_ui.clock;
    WindowRegistry& windows = m_ui.windows;
    clock.registerWorker();
    // A list entry never moves, so the thread's reference to its flag stays valid while others
    // come and go.
    Worker& worker = m_workers.emplace_back();
    worker.session = &session;
    worker.thread = std::jthread([&clock, &windows, &session, &ended = worker.ended, seconds, generation] {
        ThreadPacer pacer(windows, clock);
        measurementWorker(session, seconds, generation, pacer);
        ended = true; // the thread's own Worker entry outlives it: its destructor joins first
        clock.workerFinished();
    });
}

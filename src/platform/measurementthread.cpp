#include "platform/measurementthread.h"

#include "measure/measurementworker.h"
#include "platform/clock.h"
#include "platform/windowregistry.h"

#include <thread>

namespace {
class ThreadPacer : public MeasurementPacer {
public:
    ThreadPacer(WindowRegistry& windows, Clock& clock) : m_windows(windows), m_clock(clock) {}
    void post(WindowHandle target, unsigned message, int code, int second) override {
        m_windows.post(target, message, code, second);
    }
    void sleepMs(int ms) override { m_clock.workerSleep(ms); }

private:
    WindowRegistry& m_windows;
    Clock& m_clock;
};
} // namespace

void startMeasurementThread(UiContext& ui, TestSession& session, int seconds, std::uint32_t generation) {
    Clock& clock = ui.clock;
    WindowRegistry& windows = ui.windows;
    clock.registerWorker();
    std::thread([&clock, &windows, &session, seconds, generation] {
        ThreadPacer pacer(windows, clock);
        measurementWorker(session, seconds, generation, pacer);
        clock.workerFinished();
    }).detach();
}

#pragma once
#include "domain/measure/testsession.h"
#include "platform/uicontext.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <thread>

// The measurement workers, each on a thread of its own that this object owns. A worker posts
// its messages through the window registry and sleeps through the program clock, so under
// virtual time it follows the virtual clock. Workers that have ended are joined when the
// next one starts; the destructor ends every measurement still running, wakes every sleeper
// for good and joins them all, so no worker outlives the clock, the registry or the session
// it uses.
class MeasurementThreads {
public:
    explicit MeasurementThreads(UiContext& ui) : m_ui(ui) {}
    ~MeasurementThreads();
    MeasurementThreads(const MeasurementThreads&) = delete;
    MeasurementThreads& operator=(const MeasurementThreads&) = delete;

    // Starts a worker measuring `seconds` seconds as measurement `generation` of session
    // (user-interface thread).
    void start(TestSession& session, int seconds, std::uint32_t generation);
    // Workers started and not yet joined.
    std::size_t count() const { return m_workers.size(); }

private:
    struct Worker {
        TestSession* session = nullptr;
        std::atomic<bool> ended{false};
        std::jthread thread;
    };
    void joinEnded();

    UiContext& m_ui;
    std::list<Worker> m_workers;
};

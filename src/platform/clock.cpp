/*
 * Keeps program time in host or virtual mode and keeps worker threads in step with the virtual
 * one. In virtual mode pause and advanceTo move m_virtualNow, wake sleepers through m_wake, then
 * wait on m_settled until the workers are asleep again or gone. workerSleep is the other side: it
 * records a deadline, gives up its place in m_running and waits. One mutex guards the virtual
 * time, the offset, the deadlines and the counters.
 */
#include "platform/clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace {

// The computer's time in milliseconds; its whole seconds are the host's seconds, so that a
// timer set to the turn of a second finds the new second there.
std::int64_t hostMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t hostSeconds() {
    const std::int64_t ms = hostMs();
    // Division truncates toward zero, so moments before 1970 need one less: -1500 ms gives -1 with
    // remainder -500, hence -2.
    return ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
}

} // namespace

Clock::Clock(TimeMode mode, std::int64_t startSeconds)
    : m_mode(mode), m_startSeconds(startSeconds), m_hostStart(std::chrono::steady_clock::now()) {}

// Host mode measures with the steady clock, so setting the computer's clock does not disturb
// elapsed time.
std::int64_t Clock::elapsedMs() const {
    if (m_mode == TimeMode::Virtual) {
        std::lock_guard lock(m_mutex);
        return m_virtualNow;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 m_hostStart)
        .count();
}

std::int64_t Clock::nowSeconds() const {
    std::lock_guard lock(m_mutex);
    const std::int64_t base =
        m_mode == TimeMode::Virtual ? m_startSeconds + m_virtualNow / 1000 : hostSeconds();
    // With start 100, 2500 virtual ms and offset 10 this is 100 + 2 + 10 = 112.
    return std::min(base + m_offsetSeconds, kLastSecond);
}

// The offset is in whole seconds and cannot shift the turn. At 2300 ms the answer is 700; exactly
// on a turn it is 1000, not 0, so a timer set with it does not fire at once.
int Clock::msToNextSecond() const {
    if (m_mode == TimeMode::Virtual) {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(1000 - m_virtualNow % 1000);
    }
    const std::int64_t ms = hostMs() % 1000;
    return static_cast<int>(1000 - (ms < 0 ? ms + 1000 : ms));
}

std::int64_t Clock::offsetSeconds() const {
    std::lock_guard lock(m_mutex);
    return m_offsetSeconds;
}

void Clock::setOffsetSeconds(std::int64_t offset) {
    std::lock_guard lock(m_mutex);
    m_offsetSeconds = offset;
}

void Clock::setNowSeconds(std::int64_t seconds) {
    std::lock_guard lock(m_mutex);
    const std::int64_t base =
        m_mode == TimeMode::Virtual ? m_startSeconds + m_virtualNow / 1000 : hostSeconds();
    // Replaces the old offset rather than adding to it, because base leaves the offset out.
    m_offsetSeconds = seconds - base;
}

void Clock::pause(int ms) {
    if (ms <= 0)
        return;
    if (m_mode == TimeMode::Host) {
        std::unique_lock lock(m_mutex);
        m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_shutdown; });
        return;
    }
    std::unique_lock lock(m_mutex);
    const std::int64_t target = m_virtualNow + ms;
    // Lets workers that are still running record their next deadline before the loop looks for the
    // earliest.
    settleLocked(lock);
    // Steps from deadline to deadline. From 1000 with ms 500 and deadlines 1200 and 1800, time
    // stops at 1200; if that worker then sleeps until 1400, time stops there too, and the pause
    // ends at 1500 with 1800 still waiting.
    while (!m_shutdown && !m_deadlines.empty() && *m_deadlines.begin() <= target) {
        m_virtualNow = std::max(m_virtualNow, *m_deadlines.begin());
        m_wake.notify_all();
        settleLocked(lock);
    }
    // Settling releases the mutex, so another thread may have moved time on; max keeps it from
    // going back.
    m_virtualNow = std::max(m_virtualNow, target);
}

void Clock::registerWorker() {
    std::lock_guard lock(m_mutex);
    ++m_workers;
    // Counted as running before its thread starts, so settling waits for a worker that has not yet
    // reached its first sleep.
    ++m_running;
}

void Clock::workerFinished() {
    std::lock_guard lock(m_mutex);
    --m_workers;
    --m_running;
    m_settled.notify_all();
}

void Clock::workerSleep(int ms) {
    std::unique_lock lock(m_mutex);
    if (m_shutdown)
        return;
    if (m_mode == TimeMode::Host) {
        m_wake.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_shutdown; });
        return;
    }
    const std::int64_t deadline = m_virtualNow + ms;
    // The iterator lets this worker erase its own entry when others share the same deadline.
    auto entry = m_deadlines.insert(deadline);
    --m_running;
    m_settled.notify_all();
    m_wake.wait(lock, [&] { return m_shutdown || m_virtualNow >= deadline; });
    // Erased and counted as running under one hold of the lock, so a settling thread never sees
    // the worker as neither asleep nor awake.
    m_deadlines.erase(entry);
    ++m_running;
}

std::optional<std::int64_t> Clock::nextWorkerDeadline() const {
    std::lock_guard lock(m_mutex);
    if (m_deadlines.empty())
        return std::nullopt;
    return *m_deadlines.begin();
}

// Wakes all workers due by t together; a caller that wants them one after another advances to
// nextWorkerDeadline each time.
void Clock::advanceTo(std::int64_t t) {
    std::unique_lock lock(m_mutex);
    if (t > m_virtualNow)
        m_virtualNow = t;
    m_wake.notify_all();
    settleLocked(lock);
}

void Clock::settle() {
    std::unique_lock lock(m_mutex);
    settleLocked(lock);
}

// The caller holds the lock, and the wait releases it meanwhile. A registered worker must not call
// this in virtual mode: it counts as running itself and would wait until shutdown.
void Clock::settleLocked(std::unique_lock<std::mutex>& lock) {
    if (m_mode != TimeMode::Virtual)
        return;
    // A woken sleeper leaves the deadline set only once it runs, so wait for both.
    m_settled.wait(lock, [this] {
        if (m_shutdown)
            return true;
        if (m_running > 0)
            return false;
        return m_deadlines.empty() || *m_deadlines.begin() > m_virtualNow;
    });
}

void Clock::shutdown() {
    std::lock_guard lock(m_mutex);
    m_shutdown = true;
    m_wake.notify_all();
    m_settled.notify_all();
}

int Clock::workerCount() const {
    std::lock_guard lock(m_mutex);
    return m_workers;
}

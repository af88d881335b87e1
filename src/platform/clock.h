#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>

enum class TimeMode { Host, Virtual };

// The program's one source of time. Host mode follows the computer's clock; virtual mode
// starts at a given moment and moves only when the program is told to let time pass
// (advanceTo) or pauses itself (pause). The program's local time is the host's time plus
// the instrument clock's own offset; the computer's clock itself is never changed.
//
// Measurement workers sleep through workerSleep(); in virtual mode they wake exactly when
// virtual time reaches their deadline, and settle() waits until every woken worker has
// gone back to sleep or ended, so that what they post is queued in a fixed order.
class Clock {
public:
    explicit Clock(TimeMode mode, std::int64_t startSeconds = 0);
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    TimeMode mode() const { return m_mode; }
    bool isVirtual() const { return m_mode == TimeMode::Virtual; }

    // Milliseconds of program time since start.
    std::int64_t elapsedMs() const;
    // The last moment the program keeps and shows: 2038-01-19 03:14:07 UTC, the last second a
    // 32-bit count of seconds holds (the dates of QC points). The clock stops there.
    static constexpr std::int64_t kLastSecond = 2147483647;

    // The program's local time, as POSIX seconds (shown through localtime); never past
    // kLastSecond.
    std::int64_t nowSeconds() const;
    // Milliseconds until the local time's second next turns (1 to 1000).
    int msToNextSecond() const;
    std::int64_t offsetSeconds() const;
    void setOffsetSeconds(std::int64_t offset);
    // Makes seconds the program's local time now, by moving the offset; time then runs on
    // from there.
    void setNowSeconds(std::int64_t seconds);

    // Holds the calling (user-interface) thread for ms milliseconds of program time.
    // In virtual mode the clock moves on at once; workers due meanwhile run in order.
    void pause(int ms);

    // Worker bookkeeping: registerWorker() on the starting thread before the worker runs,
    // workerFinished() as the worker's last act.
    void registerWorker();
    void workerFinished();
    // Sleeps a worker for ms of program time; returns early only on shutdown.
    void workerSleep(int ms);

    // Virtual mode: the earliest deadline of a sleeping worker.
    std::optional<std::int64_t> nextWorkerDeadline() const;
    // Virtual mode: moves program time to t (never backwards) and settles the workers.
    void advanceTo(std::int64_t t);
    // Waits until no worker is running (all asleep or ended).
    void settle();

    // Wakes every sleeper for good; from now on no sleep or settling waits. Whoever started
    // the workers joins them.
    void shutdown();
    int workerCount() const;

private:
    void settleLocked(std::unique_lock<std::mutex>& lock);

    const TimeMode m_mode;
    std::int64_t m_startSeconds;
    std::chrono::steady_clock::time_point m_hostStart;
    std::int64_t m_offsetSeconds = 0;

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;    // sleepers wait on it
    std::condition_variable m_settled; // settle() waits on it
    std::int64_t m_virtualNow = 0;
    std::multiset<std::int64_t> m_deadlines;
    int m_workers = 0; // registered and not finished
    int m_running = 0; // registered, not asleep
    bool m_shutdown = false;
};

#pragma once
#include "platform/clock.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;

// When a host-mode timer ticks: every period, or once just after each turn of the local
// time's second. OnTheSecond is for a timer whose tick only shows the time, in whole
// seconds: in virtual mode it ticks every period, but a wait may pass over the ticks that
// nothing else comes between (see passUnseenTicks).
enum class HostCadence { EveryPeriod, OnTheSecond };

// Who owns a timer: a key from newOwner(), held by a window object for its whole life.
using TimerOwner = std::uint64_t;

// Window timers: each has an owner, an id and a period, and ticks on the
// user-interface thread. In host mode they are Qt timers; in virtual mode they fall due
// by the clock and are fired one at a time by whoever drives virtual time (fireNextDue).
class TimerService : public QObject {
    Q_OBJECT
public:
    explicit TimerService(Clock& clock);
    ~TimerService() override;

    // A key no other owner has.
    TimerOwner newOwner() { return m_nextOwner++; }
    // Starts (or restarts) timer id of owner; fire is called with the id at every tick.
    void start(TimerOwner owner, int id, int periodMs, std::function<void(int)> fire,
               HostCadence cadence = HostCadence::EveryPeriod);
    void kill(TimerOwner owner, int id);
    void killAll(TimerOwner owner);
    bool isRunning(TimerOwner owner, int id) const;

    // Virtual mode: when the next timer falls due, in program milliseconds.
    std::optional<std::int64_t> nextDue() const;
    // Virtual mode: fires the earliest timer due by now; false when none is due.
    bool fireNextDue();
    // Virtual mode: when the next timer falls due whose tick does more than show the time
    // (every timer but the OnTheSecond ones).
    std::optional<std::int64_t> nextEventDue() const;
    // Virtual mode: moves every OnTheSecond timer due by t on to its last tick at or before
    // t, on its own beat. Until t, when nothing else happens, the ticks between would only
    // show times that the last one shows over; it still comes at its own moment.
    void passUnseenTicks(std::int64_t t);

private:
    struct Entry {
        int periodMs = 0;
        std::int64_t due = 0;
        std::uint64_t order = 0;
        bool showsTimeOnly = false; // HostCadence::OnTheSecond
        std::function<void(int)> fire;
        std::unique_ptr<QTimer> timer; // host mode
    };
    using Key = std::pair<TimerOwner, int>;

    Clock& m_clock;
    std::map<Key, Entry> m_timers;
    std::uint64_t m_nextOrder = 0;
    TimerOwner m_nextOwner = 1;
};

#pragma once
#include "core/windowhandle.h"
#include "platform/clock.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class QTimer;

// Window timers: each has an owner window, an id and a period, and ticks on the
// user-interface thread. In host mode they are Qt timers; in virtual mode they fall due
// by the clock and are fired one at a time by whoever drives virtual time (fireNextDue).
class TimerService : public QObject {
    Q_OBJECT
public:
    explicit TimerService(Clock& clock);
    ~TimerService() override;

    // Starts (or restarts) timer id of owner; fire is called with the id at every tick.
    void start(WindowHandle owner, int id, int periodMs, std::function<void(int)> fire);
    void kill(WindowHandle owner, int id);
    void killAll(WindowHandle owner);
    bool isRunning(WindowHandle owner, int id) const;

    // Virtual mode: when the next timer falls due, in program milliseconds.
    std::optional<std::int64_t> nextDue() const;
    // Virtual mode: fires the earliest timer due by now; false when none is due.
    bool fireNextDue();

private:
    struct Entry {
        int periodMs = 0;
        std::int64_t due = 0;
        std::uint64_t order = 0;
        std::function<void(int)> fire;
        std::unique_ptr<QTimer> timer; // host mode
    };
    using Key = std::pair<WindowHandle, int>;

    Clock& m_clock;
    std::map<Key, Entry> m_timers;
    std::uint64_t m_nextOrder = 0;
};

/*
 * Keeps a table of periodic timers keyed by owner and id, and calls their handlers in one of two
 * ways, chosen by the clock when a timer starts. With a real clock each entry owns a QTimer, whose
 * timeout looks the entry up again before calling its handler. With a virtual clock there is no
 * QTimer: an entry carries a due time, and nothing ticks until fireNextDue is called.
 */
#include "platform/timerservice.h"

#include <QTimer>

TimerService::TimerService(Clock& clock) : m_clock(clock) {}
TimerService::~TimerService() = default;

namespace {

// A tick on the second comes this long after the turn, so that the new second is there.
constexpr int kAfterTheTurnMs = 2;

} // namespace

void TimerService::start(TimerOwner owner, int id, int periodMs, std::function<void(int)> fire,
                         HostCadence cadence) {
    kill(owner, id);
    Entry& e = m_timers[{owner, id}];
    // At least 1 ms: passUnseenTicks divides by the period, and fireNextDue needs it to move a due
    // time forward.
    e.periodMs = std::max(1, periodMs);
    e.fire = std::move(fire);
    e.order = m_nextOrder++;
    e.showsTimeOnly = cadence == HostCadence::OnTheSecond;
    if (m_clock.isVirtual()) {
        e.due = m_clock.elapsedMs() + e.periodMs;
        return;
    }
    e.timer = std::make_unique<QTimer>();
    const Key key{owner, id};
    const bool onTheSecond = cadence == HostCadence::OnTheSecond;
    if (onTheSecond) {
        // One wake-up a second instead of one every period: what it shows changes no oftener.
        e.timer->setSingleShot(true);
        e.timer->setTimerType(Qt::PreciseTimer);
        e.timer->setInterval(m_clock.msToNextSecond() + kAfterTheTurnMs);
    } else {
        e.timer->setInterval(e.periodMs);
    }
    QTimer* timer = e.timer.get();
    connect(timer, &QTimer::timeout, this, [this, key, timer, onTheSecond] {
        auto it = m_timers.find(key);
        if (it == m_timers.end())
            return;
        // Re-armed before the handler runs: a handler that kills its timer then stops it for good,
        // where re-arming afterwards would start it again.
        if (onTheSecond)
            timer->start(m_clock.msToNextSecond() + kAfterTheTurnMs);
        auto handler = it->second.fire; // the handler may kill or restart its own timer
        handler(key.second);
    });
    e.timer->start();
}

void TimerService::kill(TimerOwner owner, int id) {
    auto it = m_timers.find({owner, id});
    if (it == m_timers.end())
        return;
    if (it->second.timer) {
        it->second.timer->stop();
        it->second.timer.release()->deleteLater(); // may be inside its own timeout
    }
    m_timers.erase(it);
}

void TimerService::killAll(TimerOwner owner) {
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        // Taken first, because kill erases the entry; the other iterators of a map stay valid.
        auto next = std::next(it);
        if (it->first.first == owner)
            kill(it->first.first, it->first.second);
        it = next;
    }
}

bool TimerService::isRunning(TimerOwner owner, int id) const {
    return m_timers.count({owner, id}) != 0;
}

std::optional<std::int64_t> TimerService::nextDue() const {
    std::optional<std::int64_t> best;
    for (const auto& [key, e] : m_timers)
        if (!best || e.due < *best)
            best = e.due;
    return best;
}

bool TimerService::fireNextDue() {
    const std::int64_t now = m_clock.elapsedMs();
    auto best = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
        if (it->second.due > now)
            continue;
        // Of timers due at the same moment, the one started first goes first.
        if (best == m_timers.end() || it->second.due < best->second.due ||
            (it->second.due == best->second.due && it->second.order < best->second.order))
            best = it;
    }
    if (best == m_timers.end())
        return false;
    Entry& e = best->second;
    // Moved on before the handler is called, as the handler may erase this entry and leave e
    // dangling.
    e.due += e.periodMs;
    // With period 100, due 1000 and now 1350, 1100 is already past, so the next tick is due at
    // 1450.
    if (e.due <= now) // a tick missed while the program was held comes once, not many times
        e.due = now + e.periodMs;
    const Key key = best->first;
    auto fire = e.fire;
    fire(key.second);
    return true;
}

std::optional<std::int64_t> TimerService::nextEventDue() const {
    std::optional<std::int64_t> best;
    for (const auto& [key, e] : m_timers)
        if (!e.showsTimeOnly && (!best || e.due < *best))
            best = e.due;
    return best;
}

void TimerService::passUnseenTicks(std::int64_t t) {
    // Rounded down to whole periods: due 1000, period 200 and t 1700 give 1600.
    for (auto& [key, e] : m_timers)
        if (e.showsTimeOnly && e.due <= t)
            e.due += (t - e.due) / e.periodMs * e.periodMs;
}

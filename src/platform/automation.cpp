/*
 * Runs queued request lines one at a time on the user-interface thread, each step being driven by
 * the event loop going idle. submit() queues a line and wakes the loop, onIdle() posts
 * handleNext(), the op's handler leaves a response through ready() or fail(), and a later onIdle()
 * sends it. Under a virtual clock onIdle() also moves time forward during a wait. The mutex guards
 * just the queue, the counter and the end-of-input flag; the other state belongs to the
 * user-interface thread.
 */
#include "platform/automation.h"

#include "platform/clock.h"
#include "platform/timerservice.h"
#include "platform/windowregistry.h"

#include <QAbstractEventDispatcher>
#include <QJsonDocument>
#include <QTimer>

namespace {
// Local to this file, so handlers elsewhere can raise it through refuse() alone; handleNext()
// turns it into an error response.
struct RequestError {
    QString reason;
};
} // namespace

// Call it only while a handler is running under handleNext(). In a callback that runs later,
// nothing here would catch the exception.
void refuse(const QString& reason) {
    throw RequestError{reason};
}

AutomationEngine::AutomationEngine(UiContext& ui) : m_ui(ui) {
    addEngineRequests();
    addWindowRequests(*this);
    addChartRequest(*this);
    addSoundRequest(*this);
}

AutomationEngine::~AutomationEngine() = default;

void AutomationEngine::addRequest(const QString& op, RequestHandler handler) {
    m_handlers[op] = std::move(handler);
}

// wait and quit act on the engine itself.
void AutomationEngine::addEngineRequests() {
    // The handler itself calls no ready(): the response comes from onIdle() in virtual time, or
    // from the timer below in real time.
    addRequest("wait", [this](AutomationRequest& r) {
        const int ms = r.wholeNumber("ms");
        if (ms < 0)
            refuse("\"ms\" must not be negative");
        m_waiting = true;
        if (m_ui.clock.isVirtual()) {
            // An absolute time: a wait of 200 begun at 500 ends at 700, however many timers fire
            // in between.
            m_waitTarget = m_ui.clock.elapsedMs() + ms;
        } else {
            QTimer::singleShot(ms, this, [this] {
                m_waiting = false;
                ready(QJsonObject{{"ok", true}});
            });
        }
    });
    addRequest("quit", [this](AutomationRequest&) {
        // Replies directly instead of through ready(), because the loop may never be idle again
        // once m_quit has run. Setting m_finished keeps programExiting() from replying a second
        // time.
        m_busy = false;
        reply(QJsonObject{{"ok", true}});
        m_finished = true;
        if (m_quit)
            m_quit();
    });
}

void AutomationEngine::start() {
    // The dispatcher emits aboutToBlock when it has no events left to process, which is what
    // counts as idle here. Modal loops on this thread emit it too, so requests go on being served
    // inside them.
    auto* dispatcher = QAbstractEventDispatcher::instance(thread());
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &AutomationEngine::onIdle,
            Qt::DirectConnection);
    kick();
}

std::uint64_t AutomationEngine::submit(std::string line) {
    std::uint64_t number = 0;
    {
        // Numbering and queueing share one lock, so lines from several threads stand in the queue
        // in the order of their numbers.
        std::lock_guard lock(m_mutex);
        number = ++m_submitted;
        m_queue.emplace_back(number, std::move(line));
    }
    kick(); // wake the loop
    return number;
}

void AutomationEngine::endOfInput() {
    {
        std::lock_guard lock(m_mutex);
        m_eof = true;
    }
    kick();
}

// An empty queued call, allowed from any thread, makes a blocked loop run once more and so reach
// onIdle() again.
void AutomationEngine::kick() {
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection);
}

void AutomationEngine::reply(const QJsonObject& response) {
    const QByteArray line = QJsonDocument(response).toJson(QJsonDocument::Compact);
    if (m_reply)
        m_reply(m_current, line.toStdString());
}

void AutomationEngine::onIdle() {
    if (m_inIdle || m_finished)
        return;
    m_inIdle = true;
    // Clears the flag on every way out, including the early returns below.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inIdle};

    if (m_ui.clock.isVirtual()) {
        m_ui.clock.settle();
        if (m_ui.windows.pendingCount() > 0)
            return; // posted messages are handled first
        const auto due = m_ui.timers.nextDue();
        if (due && *due <= m_ui.clock.elapsedMs()) {
            // Fired from the loop and not from here: a timer handler that opens a modal window
            // would otherwise keep m_inIdle set, and no request could be served in that window.
            QMetaObject::invokeMethod(
                this, [this] { m_ui.timers.fireNextDue(); }, Qt::QueuedConnection);
            return;
        }
        if (m_waiting) {
            // Ticks that only show the time come, of a stretch where nothing else happens,
            // only the last one: a day's wait on a screen with a clock is a few steps.
            std::optional<std::int64_t> event = m_ui.timers.nextEventDue();
            if (const auto w = m_ui.clock.nextWorkerDeadline(); w && (!event || *w < *event))
                event = w;
            m_ui.timers.passUnseenTicks(event ? std::min(*event, m_waitTarget) : m_waitTarget);
            // Asked again because passing the unseen ticks may have changed what is due next.
            std::optional<std::int64_t> next = m_ui.timers.nextDue();
            if (const auto w = m_ui.clock.nextWorkerDeadline(); w && (!next || *w < *next))
                next = w;
            // With a target of 1000 and a timer due at 300, the clock stops at 300, the next pass
            // fires the timer, and the wait goes on. Something due exactly at 1000 is still
            // handled before the wait ends.
            if (next && *next <= m_waitTarget) {
                m_ui.clock.advanceTo(*next);
                kick();
                return;
            }
            m_ui.clock.advanceTo(m_waitTarget);
            m_waiting = false;
            m_responseReady = true;
            m_response = QJsonObject{{"ok", true}};
        }
    }
    // Clearing m_busy here lets the next request run while the handler of this one is still inside
    // a modal window.
    if (m_busy && m_responseReady && !m_waiting) {
        m_busy = false;
        m_responseReady = false;
        reply(m_response);
    }
    if (m_busy || m_handlePosted || m_quitStarted)
        return;
    bool haveRequest = false;
    bool eof = false;
    {
        std::lock_guard lock(m_mutex);
        haveRequest = !m_queue.empty();
        eof = m_eof;
    }
    // Queued requests go before the end of input, so those already submitted are handled before
    // the program quits.
    if (haveRequest) {
        m_handlePosted = true;
        QMetaObject::invokeMethod(this, &AutomationEngine::handleNext, Qt::QueuedConnection);
    } else if (eof) {
        m_quitStarted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_quit)
                    m_quit();
            },
            Qt::QueuedConnection);
    }
}

void AutomationEngine::programExiting() {
    if (m_finished)
        return;
    m_finished = true;
    if (m_busy) {
        m_busy = false;
        reply(QJsonObject{{"ok", true}, {"exited", true}});
    }
}

// The last call wins: a handler that refuses after answering replaces its answer with the failure,
// provided the answer has not been sent yet.
void AutomationEngine::ready(QJsonObject response) {
    m_response = std::move(response);
    m_responseReady = true;
}

void AutomationEngine::fail(const QString& reason) {
    ready(QJsonObject{{"ok", false}, {"error", reason}});
}

void AutomationEngine::handleNext() {
    // Cleared before anything else so that onIdle() can post the next request, even from a modal
    // loop that this handler opens.
    m_handlePosted = false;
    std::string line;
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return;
        m_current = m_queue.front().first;
        line = std::move(m_queue.front().second);
        m_queue.pop_front();
    }
    m_busy = true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(QStringLiteral("malformed JSON: %1")
                 .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                              : QStringLiteral("not an object")));
        return;
    }
    try {
        perform(doc.object());
    } catch (const RequestError& e) {
        fail(e.reason);
    }
}

void AutomationEngine::perform(const QJsonObject& fields) {
    const QJsonValue op = fields.value("op");
    if (!op.isString())
        refuse("missing \"op\"");
    const auto handler = m_handlers.find(op.toString());
    if (handler == m_handlers.end())
        refuse(QStringLiteral("unknown op \"%1\"").arg(op.toString()));
    // The request lives on this stack frame and refers to the caller's fields, so a handler must
    // not keep it for a later callback.
    AutomationRequest request(*this, m_ui, fields);
    handler->second(request);
}

// ---------------------------------------------------------------- what a handler sees

void AutomationRequest::answer(QJsonObject fields) {
    // Inserted last, so it overwrites an "ok" the handler put among its fields.
    fields.insert("ok", true);
    m_engine.ready(std::move(fields));
}

#pragma once
#include "platform/automationrequest.h"
#include "platform/uicontext.h"

#include <QJsonObject>
#include <QObject>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// The automation interface: requests (one JSON object a line) are handled only when the
// program is idle, and each gets one response line once the program is idle again. The
// engine also drives virtual time: a wait lets program time pass, firing timers and waking
// measurement workers in order, with no real waiting.
//
// Requests are a table of handlers by op. A folder adds its own with a function of its own
// that the application calls once, after it has made the engine:
//
//     void addPrintRequests(AutomationEngine& engine) {
//         engine.addRequest("page", [](AutomationRequest& r) {
//             auto& preview = r.topDialog();      // refuses when there is none
//             ...                                 // refuse("...") while nothing has changed
//             r.answer({{"width", 384}});         // then answer, then act
//         });
//     }
//
// submit() and endOfInput() may be called from any thread; replies are delivered on the
// user-interface thread through the reply handler, each with the number submit() gave its
// request.
class AutomationEngine : public QObject {
    Q_OBJECT
public:
    explicit AutomationEngine(UiContext& ui);
    ~AutomationEngine() override;

    // Adds the handler of an op, or replaces the one the op had.
    void addRequest(const QString& op, RequestHandler handler);

    using ReplyHandler = std::function<void(std::uint64_t request, const std::string& line)>;
    void setReplyHandler(ReplyHandler reply) { m_reply = std::move(reply); }
    // Called on the user-interface thread to end the program as Power Off would, without prompts.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    // Queues a request line; returns its number (1, 2, ... in submission order).
    std::uint64_t submit(std::string line);
    void endOfInput();

    // Starts watching for idle moments of the user-interface thread.
    void start();
    // The program is ending: a request still being handled is answered as exited.
    void programExiting();

private:
    friend class AutomationRequest;

    void onIdle();
    void handleNext();
    void perform(const QJsonObject& request);
    void ready(QJsonObject response);
    void fail(const QString& reason);
    void reply(const QJsonObject& response);
    void kick();
    void addEngineRequests();

    UiContext& m_ui;
    ReplyHandler m_reply;
    std::function<void()> m_quit;
    std::map<QString, RequestHandler> m_handlers;

    std::mutex m_mutex;
    std::deque<std::pair<std::uint64_t, std::string>> m_queue;
    std::uint64_t m_submitted = 0;
    bool m_eof = false;

    std::uint64_t m_current = 0;  // the request being handled
    bool m_busy = false;          // a request is being handled
    bool m_responseReady = false; // its response waits for the next idle moment
    QJsonObject m_response;
    bool m_waiting = false;
    std::int64_t m_waitTarget = 0;
    bool m_inIdle = false;
    bool m_handlePosted = false;
    bool m_quitStarted = false;
    bool m_finished = false;
};

// The requests on windows and controls (state, click, set_text, select, ...), and chart.
void addWindowRequests(AutomationEngine& engine);
void addChartRequest(AutomationEngine& engine);
// sounds: what the sound service has played.
void addSoundRequest(AutomationEngine& engine);

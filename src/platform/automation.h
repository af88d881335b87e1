#pragma once
#include "platform/uicontext.h"

#include <QJsonObject>
#include <QObject>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

class Dialog;
class ChartContext;

// The automation interface: requests (one JSON object a line) are handled only when the
// program is idle, and each gets one response line once the program is idle again. The
// engine also drives virtual time: a wait lets program time pass, firing timers and waking
// measurement workers in order, with no real waiting.
//
// submit() and endOfInput() may be called from any thread; replies are delivered on the
// user-interface thread through the reply handler.
class AutomationEngine : public QObject {
    Q_OBJECT
public:
    explicit AutomationEngine(UiContext& ui);
    ~AutomationEngine() override;

    void setReplyHandler(std::function<void(const std::string&)> reply) { m_reply = std::move(reply); }
    // Called on the user-interface thread to end the program as Power Off would, without prompts.
    void setQuitHandler(std::function<void()> quit) { m_quit = std::move(quit); }

    void submit(std::string line);
    void endOfInput();

    // Starts watching for idle moments of the user-interface thread.
    void start();
    // The program is ending: a request still being handled is answered as exited.
    void programExiting();

private:
    void onIdle();
    void handleNext();
    void ready(QJsonObject response);
    void perform(const QJsonObject& request);
    QJsonObject describeState() const;
    QJsonObject describeWindow(Dialog& dialog) const;
    void fail(const QString& reason);
    void kick();

    UiContext& m_ui;
    std::function<void(const std::string&)> m_reply;
    std::function<void()> m_quit;

    std::mutex m_mutex;
    std::deque<std::string> m_queue;
    bool m_eof = false;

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

// What the chart request answers for a chart context.
QJsonObject describeChart(const ChartContext& chart);

// Runs a driver script on its own thread against the engine: each request() blocks until
// its response arrives. Used by the stdin/stdout front and by the project's own tests.
class AutomationClient {
public:
    explicit AutomationClient(AutomationEngine& engine);
    // Sends one request line and waits for its response.
    QJsonObject request(const QJsonObject& request);
    std::string requestLine(const std::string& line);
    void close(); // end of input
    // The program has ended: every later request answers at once that it has.
    void programEnded();

    // Delivered by the engine (user-interface thread).
    void deliver(const std::string& response);

private:
    AutomationEngine& m_engine;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::deque<std::string> m_responses;
    bool m_ended = false;
};

#pragma once
#include <QJsonObject>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

class AutomationEngine;

// Runs a driver script on its own thread against the engine: each request() blocks until
// the response to that very request arrives. A response that comes after its request gave
// up waiting is dropped, so it is never taken for the answer of a later request.
class AutomationClient {
public:
    explicit AutomationClient(AutomationEngine& engine,
                              std::chrono::milliseconds patience = std::chrono::seconds(60));
    // Sends one request line and waits for its response.
    QJsonObject request(const QJsonObject& request);
    std::string requestLine(const std::string& line);
    void close(); // end of input
    // The program has ended: every later request answers at once that it has.
    void programEnded();

    // Delivered by the engine (user-interface thread).
    void deliver(std::uint64_t request, const std::string& response);

private:
    AutomationEngine& m_engine;
    std::chrono::milliseconds m_patience;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::map<std::uint64_t, std::string> m_responses;
    std::set<std::uint64_t> m_abandoned;
    bool m_ended = false;
};

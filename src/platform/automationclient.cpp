/*
 * Turns the engine's asynchronous replies into blocking calls for a script thread. requestLine()
 * submits a line and sleeps until deliver(), on the user-interface thread, stores the response
 * under the same number, until programEnded() is called, or until the patience runs out. The mutex
 * guards the responses, the abandoned numbers and the ended flag.
 */
#include "platform/automationclient.h"

#include "platform/automation.h"

#include <QJsonDocument>

AutomationClient::AutomationClient(AutomationEngine& engine, std::chrono::milliseconds patience)
    : m_engine(engine), m_patience(patience) {}

void AutomationClient::deliver(std::uint64_t request, const std::string& response) {
    std::lock_guard lock(m_mutex);
    if (m_abandoned.erase(request) > 0)
        return;
    m_responses[request] = response;
    m_cv.notify_all();
}

std::string AutomationClient::requestLine(const std::string& line) {
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return R"({"ok":false,"error":"the program has ended"})";
    }
    const std::uint64_t number = m_engine.submit(line);
    std::unique_lock lock(m_mutex);
    // The response may arrive before the wait starts; it is then already in the map and the
    // predicate holds at once.
    const bool answered =
        m_cv.wait_for(lock, m_patience, [&] { return m_responses.contains(number) || m_ended; });
    const auto it = m_responses.find(number);
    if (it == m_responses.end()) {
        if (!answered) {
            // Recorded under the same lock as the failed search, so deliver() cannot slip a late
            // response in between.
            m_abandoned.insert(number);
            return R"({"ok":false,"error":"no response"})";
        }
        return R"({"ok":false,"error":"the program has ended"})";
    }
    std::string response = std::move(it->second);
    m_responses.erase(it);
    return response;
}

QJsonObject AutomationClient::request(const QJsonObject& request) {
    const std::string line = QJsonDocument(request).toJson(QJsonDocument::Compact).toStdString();
    return QJsonDocument::fromJson(QByteArray::fromStdString(requestLine(line))).object();
}

void AutomationClient::close() {
    m_engine.endOfInput();
}

void AutomationClient::programEnded() {
    std::lock_guard lock(m_mutex);
    m_ended = true;
    m_cv.notify_all();
}

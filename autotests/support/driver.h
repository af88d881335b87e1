#pragma once
// Helpers for tests that drive the whole program through the automation interface.
#include "app/inprocessdriver.h"
#include "ids/app.h"
#include "ids/manage.h"
#include "platform/automation.h"
#include "platform/automationclient.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <string>

namespace drive {

inline AppOptions virtualOptions(const char* start = "2026-01-05T09:05:03") {
    AppOptions o;
    o.timeMode = TimeMode::Virtual;
    o.startSeconds = QDateTime::fromString(start, "yyyy-MM-ddTHH:mm:ss").toSecsSinceEpoch();
    return o;
}

// One request given as JSON text, e.g. R"({"op":"click","id":1})".
inline QJsonObject send(AutomationClient& c, const std::string& json) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(c.requestLine(json))).object();
}
inline QJsonObject click(AutomationClient& c, int id) {
    return send(c, "{\"op\":\"click\",\"id\":" + std::to_string(id) + "}");
}
inline QJsonObject wait(AutomationClient& c, int ms) {
    return send(c, "{\"op\":\"wait\",\"ms\":" + std::to_string(ms) + "}");
}
inline QJsonObject answer(AutomationClient& c, const std::string& button) {
    return send(c, "{\"op\":\"answer\",\"button\":\"" + button + "\"}");
}
inline QJsonObject selectRows(AutomationClient& c, int id, const std::string& rows) {
    return send(c, "{\"op\":\"select_rows\",\"id\":" + std::to_string(id) + ",\"rows\":[" + rows + "]}");
}
inline QJsonObject state(AutomationClient& c) {
    return send(c, R"({"op":"state"})");
}

// The top window of a state answer.
inline QJsonObject top(const QJsonObject& state) {
    const QJsonArray windows = state.value("windows").toArray();
    return windows.isEmpty() ? QJsonObject{} : windows.last().toObject();
}
inline QJsonObject topWindow(AutomationClient& c) {
    return top(state(c));
}

// A control of a window answer, or an empty object.
inline QJsonObject control(const QJsonObject& window, int id) {
    for (const QJsonValue v : window.value("controls").toArray())
        if (v.toObject().value("id").toInt() == id)
            return v.toObject();
    return {};
}
inline std::string text(const QJsonObject& window, int id) {
    return control(window, id).value("text").toString().toStdString();
}
inline bool visible(const QJsonObject& window, int id) {
    return control(window, id).value("visible").toBool();
}
inline bool enabled(const QJsonObject& window, int id) {
    return control(window, id).value("enabled").toBool();
}

// Lets the self-test finish: the main menu is ready.
inline void finishStartup(AutomationClient& c) {
    wait(c, 8000);
}

// From the ready main menu: Select Test, choose test row `row`, OK: the test screen is open.
inline void openTestScreen(AutomationClient& c, int row) {
    click(c, mainmenu::TestButton);
    selectRows(c, selecttest::TestList, std::to_string(row));
    click(c, 1);
}

} // namespace drive

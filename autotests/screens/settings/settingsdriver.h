/*
 * Turns one-control requests into the JSON the automation client sends, and reads the JSON answers
 * back as plain C++ values. The readers work on a window object fetched earlier, usually with
 * topWindow, which does not follow later requests, so a test fetches it again after acting.
 */
#pragma once
// Requests and reads shared by the tests of the settings screens.
#include "support/driver.h"
#include "support/probe.h"

#include <QJsonArray>
#include <string>
#include <vector>

namespace settingsdrive {

using namespace drive;

// Built through QJsonDocument so that quotes and backslashes in value arrive escaped.
inline QJsonObject setText(AutomationClient& c, int id, const std::string& value) {
    QJsonObject r{{"op", "set_text"}, {"id", id}, {"text", QString::fromStdString(value)}};
    return send(c, QJsonDocument(r).toJson(QJsonDocument::Compact).toStdString());
}
inline QJsonObject selectIndex(AutomationClient& c, int id, int index) {
    return send(c, "{\"op\":\"select\",\"id\":" + std::to_string(id) + ",\"index\":" + std::to_string(index) +
                       "}");
}
// value goes into the JSON as it stands, so pass plain forms such as 2027-03-04T10:20:30.
inline QJsonObject setDate(AutomationClient& c, int id, const std::string& value) {
    return send(c, "{\"op\":\"set_date\",\"id\":" + std::to_string(id) + ",\"value\":\"" + value + "\"}");
}
inline bool ok(const QJsonObject& answer) {
    return answer.value("ok").toBool();
}
inline bool checked(const QJsonObject& window, int id) {
    return control(window, id).value("checked").toBool();
}
inline int dialogId(const QJsonObject& window) {
    return window.value("dialog").toInt();
}
inline bool isMessageBox(const QJsonObject& window) {
    return window.value("class").toString() == "MessageBox";
}

// The message box on top answered with button; its text, or "" when none is open.
inline std::string answerBox(AutomationClient& c, const std::string& button = "OK") {
    // Read before the button is pressed, since the text is returned from this copy after the box
    // has been answered.
    const QJsonObject box = topWindow(c);
    if (!isMessageBox(box))
        return {};
    answer(c, button);
    return box.value("text").toString().toStdString();
}

// Every row of a list control, all columns.
inline std::vector<std::vector<std::string>> rows(const QJsonObject& window, int id) {
    std::vector<std::vector<std::string>> out;
    for (const QJsonValue row : control(window, id).value("rows").toArray()) {
        std::vector<std::string> cells;
        for (const QJsonValue cell : row.toArray())
            cells.push_back(cell.toString().toStdString());
        out.push_back(cells);
    }
    return out;
}

} // namespace settingsdrive

#pragma once
// Helpers for the calibration and QC records screens driven through the automation interface.
#include "ids/app.h"
#include "support/driver.h"

#include <string>
#include <vector>

namespace records {

inline bool ok(const QJsonObject& answer) {
    return answer.value("ok").toBool();
}

inline int dialogId(const QJsonObject& window) {
    return window.value("dialog").toInt();
}

// From the ready main menu: SYSTEM, then the menu button `button`.
inline void openFromMenu(AutomationClient& c, int button) {
    drive::click(c, mainmenu::SystemButton);
    drive::click(c, button);
}

inline QJsonObject selectText(AutomationClient& c, int id, const std::string& text) {
    return drive::send(c, "{\"op\":\"select\",\"id\":" + std::to_string(id) + ",\"text\":\"" + text + "\"}");
}
inline QJsonObject selectIndex(AutomationClient& c, int id, int index) {
    return drive::send(c, "{\"op\":\"select\",\"id\":" + std::to_string(id) +
                              ",\"index\":" + std::to_string(index) + "}");
}
inline QJsonObject setDate(AutomationClient& c, int id, const std::string& value) {
    return drive::send(c,
                       "{\"op\":\"set_date\",\"id\":" + std::to_string(id) + ",\"value\":\"" + value + "\"}");
}
inline QJsonObject chart(AutomationClient& c) {
    return drive::send(c, R"({"op":"chart"})");
}

// The texts the print preview's page shows, in drawing order.
inline std::vector<std::string> pageTexts(AutomationClient& c) {
    std::vector<std::string> out;
    for (const QJsonValue t : drive::send(c, R"({"op":"page"})").value("texts").toArray())
        out.push_back(t.toObject().value("text").toString().toStdString());
    return out;
}

inline bool containsPart(const std::vector<std::string>& texts, const std::string& part) {
    for (const std::string& t : texts)
        if (t.find(part) != std::string::npos)
            return true;
    return false;
}

// The rows of a list control, each row's texts.
inline std::vector<std::vector<std::string>> rows(const QJsonObject& window, int id) {
    std::vector<std::vector<std::string>> out;
    for (const QJsonValue row : drive::control(window, id).value("rows").toArray()) {
        std::vector<std::string> texts;
        for (const QJsonValue cell : row.toArray())
            texts.push_back(cell.toString().toStdString());
        out.push_back(texts);
    }
    return out;
}

// The texts of the chart's last composition, in drawing order.
inline std::vector<std::string> chartTexts(const QJsonObject& chartAnswer) {
    std::vector<std::string> out;
    for (const QJsonValue t : chartAnswer.value("texts").toArray())
        out.push_back(t.toObject().value("text").toString().toStdString());
    return out;
}

inline bool contains(const std::vector<std::string>& texts, const std::string& text) {
    for (const std::string& t : texts)
        if (t == text)
            return true;
    return false;
}

} // namespace records

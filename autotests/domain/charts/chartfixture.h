/*
 * Fixes the process time zone for as long as a UtcZone lives, and lets a test check a chart's last
 * drawing by its texts, in recorded order or by exact match.
 */
#pragma once
#include "domain/charts/chartcontext.h"

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// Runs a test body with the process time zone set to UTC, and puts back the one it had.
class UtcZone {
public:
    UtcZone() {
        const char* previous = std::getenv("TZ");
        // An unset TZ and an empty one are told apart here, so the destructor can remove the
        // variable instead of setting it to an empty text.
        m_had = previous != nullptr;
        m_saved = previous ? previous : "";
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (m_had) {
            setenv("TZ", m_saved.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool m_had = false;
    std::string m_saved;
};

inline std::vector<std::string> drawnTexts(const ChartContext& chart) {
    std::vector<std::string> texts;
    for (const DrawnText& t : chart.lastDrawing().texts) {
        texts.push_back(t.text);
    }
    return texts;
}

inline bool drew(const ChartContext& chart, const std::string& text) {
    for (const DrawnText& t : chart.lastDrawing().texts) {
        if (t.text == text) {
            return true;
        }
    }
    return false;
}

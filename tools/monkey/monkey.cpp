// A monkey for the whole program: seeded random operator events sent through the in-process
// automation driver, in virtual time, with the program's invariants checked after every event.
//
// Usage: quorin_monkey [--seed N] [--events N] [--seeds K] [--trace]
//
// --seeds K runs seeds N, N+1, ..., N+K-1. A failure prints the seed and the event number;
// running the same seed again repeats it exactly (add --trace to see every event). The last
// line reads "K passed, F failed" over the seeds run.
#include "app/inprocessdriver.h"
#include "core/appstate.h"
#include "platform/application.h"
#include "platform/automation.h"
#include "platform/automationclient.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

struct Options {
    std::uint64_t seed = 1;
    int seeds = 1;
    int events = 1000;
    bool trace = false;
};

// Texts typed into edits: empty, long, not a number, negative, huge, blanks around, NaN and
// infinity, non-ASCII, and ordinary values.
const std::vector<std::string>& texts() {
    static const std::vector<std::string> t{"",
                                            std::string(300, 'x'),
                                            "abc",
                                            "-5",
                                            "-0.25",
                                            "1e40",
                                            "99999999999",
                                            " 7.5 ",
                                            "NaN",
                                            "Inf",
                                            "-Infinity",
                                            "Ünïcødé €",
                                            "0",
                                            "1",
                                            "2",
                                            "12",
                                            "150",
                                            "3.5",
                                            "010",
                                            "GLU",
                                            "Dr A",
                                            "Liver function",
                                            std::string(31, 'N'),
                                            "2026-01-05"};
    return t;
}

QString jsonLine(const QJsonObject& o) {
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// Checks the program's invariants on the user-interface thread; answers their violations.
void addInvariantRequest(AnalyzerApp& app) {
    app.automation()->addRequest("invariants", [&app](AutomationRequest& r) {
        QJsonArray violations;
        const auto bad = [&violations](const std::string& what) {
            violations.append(QString::fromStdString(what));
        };
        const AppState& s = app.state();
        const auto finite = [&](float v, const std::string& what) {
            if (!std::isfinite(v))
                bad(what + " is not finite");
        };
        for (int i = 0; i < TestTable::kSlotCount; ++i) {
            const TestDefinition& t = s.tests.slot(i);
            const std::string at = "test slot " + std::to_string(i);
            for (float v : {t.factor, t.refUpper, t.refLower, t.linearUpper, t.linearLower, t.linearError})
                finite(v, at);
            for (const QcMaterial& m : t.qcMaterials) {
                finite(m.meanValue, at + " QC mean");
                finite(m.minValue, at + " QC min");
            }
            for (float v : t.standardConcentrations)
                finite(v, at + " standard");
            if (t.standardCount < 0 || t.standardCount > 10)
                bad(at + " has " + std::to_string(t.standardCount) + " standards");
        }
        std::set<std::string> sns;
        for (int i = 0; i < SampleTable::kSlotCount; ++i) {
            const SampleRecord& rec = s.samples.slot(i);
            const std::string at = "sample slot " + std::to_string(i);
            int used = 0;
            for (const TestResult& res : rec.results) {
                if (res.testName.empty())
                    continue;
                ++used;
                for (float v : {res.concentration, res.absorbance, res.refUpper, res.refLower})
                    finite(v, at + " result " + res.testName);
            }
            if (rec.sampleSn.empty())
                continue;
            if (used != rec.resultCount)
                bad(at + " counts " + std::to_string(rec.resultCount) + " results but holds " +
                    std::to_string(used));
            if (!sns.insert(rec.sampleSn).second)
                bad("two samples share SN \"" + rec.sampleSn + "\"");
        }
        for (int i = 0; i < TemplateTable::kSlotCount; ++i) {
            const TestTemplate& t = s.templates.slot(i);
            if (t.testCount < 0 || t.testCount > 25)
                bad("template slot " + std::to_string(i) + " counts " + std::to_string(t.testCount) +
                    " tests");
        }
        // The modal stack: every window on it is shown, and the top one takes the input.
        const auto& stack = r.ui().windows.stack();
        for (const auto& [handle, window] : stack)
            if (!window->windowWidget()->isVisible())
                bad("window " + std::to_string(handle) + " on the stack is not shown");
        if (!stack.empty()) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal != stack.back().second->windowWidget())
                bad("the top of the stack is not the active modal window");
        }
        r.answer({{"violations", violations}});
    });
}

// Texts of lists and charts must hold no NaN or infinity. Numbers write them in lower case
// ("nan", "-inf"); the monkey types them capitalised, so a name typed as text is no finding.
void scanTexts(const QJsonValue& v, const std::string& where, std::vector<std::string>& violations) {
    if (v.isString()) {
        const QString t = v.toString().trimmed();
        static const QStringList written{"nan", "-nan", "inf", "-inf"};
        for (const QString& w : written)
            if (t == w || t.startsWith(w + " ") || t.startsWith(w + "%") || t.endsWith(" " + w)) {
                violations.push_back(where + " shows \"" + v.toString().toStdString() + "\"");
                break;
            }
    } else if (v.isArray()) {
        for (const QJsonValue e : v.toArray())
            scanTexts(e, where, violations);
    } else if (v.isNull()) {
        violations.push_back(where + " holds a value that is not a number");
    }
}

class Monkey {
public:
    Monkey(const Options& options, std::uint64_t seed) : m_options(options), m_seed(seed), m_rng(seed) {}

    // Runs the program as many times as it takes to send the events; false on a broken invariant.
    bool run() {
        while (m_sent < m_options.events && !m_failed) {
            AppOptions app;
            app.timeMode = TimeMode::Virtual;
            app.startSeconds = 1767603903; // 2026-01-05T09:05:03 UTC
            ++m_starts;
            runWithDriver(
                app, [this](AnalyzerApp&, AutomationClient& client) { drive(client); },
                [](AnalyzerApp& a) { addInvariantRequest(a); });
        }
        return !m_failed;
    }

    void report() const {
        std::printf("seed %llu: %d events over %d program start(s)\n",
                    static_cast<unsigned long long>(m_seed), m_sent, m_starts);
        for (const auto& [screen, count] : m_perScreen)
            std::printf("  %-26s %6d\n", screen.c_str(), count);
    }

private:
    QJsonObject request(AutomationClient& client, const QJsonObject& o, double& seconds) {
        const auto start = std::chrono::steady_clock::now();
        const QJsonObject reply = client.request(o);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return reply;
    }

    void fail(const std::string& why, const QJsonObject& event) {
        m_failed = true;
        std::printf("FAILED: seed %llu, event %d (%s): %s\n", static_cast<unsigned long long>(m_seed), m_sent,
                    jsonLine(event).toUtf8().constData(), why.c_str());
    }

    void drive(AutomationClient& client) {
        double seconds = 0;
        request(client, QJsonObject{{"op", "wait"}, {"ms", 8000}}, seconds);
        while (m_sent < m_options.events && !m_failed) {
            const QJsonObject state = request(client, QJsonObject{{"op", "state"}}, seconds);
            if (state.value("exited").toBool())
                return; // the program ended: the next start goes on
            if (!state.value("ok").toBool()) {
                fail("state did not answer: " + jsonLine(state).toStdString(), {});
                return;
            }
            const QJsonArray windows = state.value("windows").toArray();
            if (windows.isEmpty())
                return;
            const QJsonObject top = windows.last().toObject();
            const QJsonObject event = nextEvent(top);
            ++m_sent;
            ++m_perScreen[top.value("class").toString().toStdString()];
            if (m_options.trace)
                std::printf("%d %s\n", m_sent, jsonLine(event).toUtf8().constData());
            const QJsonObject reply = request(client, event, seconds);
            if (reply.value("exited").toBool())
                return;
            if (seconds > 5.0 && event.value("op").toString() != "wait") {
                fail("stalled " + std::to_string(seconds) + " s", event);
                return;
            }
            check(client, event);
        }
    }

    void check(AutomationClient& client, const QJsonObject& event) {
        double seconds = 0;
        const QJsonObject inv = request(client, QJsonObject{{"op", "invariants"}}, seconds);
        if (inv.value("exited").toBool())
            return;
        std::vector<std::string> violations;
        if (!inv.value("ok").toBool())
            violations.push_back("the top window does not answer: " + jsonLine(inv).toStdString());
        for (const QJsonValue v : inv.value("violations").toArray())
            violations.push_back(v.toString().toStdString());
        const QJsonObject state = request(client, QJsonObject{{"op", "state"}}, seconds);
        for (const QJsonValue w : state.value("windows").toArray())
            for (const QJsonValue c : w.toObject().value("controls").toArray()) {
                const QJsonObject control = c.toObject();
                if (control.value("type").toString() == "list")
                    scanTexts(control.value("rows"), "list " + std::to_string(control.value("id").toInt()),
                              violations);
            }
        const QJsonObject chart = request(client, QJsonObject{{"op", "chart"}}, seconds);
        if (chart.value("ok").toBool()) {
            scanTexts(chart.value("points"), "chart points", violations);
            for (const QJsonValue t : chart.value("texts").toArray())
                scanTexts(t.toObject().value("text"), "chart", violations);
        }
        if (!violations.empty()) {
            std::string all;
            for (const std::string& v : violations)
                all += "\n  " + v;
            fail("broken invariants:" + all, event);
        }
    }

    int pick(int n) { return static_cast<int>(std::uniform_int_distribution<int>(0, n - 1)(m_rng)); }
    bool chance(int permille) { return pick(1000) < permille; }

    QJsonObject nextEvent(const QJsonObject& top) {
        if (top.value("class").toString() == "MessageBox") {
            const QJsonArray buttons = top.value("buttons").toArray();
            if (buttons.isEmpty() || chance(100))
                return {{"op", "close"}};
            return {{"op", "answer"}, {"button", buttons.at(pick(static_cast<int>(buttons.size())))}};
        }
        const bool onMainMenu = top.value("class").toString() == "MainMenuDlg";
        // Closing the main menu asks to power off: keep it rare there too.
        if (chance(onMainMenu ? 2 : 40))
            return {{"op", "close"}};
        if (chance(80)) {
            static const int waits[] = {100, 500, 1000, 2000, 3000, 6000, 20000};
            return {{"op", "wait"}, {"ms", waits[pick(static_cast<int>(std::size(waits)))]}};
        }
        std::vector<QJsonObject> candidates;
        const bool mainMenu = top.value("class").toString() == "MainMenuDlg";
        for (const QJsonValue v : top.value("controls").toArray()) {
            const QJsonObject c = v.toObject();
            if (!c.value("visible").toBool() || !c.value("enabled").toBool() || c.value("id").toInt() == -1)
                continue;
            // Power Off ends the run: keep it rare, so that runs go deep into the screens.
            const int id = c.value("id").toInt();
            if (mainMenu && (id == 1084 || id == 1006) && !chance(20))
                continue;
            // A file chooser would wait for a person.
            if (c.value("text").toString().endsWith("..."))
                if (c.value("text").toString().contains("PDF"))
                    continue;
            candidates.push_back(c);
        }
        if (candidates.empty())
            return {{"op", "close"}};
        return eventFor(candidates[static_cast<std::size_t>(pick(static_cast<int>(candidates.size())))]);
    }

    QJsonObject eventFor(const QJsonObject& c) {
        const int id = c.value("id").toInt();
        const QString type = c.value("type").toString();
        if (type == "edit" && !c.value("readonly").toBool())
            return {{"op", "set_text"},
                    {"id", id},
                    {"text", QString::fromStdString(texts()[pick(static_cast<int>(texts().size()))])}};
        if (type == "combo") {
            const QJsonArray items = c.value("items").toArray();
            if (!items.isEmpty() && !chance(150))
                return {{"op", "select"}, {"id", id}, {"index", pick(static_cast<int>(items.size()))}};
            return {{"op", "set_text"},
                    {"id", id},
                    {"text", QString::fromStdString(texts()[pick(static_cast<int>(texts().size()))])}};
        }
        if (type == "list") {
            const int rows = static_cast<int>(c.value("rows").toArray().size());
            if (chance(250))
                return {{"op", "double_click"}, {"id", id}, {"row", rows == 0 ? -1 : pick(rows + 1) - 1}};
            QJsonArray chosen;
            if (rows > 0) {
                chosen.append(pick(rows));
                if (chance(150))
                    chosen.append(pick(rows));
            }
            return {{"op", "select_rows"}, {"id", id}, {"rows", chosen}};
        }
        if (type == "tab")
            return {{"op", "select"},
                    {"id", id},
                    {"index", pick(std::max<int>(1, c.value("tabs").toArray().size()))}};
        if (type == "datetime") {
            static const char* dates[] = {"2025-12-01T08:00:00", "2026-01-05T09:05:03", "2026-01-06T23:59:59",
                                          "2026-02-06T10:00:00", "2024-02-29T12:00:00"};
            return {
                {"op", "set_date"}, {"id", id}, {"value", dates[pick(static_cast<int>(std::size(dates)))]}};
        }
        if (type == "scrollbar") {
            static const char* actions[] = {"line_up", "line_down", "page_up", "page_down", "top", "bottom"};
            return {{"op", "scroll"},
                    {"id", id},
                    {"action", actions[pick(static_cast<int>(std::size(actions)))]}};
        }
        if (type == "static" || type == "group" || type == "progress")
            return {{"op", "state"}};
        return {{"op", "click"}, {"id", id}};
    }

    const Options& m_options;
    std::uint64_t m_seed;
    std::mt19937_64 m_rng;
    int m_sent = 0;
    int m_starts = 0;
    bool m_failed = false;
    std::map<std::string, int> m_perScreen;
};

bool readNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        if (arg == "--trace")
            options.trace = true;
        else if ((arg == "--seed" || arg == "--events" || arg == "--seeds") && i + 1 < argc &&
                 readNumber(argv[i + 1], value)) {
            ++i;
            if (arg == "--seed")
                options.seed = static_cast<std::uint64_t>(value);
            else if (arg == "--events")
                options.events = static_cast<int>(std::min<long long>(value, 100000000));
            else
                options.seeds = static_cast<int>(std::max<long long>(1, std::min<long long>(value, 100000)));
        } else {
            std::fprintf(stderr, "usage: quorin_monkey [--seed N] [--events N] [--seeds K] [--trace]\n");
            return 2;
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_NO_GLIB", "1", 1);
    QApplication qt(argc, argv);
    useProgramNumberFormat();
    int passed = 0;
    int failed = 0;
    for (int k = 0; k < options.seeds; ++k) {
        Monkey monkey(options, options.seed + static_cast<std::uint64_t>(k));
        const bool ok = monkey.run();
        monkey.report();
        (ok ? passed : failed)++;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

// A monkey for the whole program: seeded random operator events sent through the in-process
// automation driver, in virtual time, with the program's invariants checked after every event.
//
// Usage: quorin_monkey [--seed N] [--events N] [--seeds K] [--trace] [--progress S] [--reach-all]
//
// --seeds K runs seeds N, N+1, ..., N+K-1. A failure prints the seed and the event number;
// running the same seed again repeats it exactly (add --trace to see every event). The last
// line reads "K passed, F failed" over the seeds run.
//
// The monkey steers towards the windows it has opened least: it learns which event on which
// screen opened which window, follows what it learned to the one furthest behind, and lets
// measurements run to their end. Each seed's report names the openings of every window and
// those never reached; with --reach-all a window that no seed opened fails the run.
// --progress S writes a line to stderr every S seconds of real time (every 10 s by default
// when stderr is not a terminal; 0 turns it off). Files the program writes (saved PDFs, the
// PDF printer) go to a scratch folder that is removed at the end.
#include "app/inprocessdriver.h"
#include "domain/core/appstate.h"
#include "dialogs/alltemplates.h"
#include "ids/app.h"
#include "ids/measure.h"
#include "platform/application.h"
#include "platform/automation.h"
#include "platform/automationclient.h"
#include "platform/windowregistry.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

struct Options {
    std::uint64_t seed = 1;
    int seeds = 1;
    int events = 1000;
    bool trace = false;
    int progressSeconds = 0; // 0: no progress lines
    bool reachAll = false;   // a window that no seed opened fails the run
    QString scratch;         // the folder the program's files go to
};

// A line on stderr every so often of real time, over all seeds of the run.
struct Progress {
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
    long long done = 0; // events of the seeds before the current one
    int seedIndex = 0;  // from 0
};

// The windows the program can open, by class: every dialog template's, and the message box.
const std::vector<std::string>& windowClasses() {
    static const std::vector<std::string> classes = [] {
        std::vector<std::string> c;
        for (const DialogTemplate* t : kAllTemplates)
            c.emplace_back(t->className);
        return c;
    }();
    return classes;
}

// Counts the windows the program opens, by class, as they are shown; read on any thread.
class OpeningCounter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            const std::string name = watched->objectName().toStdString();
            std::lock_guard lock(m_mutex);
            if (name == "MessageBox" || m_opened.count(name))
                ++m_opened[name];
        }
        return false;
    }
    OpeningCounter() {
        for (const std::string& c : windowClasses())
            m_opened[c] = 0;
        m_opened["MessageBox"] = 0;
    }
    std::map<std::string, int> opened() const {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_opened;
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

// What a window still lacks: every window should open about once in this many events.
constexpr int kEventsPerOpening = 400;
// Steps towards a window that has not opened before it rests, and for how many events.
constexpr int kPatience = 150;
constexpr int kRest = 200;

// Windows that open on their own, after time passes on another screen: where to go instead.
// The main menu and the start-up progress open at each start, that is after Power Off (and
// its prompt); the calibration result opens when the last standard of a calibration run has
// been measured.
const std::map<std::string, std::string>& reachedThrough() {
    static const std::map<std::string, std::string> through{
        {"MainMenuDlg", "PromptDlg"}, {"StartupProgressDlg", "PromptDlg"}, {"CalibResultDlg", "TestRunDlg"}};
    return through;
}

QJsonObject controlOf(const QJsonObject& window, int id) {
    for (const QJsonValue v : window.value("controls").toArray())
        if (v.toObject().value("id").toInt() == id)
            return v.toObject();
    return {};
}

bool usable(const QJsonObject& control) {
    return control.value("visible").toBool() && control.value("enabled").toBool();
}

// An event as the monkey learns it: what was done, on which control or button.
std::string eventKey(const QJsonObject& event) {
    const std::string op = event.value("op").toString().toStdString();
    if (op == "answer")
        return "answer " + event.value("button").toString().toStdString();
    if (event.contains("id"))
        return op + " " + std::to_string(event.value("id").toInt());
    return op;
}

// A window as a place on the monkey's map: its class; a message box by its text.
std::string nodeOf(const QJsonObject& window) {
    const std::string cls = window.value("class").toString().toStdString();
    if (cls == "MessageBox")
        return cls + ": " + window.value("text").toString().toStdString();
    return cls;
}

// A window, the page its tabs show and whether a row of one of its lists is chosen: what its
// buttons do may depend on them.
std::string placeOf(const QJsonObject& window) {
    std::string place = nodeOf(window);
    bool chosen = false;
    for (const QJsonValue v : window.value("controls").toArray()) {
        const QJsonObject c = v.toObject();
        chosen = chosen || (c.value("type").toString() == "list" && !c.value("selected").toArray().isEmpty());
        if (c.value("type").toString() == "tab")
            place += " on tab " + std::to_string(c.value("index").toInt());
    }
    return chosen ? place + " with a row chosen" : place;
}

class Monkey {
public:
    Monkey(const Options& options, std::uint64_t seed, Progress& progress)
        : m_options(options), m_seed(seed), m_rng(seed), m_progress(progress) {}

    // Runs the program as many times as it takes to send the events; false on a broken invariant.
    bool run() {
        while (m_sent < m_options.events && !m_failed) {
            AppOptions app;
            app.timeMode = TimeMode::Virtual;
            app.startSeconds = 1767603903; // 2026-01-05T09:05:03 UTC
            ++m_starts;
            runWithDriver(
                app, [this](AnalyzerApp&, AutomationClient& client) { drive(client); },
                [this](AnalyzerApp& a) {
                    addInvariantRequest(a);
                    QApplication::instance()->installEventFilter(&m_counter);
                });
            QApplication::instance()->removeEventFilter(&m_counter);
        }
        return !m_failed;
    }

    std::map<std::string, int> opened() const { return m_counter.opened(); }

    void report() const {
        std::printf("seed %llu: %d events over %d program start(s)\n",
                    static_cast<unsigned long long>(m_seed), m_sent, m_starts);
        std::printf("  %-26s %8s %8s\n", "window", "events", "opened");
        const std::map<std::string, int> opened = m_counter.opened();
        for (const auto& [screen, count] : opened) {
            const auto events = m_perScreen.find(screen);
            std::printf("  %-26s %8d %8d\n", screen.c_str(), events == m_perScreen.end() ? 0 : events->second,
                        count);
        }
        std::string never;
        for (const auto& [screen, count] : opened)
            if (count == 0)
                never += " " + screen;
        std::printf("  never opened:%s\n", never.empty() ? " none" : never.c_str());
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

    void showProgress() {
        if (m_options.progressSeconds <= 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now - m_progress.last < std::chrono::seconds(m_options.progressSeconds))
            return;
        m_progress.last = now;
        const long long all = static_cast<long long>(m_options.events) * m_options.seeds;
        std::fprintf(stderr, "monkey: seed %llu (%d of %d), event %d of %d, %lld of %lld in all\n",
                     static_cast<unsigned long long>(m_seed), m_progress.seedIndex + 1, m_options.seeds,
                     m_sent, m_options.events, m_progress.done + m_sent, all);
    }

    void drive(AutomationClient& client) {
        double seconds = 0;
        // The printer writes into the scratch folder, or there is none.
        if (chance(500))
            request(client, QJsonObject{{"op", "printer"}, {"mode", "none"}}, seconds);
        else
            request(client,
                    QJsonObject{{"op", "printer"},
                                {"mode", "pdf"},
                                {"path", QDir(m_options.scratch).filePath(QStringLiteral("printer.pdf"))}},
                    seconds);
        // Mostly past the self-test; sometimes into it.
        static const int firstWaits[] = {0, 50, 1000, 3500, 6000};
        request(client, QJsonObject{{"op", "wait"}, {"ms", chance(800) ? 8000 : firstWaits[pick(5)]}},
                seconds);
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
            const QJsonObject event = nextEvent(windows);
            ++m_sent;
            ++m_perScreen[top.value("class").toString().toStdString()];
            showProgress();
            if (m_options.trace)
                std::printf("%d %s\n", m_sent, jsonLine(event).toUtf8().constData());
            const std::map<std::string, int> before = m_counter.opened();
            const QJsonObject reply = request(client, event, seconds);
            const bool exited = reply.value("exited").toBool();
            QJsonObject after;
            if (!exited && m_counter.opened().at("MessageBox") > before.at("MessageBox")) {
                double stateSeconds = 0;
                after = request(client, QJsonObject{{"op", "state"}}, stateSeconds);
            }
            learn(top, event, before, after);
            if (!m_step.first.empty()) {
                const std::map<std::string, int> now = m_counter.opened();
                if (now.at(m_step.second) > before.at(m_step.second))
                    m_failedFrom.erase(m_step.first);
                else
                    m_failedFrom.insert(m_step.first);
                m_step = {};
            }
            if (exited)
                return;
            if (seconds > 5.0 && event.value("op").toString() != "wait") {
                fail("stalled " + std::to_string(seconds) + " s", event);
                return;
            }
            check(client, event);
        }
    }

    // Remembers which windows the event opened from the window it was sent to; a message box
    // that it opened is known by its text, from the state after the event.
    void learn(const QJsonObject& top, const QJsonObject& event, const std::map<std::string, int>& before,
               const QJsonObject& after) {
        const std::map<std::string, int> now = m_counter.opened();
        const std::string from = nodeOf(top);
        ++m_sentOn[{placeOf(top), eventKey(event)}];
        for (const auto& [window, count] : now) {
            const auto was = before.find(window);
            if (count <= (was == before.end() ? 0 : was->second))
                continue;
            std::string to = window;
            if (window == "MessageBox") {
                const QJsonArray shown = after.value("windows").toArray();
                if (shown.isEmpty() || shown.last().toObject().value("class").toString() != "MessageBox")
                    continue;
                to = nodeOf(shown.last().toObject());
            }
            if (to != from)
                m_leadsTo[from][to].insert(eventKey(event));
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

    QJsonObject waitEvent() {
        static const int waits[] = {100, 500, 1000, 2000, 3000, 6000, 20000};
        return {{"op", "wait"}, {"ms", waits[pick(static_cast<int>(std::size(waits)))]}};
    }

    // The next window on the shortest learned way from a window of that class to the target.
    std::optional<std::string> nextHop(const std::string& from, const std::string& target) const {
        std::map<std::string, std::string> hop{{from, ""}};
        std::queue<std::string> next;
        next.push(from);
        while (!next.empty()) {
            const std::string at = next.front();
            next.pop();
            const auto edges = m_leadsTo.find(at);
            if (edges == m_leadsTo.end())
                continue;
            for (const auto& [to, keys] : edges->second) {
                if (hop.count(to))
                    continue;
                hop[to] = at == from ? to : hop[at];
                if (to == target)
                    return hop[to];
                next.push(to);
            }
        }
        return std::nullopt;
    }

    // One of the learned events from this window to the next one that the window allows now.
    std::optional<QJsonObject> stepTo(const QJsonObject& window, const std::string& at,
                                      const std::string& to) {
        std::vector<QJsonObject> events;
        for (const std::string& key : m_leadsTo[at][to])
            if (const auto e = eventOf(window, key))
                events.push_back(*e);
        // When the step cannot be taken now, or the last one from here opened nothing, what it
        // needs may be a chosen row.
        if (events.empty() || (m_failedFrom.count(at) && chance(500)))
            if (const auto e = changePlace(window))
                return e;
        if (events.empty())
            return std::nullopt;
        m_step = {at, to.substr(0, to.find(':'))};
        return events[static_cast<std::size_t>(pick(static_cast<int>(events.size())))];
    }

    // A random row chosen in one of the window's lists that has rows, or a random page of one
    // of its tabs.
    std::optional<QJsonObject> changePlace(const QJsonObject& window) {
        std::vector<QJsonObject> choices;
        for (const QJsonValue v : window.value("controls").toArray()) {
            const QJsonObject c = v.toObject();
            if (!usable(c))
                continue;
            const QString type = c.value("type").toString();
            if (type == "list" && !c.value("rows").toArray().isEmpty())
                choices.push_back(
                    {{"op", "select_rows"},
                     {"id", c.value("id").toInt()},
                     {"rows", QJsonArray{pick(static_cast<int>(c.value("rows").toArray().size()))}}});
            else if (type == "tab" && !c.value("tabs").toArray().isEmpty())
                choices.push_back({{"op", "select"},
                                   {"id", c.value("id").toInt()},
                                   {"index", pick(static_cast<int>(c.value("tabs").toArray().size()))}});
        }
        if (choices.empty())
            return std::nullopt;
        return choices[static_cast<std::size_t>(pick(static_cast<int>(choices.size())))];
    }

    // The event a learned key names, when the window allows it now.
    std::optional<QJsonObject> eventOf(const QJsonObject& window, const std::string& key) {
        const bool messageBox = window.value("class").toString() == "MessageBox";
        if (key == "close")
            return QJsonObject{{"op", "close"}};
        if (key == "wait")
            return std::nullopt; // what time brings is for the run plans below
        if (messageBox) {
            for (const QJsonValue b : window.value("buttons").toArray())
                if (eventKey({{"op", "answer"}, {"button", b}}) == key)
                    return QJsonObject{{"op", "answer"}, {"button", b}};
            return std::nullopt;
        }
        const auto space = key.find(' ');
        if (space == std::string::npos)
            return std::nullopt;
        const std::string op = key.substr(0, space);
        const int id = std::atoi(key.c_str() + space + 1);
        const QJsonObject control = controlOf(window, id);
        if (control.isEmpty() || !usable(control))
            return std::nullopt;
        if (op == "click")
            return QJsonObject{{"op", "click"}, {"id", id}};
        if (op == "double_click") {
            const int rows = static_cast<int>(control.value("rows").toArray().size());
            return QJsonObject{{"op", "double_click"}, {"id", id}, {"row", rows == 0 ? -1 : pick(rows)}};
        }
        return std::nullopt;
    }

    // On the test screen: start a calibration, aspirate each standard, and let it measure.
    std::optional<QJsonObject> calibrationPlan(const QJsonObject& top) {
        const QJsonObject aspirate = controlOf(top, testrun::Aspirate);
        if (!aspirate.value("visible").toBool())
            return waitEvent();
        if (controlOf(top, testrun::Prompt).value("text").toString().contains("liquid") && usable(aspirate))
            return QJsonObject{{"op", "click"}, {"id", testrun::Aspirate}};
        if (usable(controlOf(top, testrun::Calib)))
            return QJsonObject{{"op", "click"}, {"id", testrun::Calib}};
        return std::nullopt;
    }

    // An event towards the window opened least so far, when one lags and a way to it is known.
    std::optional<QJsonObject> towardsTheLeast(const QJsonArray& windows) {
        const std::map<std::string, int> opened = m_counter.opened();
        const int goal = 1 + m_sent / kEventsPerOpening;
        std::vector<std::pair<int, std::string>> lagging;
        for (const auto& [window, count] : opened) {
            Pursuit& p = m_pursuits[window];
            if (count != p.opened)
                p = {count, 0, p.restUntil};
            if (count < goal && window != "MessageBox" && m_sent >= p.restUntil)
                lagging.emplace_back(count, window);
        }
        std::sort(lagging.begin(), lagging.end());
        const QJsonObject top = windows.last().toObject();
        const std::string at = nodeOf(top);
        // The first lagging window with a known way to it: a step on that way when this window
        // allows it now, else an ordinary event (which may enable the step). A window that does
        // not open after many steps towards it rests a while.
        for (const auto& [count, window] : lagging) {
            const auto through = reachedThrough().find(window);
            const std::string target = through == reachedThrough().end() ? window : through->second;
            std::optional<QJsonObject> step;
            if (target == at) {
                if (window != "CalibResultDlg")
                    continue;
                step = calibrationPlan(top);
            } else if (const auto hop = nextHop(at, target)) {
                step = stepTo(top, at, *hop);
            } else if (top.value("class").toString() == "MessageBox") {
                // A message box is answered rather than closed: where its answers lead is
                // yet to be learned.
                return explore(top);
            } else {
                // Not from here: from a window further down the stack, after closing this one.
                for (int i = static_cast<int>(windows.size()) - 2; i >= 0 && !step; --i)
                    if (nextHop(nodeOf(windows.at(i).toObject()), target))
                        step = QJsonObject{{"op", "close"}};
                if (!step) {
                    if (const auto e = explore(top))
                        return e;
                    continue;
                }
            }
            Pursuit& p = m_pursuits[window];
            if (++p.tries > kPatience)
                p = {p.opened, 0, m_sent + kRest};
            return step;
        }
        return std::nullopt;
    }

    // Towards a window with no known way to it: now and then, a button or answer of this
    // window never sent yet.
    std::optional<QJsonObject> explore(const QJsonObject& top) {
        if (!chance(500))
            return std::nullopt;
        std::vector<QJsonObject> events;
        if (top.value("class").toString() == "MessageBox") {
            for (const QJsonValue b : top.value("buttons").toArray())
                events.push_back({{"op", "answer"}, {"button", b}});
        } else {
            for (const QJsonValue v : top.value("controls").toArray()) {
                const QJsonObject c = v.toObject();
                const QString type = c.value("type").toString();
                if (usable(c) && c.value("id").toInt() != -1 && (type == "button" || type == "picture"))
                    events.push_back({{"op", "click"}, {"id", c.value("id").toInt()}});
            }
        }
        if (events.empty())
            return std::nullopt;
        // A button may act only on a chosen row: with one chosen, its buttons count as untried.
        const std::string at = placeOf(top);
        std::erase_if(events, [&](const QJsonObject& e) { return m_sentOn.count({at, eventKey(e)}) > 0; });
        if (events.empty())
            return changePlace(top);
        if (events.empty())
            return std::nullopt;
        return events[static_cast<std::size_t>(pick(static_cast<int>(events.size())))];
    }

    QJsonObject nextEvent(const QJsonArray& windows) {
        const QJsonObject top = windows.last().toObject();
        if (chance(700))
            if (const auto e = towardsTheLeast(windows))
                return *e;
        if (top.value("class").toString() == "MessageBox") {
            const QJsonArray buttons = top.value("buttons").toArray();
            if (buttons.isEmpty() || chance(100))
                return {{"op", "close"}};
            return {{"op", "answer"}, {"button", buttons.at(pick(static_cast<int>(buttons.size())))}};
        }
        const bool mainMenu = top.value("class").toString() == "MainMenuDlg";
        const bool startsLag = m_counter.opened().at("PromptDlg") < 1 + m_sent / kEventsPerOpening;
        // A measurement runs while the test screen hides its Aspirate key: let it run to its end
        // mostly, for what only a finished measurement shows.
        const bool measuring = top.value("class").toString() == "TestRunDlg" &&
                               !controlOf(top, testrun::Aspirate).value("visible").toBool(true);
        // Closing the main menu asks to power off: keep it rare there too.
        if (chance(mainMenu ? 2 : (measuring ? 4 : 40)))
            return {{"op", "close"}};
        if (chance(measuring ? 600 : 80))
            return waitEvent();
        // A ready test screen measures often: samples, blanks and standards come from it.
        if (top.value("class").toString() == "TestRunDlg" && !measuring &&
            usable(controlOf(top, testrun::Aspirate)) && chance(250))
            return {{"op", "click"}, {"id", testrun::Aspirate}};
        std::vector<QJsonObject> candidates;
        for (const QJsonValue v : top.value("controls").toArray()) {
            const QJsonObject c = v.toObject();
            if (!usable(c) || c.value("id").toInt() == -1)
                continue;
            // Power Off ends the run: keep it rare, so that runs go deep into the screens, unless
            // starts (and the windows of a start) lag behind.
            const int id = c.value("id").toInt();
            if (mainMenu && (id == mainmenu::PowerOffButton || id == mainmenu::PowerOffPicture) &&
                !startsLag && !chance(20))
                continue;
            if (measuring && (id == testrun::Stop || id == testrun::TestButton || id == testrun::Para) &&
                !chance(100))
                continue;
            candidates.push_back(c);
        }
        // A window with nothing to press, only texts (a prompt that ends on its own), mostly gets
        // its time.
        const bool onlyTexts = std::all_of(candidates.begin(), candidates.end(), [](const QJsonObject& c) {
            const QString type = c.value("type").toString();
            return type == "static" || type == "group" || type == "progress" || type == "picture";
        });
        if (onlyTexts && chance(500))
            return waitEvent();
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
    Progress& m_progress;
    int m_sent = 0;
    int m_starts = 0;
    bool m_failed = false;
    std::map<std::string, int> m_perScreen;
    OpeningCounter m_counter;
    // screen -> window it opened -> the events on that screen that opened it
    std::map<std::string, std::map<std::string, std::set<std::string>>> m_leadsTo;
    std::map<std::pair<std::string, std::string>, int> m_sentOn; // (place, event) -> times sent
    struct Pursuit {
        int opened = 0;    // the window's openings when the steps towards it were counted
        int tries = 0;     // steps towards it since
        int restUntil = 0; // the event from which it is pursued again
    };
    std::map<std::string, Pursuit> m_pursuits;
    std::pair<std::string, std::string> m_step; // the step just sent: from, the window it is to open
    std::set<std::string> m_failedFrom;         // windows whose last step opened nothing
};

bool readNumber(const char* text, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    int progressSeconds = isatty(STDERR_FILENO) ? 0 : 10;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        long long value = 0;
        if (arg == "--trace")
            options.trace = true;
        else if (arg == "--reach-all")
            options.reachAll = true;
        else if ((arg == "--seed" || arg == "--events" || arg == "--seeds" || arg == "--progress") &&
                 i + 1 < argc && readNumber(argv[i + 1], value)) {
            ++i;
            if (arg == "--progress")
                progressSeconds = static_cast<int>(std::min<long long>(value, 86400));
            else if (arg == "--seed")
                options.seed = static_cast<std::uint64_t>(value);
            else if (arg == "--events")
                options.events = static_cast<int>(std::min<long long>(value, 100000000));
            else
                options.seeds = static_cast<int>(std::max<long long>(1, std::min<long long>(value, 100000)));
        } else {
            std::fprintf(stderr,
                         "usage: quorin_monkey [--seed N] [--events N] [--seeds K] [--trace] [--progress S] "
                         "[--reach-all]\n");
            return 2;
        }
    }
    options.progressSeconds = progressSeconds;
    // Whatever the program writes (a saved PDF's default place is the home folder, a typed
    // name is relative to the current one, the PDF printer's file) lands in a scratch folder.
    const QTemporaryDir scratch;
    if (!scratch.isValid() || chdir(scratch.path().toLocal8Bit().constData()) != 0) {
        std::fprintf(stderr, "quorin_monkey: no scratch folder\n");
        return 2;
    }
    options.scratch = scratch.path();
    setenv("HOME", scratch.path().toLocal8Bit().constData(), 1);
    setenv("TMPDIR", scratch.path().toLocal8Bit().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QT_NO_GLIB", "1", 1);
    QApplication qt(argc, argv);
    useProgramNumberFormat();
    int passed = 0;
    int failed = 0;
    Progress progress;
    std::map<std::string, int> opened;
    for (int k = 0; k < options.seeds; ++k) {
        progress.seedIndex = k;
        Monkey monkey(options, options.seed + static_cast<std::uint64_t>(k), progress);
        const bool ok = monkey.run();
        monkey.report();
        for (const auto& [window, count] : monkey.opened())
            opened[window] += count;
        progress.done += options.events;
        (ok ? passed : failed)++;
    }
    std::string counts;
    std::string never;
    for (const auto& [window, count] : opened) {
        counts += " " + window + "=" + std::to_string(count);
        if (count == 0)
            never += " " + window;
    }
    if (options.seeds > 1) {
        std::printf("opened over all seeds:%s\n", counts.c_str());
        std::printf("never opened over all seeds:%s\n", never.empty() ? " none" : never.c_str());
    }
    const bool unreached = options.reachAll && !never.empty();
    if (unreached)
        std::printf("FAILED: no seed opened%s\n", never.c_str());
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 && !unreached ? 0 : 1;
}

#include "platform/automation.h"

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/timerservice.h"
#include "platform/windowregistry.h"

#include <QAbstractEventDispatcher>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QValidator>
#include <cmath>

namespace {
QJsonArray rectJson(const QRect& r) {
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

QString timeText(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

QString typeName(const ControlTemplate& c) {
    switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::OwnerButton:
        return "button";
    case ControlKind::Static:
        return "static";
    case ControlKind::Picture:
        return "picture";
    case ControlKind::Group:
        return "group";
    case ControlKind::Check:
        return "check";
    case ControlKind::Radio:
        return "radio";
    case ControlKind::Edit:
        return "edit";
    case ControlKind::Combo:
    case ControlKind::ComboList:
        return "combo";
    case ControlKind::List:
        return "list";
    case ControlKind::Tab:
        return "tab";
    case ControlKind::DateTime:
        return "datetime";
    case ControlKind::Progress:
        return "progress";
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar:
        return "scrollbar";
    }
    return "static";
}

bool clickable(const ControlTemplate& c) {
    switch (c.kind) {
    case ControlKind::Button:
    case ControlKind::OwnerButton:
    case ControlKind::Check:
    case ControlKind::Radio:
        return true;
    case ControlKind::Picture:
    case ControlKind::Static:
        return c.style & Style::Notify;
    default:
        return false;
    }
}

struct RequestError {
    QString reason;
};

[[noreturn]] void refuse(const QString& reason) {
    throw RequestError{reason};
}

int intField(const QJsonObject& r, const char* name) {
    const QJsonValue v = r.value(name);
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::floor(d) || d < INT32_MIN || d > INT32_MAX)
        refuse(QStringLiteral("\"%1\" must be a whole number").arg(name));
    return static_cast<int>(d);
}

QString textField(const QJsonObject& r, const char* name) {
    const QJsonValue v = r.value(name);
    if (!v.isString())
        refuse(QStringLiteral("\"%1\" must be a string").arg(name));
    return v.toString();
}
} // namespace

AutomationEngine::AutomationEngine(UiContext& ui) : m_ui(ui) {}
AutomationEngine::~AutomationEngine() = default;

void AutomationEngine::start() {
    auto* dispatcher = QAbstractEventDispatcher::instance(thread());
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &AutomationEngine::onIdle,
            Qt::DirectConnection);
    kick();
}

void AutomationEngine::submit(std::string line) {
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(line));
    }
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection); // wake the loop
}

void AutomationEngine::endOfInput() {
    {
        std::lock_guard lock(m_mutex);
        m_eof = true;
    }
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection);
}

void AutomationEngine::kick() {
    QMetaObject::invokeMethod(
        this, [] {}, Qt::QueuedConnection);
}

void AutomationEngine::onIdle() {
    if (m_inIdle || m_finished)
        return;
    m_inIdle = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_inIdle};

    if (m_ui.clock.isVirtual()) {
        m_ui.clock.settle();
        if (m_ui.windows.pendingCount() > 0)
            return; // posted messages are handled first
        const auto due = m_ui.timers.nextDue();
        if (due && *due <= m_ui.clock.elapsedMs()) {
            QMetaObject::invokeMethod(
                this, [this] { m_ui.timers.fireNextDue(); }, Qt::QueuedConnection);
            return;
        }
        if (m_waiting) {
            std::optional<std::int64_t> next = m_ui.timers.nextDue();
            if (const auto w = m_ui.clock.nextWorkerDeadline(); w && (!next || *w < *next))
                next = w;
            if (next && *next <= m_waitTarget) {
                m_ui.clock.advanceTo(*next);
                kick();
                return;
            }
            m_ui.clock.advanceTo(m_waitTarget);
            m_waiting = false;
            m_responseReady = true;
            m_response = QJsonObject{{"ok", true}};
        }
    }
    if (m_busy && m_responseReady && !m_waiting) {
        m_busy = false;
        m_responseReady = false;
        const QByteArray line = QJsonDocument(m_response).toJson(QJsonDocument::Compact);
        if (m_reply)
            m_reply(line.toStdString());
    }
    if (m_busy || m_handlePosted || m_quitStarted)
        return;
    bool haveRequest = false;
    bool eof = false;
    {
        std::lock_guard lock(m_mutex);
        haveRequest = !m_queue.empty();
        eof = m_eof;
    }
    if (haveRequest) {
        m_handlePosted = true;
        QMetaObject::invokeMethod(this, &AutomationEngine::handleNext, Qt::QueuedConnection);
    } else if (eof) {
        m_quitStarted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_quit)
                    m_quit();
            },
            Qt::QueuedConnection);
    }
}

void AutomationEngine::programExiting() {
    if (m_finished)
        return;
    m_finished = true;
    if (m_busy) {
        m_busy = false;
        const QByteArray line =
            QJsonDocument(QJsonObject{{"ok", true}, {"exited", true}}).toJson(QJsonDocument::Compact);
        if (m_reply)
            m_reply(line.toStdString());
    }
}

void AutomationEngine::ready(QJsonObject response) {
    m_response = std::move(response);
    m_responseReady = true;
}

void AutomationEngine::fail(const QString& reason) {
    ready(QJsonObject{{"ok", false}, {"error", reason}});
}

void AutomationEngine::handleNext() {
    m_handlePosted = false;
    std::string line;
    {
        std::lock_guard lock(m_mutex);
        if (m_queue.empty())
            return;
        line = std::move(m_queue.front());
        m_queue.pop_front();
    }
    m_busy = true;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        fail(QStringLiteral("malformed JSON: %1")
                 .arg(error.error != QJsonParseError::NoError ? error.errorString()
                                                              : QStringLiteral("not an object")));
        return;
    }
    try {
        perform(doc.object());
    } catch (const RequestError& e) {
        fail(e.reason);
    }
}

QJsonObject AutomationEngine::describeState() const {
    QJsonArray windows;
    for (const auto& [handle, window] : m_ui.windows.stack()) {
        if (auto* box = dynamic_cast<MessageBoxDlg*>(window)) {
            QJsonArray buttons;
            for (const auto& b : box->buttonTexts())
                buttons.append(QString::fromStdString(b));
            windows.append(QJsonObject{{"dialog", QJsonValue::Null},
                                       {"class", "MessageBox"},
                                       {"text", QString::fromStdString(box->messageText())},
                                       {"buttons", buttons}});
        } else if (auto* dialog = dynamic_cast<Dialog*>(window)) {
            windows.append(describeWindow(*dialog));
        }
    }
    return QJsonObject{{"ok", true}, {"time", timeText(m_ui.clock.nowSeconds())}, {"windows", windows}};
}

QJsonObject AutomationEngine::describeWindow(Dialog& dialog) const {
    const DialogTemplate& t = dialog.dialogTemplate();
    QJsonArray controls;
    for (const auto& [tpl, widget] : dialog.controls()) {
        QJsonObject c{{"id", tpl->id},
                      {"type", typeName(*tpl)},
                      {"text", QString::fromStdString(dialog.text(tpl->id))},
                      {"visible", !widget->isHidden()},
                      {"enabled", widget->isEnabled()},
                      {"rect", rectJson(widget->geometry())}};
        if (tpl->kind == ControlKind::Picture)
            c["text"] = QString();
        if (auto* b = qobject_cast<QAbstractButton*>(widget);
            b && (tpl->kind == ControlKind::Check || tpl->kind == ControlKind::Radio))
            c["checked"] = b->isChecked();
        if (auto* e = qobject_cast<QLineEdit*>(widget))
            c["readonly"] = e->isReadOnly();
        if (auto* cb = qobject_cast<QComboBox*>(widget)) {
            QJsonArray items;
            for (int i = 0; i < cb->count(); ++i)
                items.append(cb->itemText(i));
            c["items"] = items;
            c["index"] = cb->currentIndex();
            c["text"] = cb->currentText();
        }
        if (auto* l = qobject_cast<ListView*>(widget)) {
            QJsonArray columns;
            for (int i = 0; i < l->columnCountInUse(); ++i)
                columns.append(QJsonObject{{"title", QString::fromStdString(l->columnTitle(i))},
                                           {"width", l->columnWidthAt(i)}});
            QJsonArray rows;
            QJsonArray checked;
            for (int r = 0; r < l->rowCount(); ++r) {
                QJsonArray cells;
                for (int col = 0; col < std::max(1, l->columnCountInUse()); ++col)
                    cells.append(QString::fromStdString(l->itemText(r, col)));
                rows.append(cells);
                checked.append(l->isRowChecked(r));
            }
            QJsonArray selected;
            for (int r : l->selectedRows())
                selected.append(r);
            c["columns"] = columns;
            c["rows"] = rows;
            c["selected"] = selected;
            if (l->hasCheckBoxes())
                c["checked"] = checked;
            c["text"] = QString();
        }
        if (auto* tab = qobject_cast<TabControl*>(widget)) {
            QJsonArray tabs;
            for (const auto& s : tab->tabTexts())
                tabs.append(QString::fromStdString(s));
            c["tabs"] = tabs;
            c["index"] = tab->currentIndex();
        }
        if (auto* d = qobject_cast<QDateTimeEdit*>(widget)) {
            c["value"] = d->dateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            c["text"] = d->text();
        }
        if (auto* p = qobject_cast<QProgressBar*>(widget)) {
            c["value"] = p->value();
            c["min"] = p->minimum();
            c["max"] = p->maximum();
        }
        if (auto* s = qobject_cast<QScrollBar*>(widget)) {
            c["value"] = s->value();
            c["min"] = s->minimum();
            c["max"] = s->maximum();
            c["page"] = s->pageStep();
        }
        controls.append(c);
    }
    return QJsonObject{{"dialog", t.id},
                       {"class", t.className},
                       {"caption", t.caption},
                       {"rect", rectJson(dialog.geometry())},
                       {"focus", dialog.focusId()},
                       {"controls", controls}};
}

void AutomationEngine::perform(const QJsonObject& r) {
    const QString op = r.value("op").toString();
    if (!r.value("op").isString())
        refuse("missing \"op\"");

    if (op == "state") {
        ready(describeState());
        return;
    }
    if (op == "wait") {
        const int ms = intField(r, "ms");
        if (ms < 0)
            refuse("\"ms\" must not be negative");
        m_waiting = true;
        if (m_ui.clock.isVirtual()) {
            m_waitTarget = m_ui.clock.elapsedMs() + ms;
        } else {
            QTimer::singleShot(ms, this, [this] {
                m_waiting = false;
                ready(QJsonObject{{"ok", true}});
            });
        }
        return;
    }
    if (op == "quit") {
        m_busy = false;
        const QByteArray line = QJsonDocument(QJsonObject{{"ok", true}}).toJson(QJsonDocument::Compact);
        if (m_reply)
            m_reply(line.toStdString());
        m_finished = true;
        if (m_quit)
            m_quit();
        return;
    }
    if (op == "sounds")
        refuse("no screen of this program plays sounds yet");
    if (op == "printer")
        refuse("no screen of this program prints yet");
    if (op == "page")
        refuse("the top window is not the print preview");

    Window* top = m_ui.windows.top();
    if (!top)
        refuse("no window is open");
    auto* box = dynamic_cast<MessageBoxDlg*>(top);

    if (op == "answer") {
        if (!box)
            refuse("the top window is not a message box");
        const QString button = textField(r, "button");
        ready(QJsonObject{{"ok", true}});
        if (!box->press(button.toStdString())) {
            fail(QStringLiteral("the message box has no button \"%1\"").arg(button));
        }
        return;
    }
    if (op == "close") {
        if (box) {
            if (!box->closeResult())
                refuse("this message box has no close box; answer it");
            ready(QJsonObject{{"ok", true}});
            box->done(box->closeResult());
            return;
        }
        auto* d = dynamic_cast<Dialog*>(top);
        ready(QJsonObject{{"ok", true}});
        QMetaObject::invokeMethod(d, "reject", Qt::DirectConnection);
        return;
    }
    if (op == "screenshot") {
        const QString path = textField(r, "path");
        if (!top->windowWidget()->grab().save(path, "PNG"))
            refuse(QStringLiteral("cannot write %1").arg(path));
        ready(QJsonObject{{"ok", true}});
        return;
    }

    const QStringList controlOps{"click",        "set_text", "focus",  "select", "select_rows",
                                 "double_click", "set_date", "scroll", "chart"};
    if (!controlOps.contains(op))
        refuse(QStringLiteral("unknown op \"%1\"").arg(op));
    if (box)
        refuse("the top window is a message box; answer it first");
    auto* dialog = dynamic_cast<Dialog*>(top);
    if (!dialog)
        refuse("the top window takes no requests");

    if (op == "chart") {
        const int id = r.contains("id") ? intField(r, "id") : 1136;
        const ChartContext* chart = dialog->chartAt(id);
        if (!chart)
            refuse(QStringLiteral("the top window shows no chart at %1").arg(id));
        QJsonObject answer = describeChart(*chart);
        answer.insert("ok", true);
        ready(answer);
        return;
    }

    const int id = intField(r, "id");
    QWidget* widget = dialog->control(id);
    const ControlTemplate* tpl = dialog->controlTemplate(id);
    if (!widget || !tpl)
        refuse(QStringLiteral("no control %1 on the top window").arg(id));
    // Push buttons that a screen's template hides stand for the instrument's panel keys:
    // they take clicks while enabled. Anything else that is hidden takes no request.
    const bool panelKey = op == "click" && tpl->kind == ControlKind::Button && (tpl->style & Style::Hidden);
    if (widget->isHidden() && !panelKey)
        refuse(QStringLiteral("control %1 is hidden").arg(id));
    if (!widget->isEnabled())
        refuse(QStringLiteral("control %1 is disabled").arg(id));

    if (op == "click") {
        if (!clickable(*tpl))
            refuse(QStringLiteral("control %1 cannot be clicked").arg(id));
        ready(QJsonObject{{"ok", true}});
        if (auto* b = qobject_cast<QAbstractButton*>(widget); b && !widget->isHidden()) {
            // The press takes the focus first; when leaving the old field brings up a prompt,
            // the press is spent on it, as a finger's would be.
            const std::uint32_t opened = m_ui.windows.openedCount();
            if (b->focusPolicy() != Qt::NoFocus)
                dialog->setFocusTo(id);
            if (m_ui.windows.openedCount() == opened && widget->isEnabled() && !widget->isHidden())
                b->click();
        } else {
            dialog->notify(id, Notify::Clicked);
        }
        return;
    }
    if (op == "focus") {
        ready(QJsonObject{{"ok", true}});
        dialog->setFocusTo(id);
        return;
    }
    if (op == "set_text") {
        const QString text = textField(r, "text");
        QLineEdit* edit = qobject_cast<QLineEdit*>(widget);
        if (auto* cb = qobject_cast<QComboBox*>(widget)) {
            if (!cb->isEditable())
                refuse(QStringLiteral("combo box %1 is not editable").arg(id));
            edit = cb->lineEdit();
        }
        if (!edit)
            refuse(QStringLiteral("control %1 takes no text").arg(id));
        if (edit->isReadOnly())
            refuse(QStringLiteral("control %1 is read-only").arg(id));
        // Type the text: keep only what the field would take from the keyboard.
        QString typed;
        for (const QChar ch : text) {
            QString candidate = typed + ch;
            if (edit->maxLength() > 0 && candidate.size() > edit->maxLength())
                continue;
            if (const QValidator* v = edit->validator()) {
                int pos = candidate.size();
                if (v->validate(candidate, pos) == QValidator::Invalid)
                    continue;
            }
            typed = candidate;
        }
        ready(QJsonObject{{"ok", true}});
        edit->setText(typed);
        dialog->notify(id, Notify::Changed);
        return;
    }
    if (op == "select") {
        if (auto* cb = qobject_cast<QComboBox*>(widget)) {
            int index = -1;
            if (r.contains("index")) {
                index = intField(r, "index");
            } else {
                index = cb->findText(textField(r, "text"), Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (index < 0)
                    refuse(QStringLiteral("combo box %1 has no item \"%2\"")
                               .arg(id)
                               .arg(r.value("text").toString()));
            }
            if (index < 0 || index >= cb->count())
                refuse(QStringLiteral("combo box %1 has no item %2").arg(id).arg(index));
            ready(QJsonObject{{"ok", true}});
            cb->setCurrentIndex(index);
            dialog->notify(id, Notify::SelChange);
            return;
        }
        if (auto* tab = qobject_cast<TabControl*>(widget)) {
            const int index = intField(r, "index");
            if (index < 0 || index >= tab->count())
                refuse(QStringLiteral("tab control %1 has no tab %2").arg(id).arg(index));
            ready(QJsonObject{{"ok", true}});
            tab->setCurrentIndex(index);
            return;
        }
        refuse(QStringLiteral("control %1 is not a combo box or tab control").arg(id));
    }
    if (op == "select_rows" || op == "double_click") {
        auto* list = qobject_cast<ListView*>(widget);
        if (!list)
            refuse(QStringLiteral("control %1 is not a list view").arg(id));
        if (op == "select_rows") {
            if (!r.value("rows").isArray())
                refuse("\"rows\" must be a list of row indexes");
            std::vector<int> rows;
            for (const QJsonValue v : r.value("rows").toArray()) {
                if (!v.isDouble() || v.toInt() < 0 || v.toInt() >= list->rowCount())
                    refuse(QStringLiteral("list %1 has no row %2").arg(id).arg(v.toVariant().toString()));
                rows.push_back(v.toInt());
            }
            if (rows.size() > 1 && list->selectionMode() == QAbstractItemView::SingleSelection)
                refuse(QStringLiteral("list %1 takes a single selection").arg(id));
            ready(QJsonObject{{"ok", true}});
            list->setSelectedRows(rows);
            return;
        }
        const int row = intField(r, "row");
        if (row < -1 || row >= list->rowCount())
            refuse(QStringLiteral("list %1 has no row %2").arg(id).arg(row));
        ready(QJsonObject{{"ok", true}});
        if (row >= 0)
            list->setSelectedRows({row});
        emit list->rowDoubleClicked(row);
        return;
    }
    if (op == "set_date") {
        auto* picker = qobject_cast<QDateTimeEdit*>(widget);
        if (!picker)
            refuse(QStringLiteral("control %1 is not a date-time picker").arg(id));
        const QDateTime value =
            QDateTime::fromString(textField(r, "value"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        if (!value.isValid())
            refuse("\"value\" must read YYYY-MM-DDTHH:MM:SS");
        ready(QJsonObject{{"ok", true}});
        picker->setDateTime(value);
        return;
    }
    if (op == "scroll") {
        auto* bar = qobject_cast<QScrollBar*>(widget);
        if (!bar)
            refuse(QStringLiteral("control %1 is not a scroll bar").arg(id));
        const QString action = textField(r, "action");
        static const std::map<QString, QAbstractSlider::SliderAction> actions{
            {"line_up", QAbstractSlider::SliderSingleStepSub},
            {"line_down", QAbstractSlider::SliderSingleStepAdd},
            {"page_up", QAbstractSlider::SliderPageStepSub},
            {"page_down", QAbstractSlider::SliderPageStepAdd},
            {"top", QAbstractSlider::SliderToMinimum},
            {"bottom", QAbstractSlider::SliderToMaximum},
            {"thumb", QAbstractSlider::SliderMove}};
        auto it = actions.find(action);
        if (it == actions.end())
            refuse(QStringLiteral("unknown scroll action \"%1\"").arg(action));
        int value = 0;
        if (it->second == QAbstractSlider::SliderMove)
            value = intField(r, "value");
        ready(QJsonObject{{"ok", true}});
        if (it->second == QAbstractSlider::SliderMove) {
            bar->setSliderPosition(value);
            dialog->notify(id, Notify::Scroll);
        } else {
            bar->triggerAction(it->second);
        }
        return;
    }
}

// ---------------------------------------------------------------- client

AutomationClient::AutomationClient(AutomationEngine& engine) : m_engine(engine) {}

void AutomationClient::deliver(const std::string& response) {
    std::lock_guard lock(m_mutex);
    m_responses.push_back(response);
    m_cv.notify_all();
}

std::string AutomationClient::requestLine(const std::string& line) {
    {
        std::lock_guard lock(m_mutex);
        if (m_ended)
            return R"({"ok":false,"error":"the program has ended"})";
    }
    m_engine.submit(line);
    std::unique_lock lock(m_mutex);
    if (!m_cv.wait_for(lock, std::chrono::seconds(60), [this] { return !m_responses.empty() || m_ended; }))
        return R"({"ok":false,"error":"no response"})";
    if (m_responses.empty())
        return R"({"ok":false,"error":"the program has ended"})";
    std::string response = std::move(m_responses.front());
    m_responses.pop_front();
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

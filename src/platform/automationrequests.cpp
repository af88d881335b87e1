// The requests on windows and controls: what an operator sees and does on a screen.
#include "platform/automation.h"
#include "platform/automationstate.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QJsonArray>
#include <QLineEdit>
#include <QScrollBar>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

// JSON numbers are doubles, hence the checks before the cast: 3.0 gives 3, while 3.5, the string
// "3", a missing field and 2147483648 are all refused.
int wholeNumber(const QJsonValue& value, const QString& what) {
    const double d = value.toDouble();
    if (!value.isDouble() || !std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        refuse(QStringLiteral("%1 must be a whole number").arg(what));
    return static_cast<int>(d);
}

int AutomationRequest::wholeNumber(const char* name) const {
    // The leading :: selects the free function; without it the name would find this member, which
    // takes other arguments.
    return ::wholeNumber(m_fields.value(QLatin1String(name)), QStringLiteral("\"%1\"").arg(name));
}

QString AutomationRequest::string(const char* name) const {
    const QJsonValue v = m_fields.value(QLatin1String(name));
    if (!v.isString())
        refuse(QStringLiteral("\"%1\" must be a string").arg(name));
    return v.toString();
}

Window& AutomationRequest::topWindow() const {
    Window* top = m_ui.windows.top();
    if (!top)
        refuse("no window is open");
    return *top;
}

Dialog& AutomationRequest::topDialog() const {
    Window& top = topWindow();
    // Tested before the Dialog cast so that a message box gets a reason telling the caller what to
    // do first.
    if (dynamic_cast<MessageBoxDlg*>(&top))
        refuse("the top window is a message box; answer it first");
    auto* dialog = dynamic_cast<Dialog*>(&top);
    if (!dialog)
        refuse("the top window takes no requests");
    return *dialog;
}

// The checks run from existence through visibility to the enabled state, and the first that fails
// gives the reason. Handlers call this before changing anything, so a refusal leaves the screen as
// it was.
RequestTarget AutomationRequest::control(HiddenControls hidden) const {
    Dialog& dialog = topDialog();
    const int id = wholeNumber("id");
    QWidget* widget = dialog.control(id);
    const ControlTemplate* tpl = dialog.controlTemplate(id);
    if (!widget || !tpl)
        refuse(QStringLiteral("no control %1 on the top window").arg(id));
    // A panel key is excused from being hidden but not from being disabled. Both the caller's
    // permission and the button's own style are needed.
    const bool panelKey = hidden == HiddenControls::AcceptPanelKeys && tpl->kind == ControlKind::Button &&
                          (tpl->style & Style::PanelKey);
    if (widget->isHidden() && !panelKey)
        refuse(QStringLiteral("control %1 is hidden").arg(id));
    if (!widget->isEnabled())
        refuse(QStringLiteral("control %1 is disabled").arg(id));
    return RequestTarget{dialog, *widget, *tpl, id};
}

namespace {

// Pictures and static texts count only when their template asks for notifications; otherwise a
// click on them would reach no handler and is better refused.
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

void state(AutomationRequest& r) {
    r.answer(describeState(r.ui()));
}

// The button text must match exactly, including case. All checks come before answer(), since
// pressing may end the box and let the code that opened it run on.
void answerBox(AutomationRequest& r) {
    auto* box = dynamic_cast<MessageBoxDlg*>(&r.topWindow());
    if (!box)
        refuse("the top window is not a message box");
    const QString button = r.string("button");
    const auto buttons = box->buttonTexts();
    if (std::find(buttons.begin(), buttons.end(), button.toStdString()) == buttons.end())
        refuse(QStringLiteral("the message box has no button \"%1\"").arg(button));
    r.answer();
    box->press(button.toStdString());
}

void closeTop(AutomationRequest& r) {
    Window& top = r.topWindow();
    if (auto* box = dynamic_cast<MessageBoxDlg*>(&top)) {
        // A close result of zero means the box has no close box, so the operator must choose a
        // button. Otherwise the box ends with that result, as if its close box had been used.
        if (!box->closeResult())
            refuse("this message box has no close box; answer it");
        r.answer();
        box->done(box->closeResult());
        return;
    }
    r.answer();
    // Called by slot name because the window is at hand only as a widget. The direct connection
    // runs the slot before this function returns.
    QMetaObject::invokeMethod(top.windowWidget(), "reject", Qt::DirectConnection);
}

void screenshot(AutomationRequest& r) {
    const QString path = r.string("path");
    // Saves before answering, unlike the handlers that act on a control, because a failed write
    // must still be able to refuse. grab() paints the widget itself, so other windows lying over
    // it do not show in the picture.
    if (!r.topWindow().windowWidget()->grab().save(path, "PNG"))
        refuse(QStringLiteral("cannot write %1").arg(path));
    r.answer();
}

void click(AutomationRequest& r) {
    const RequestTarget t = r.control(HiddenControls::AcceptPanelKeys);
    if (!clickable(t.tpl))
        refuse(QStringLiteral("control %1 cannot be clicked").arg(t.id));
    r.answer();
    t.dialog.press(t.id); // the operator's press: focus first, spent if leaving the old field opened a window
}

void focus(AutomationRequest& r) {
    const RequestTarget t = r.control();
    // Answered first because leaving the old field can run its handler, which may open a modal
    // window; the response is then sent from inside that window.
    r.answer();
    t.dialog.setFocusTo(t.id);
}

void setText(AutomationRequest& r) {
    const RequestTarget t = r.control();
    const QString text = r.string("text");
    QLineEdit* edit = qobject_cast<QLineEdit*>(&t.widget);
    // An editable combo box is typed into through its inner line edit, so the read-only, length
    // and validator rules below apply to it as well.
    if (auto* cb = qobject_cast<QComboBox*>(&t.widget)) {
        if (!cb->isEditable())
            refuse(QStringLiteral("combo box %1 is not editable").arg(t.id));
        edit = cb->lineEdit();
    }
    if (!edit)
        refuse(QStringLiteral("control %1 takes no text").arg(t.id));
    if (edit->isReadOnly())
        refuse(QStringLiteral("control %1 is read-only").arg(t.id));
    // Type the text: keep only what the field would take from the keyboard, one character
    // after the other, and stop once the field is full.
    const int limit = edit->maxLength() > 0 ? edit->maxLength() : std::numeric_limits<int>::max();
    const QValidator* validator = edit->validator();
    QString typed;
    typed.reserve(std::min<qsizetype>(text.size(), limit));
    // A refused character is skipped and typing goes on: where only digits are valid, "1a2" gives
    // "12". With a maximum length of 3, "12345" gives "123".
    for (const QChar ch : text) {
        if (typed.size() >= limit)
            break;
        typed.append(ch);
        if (validator) {
            int pos = static_cast<int>(typed.size());
            // Each character is judged together with the text kept so far. Intermediate results
            // stay, as they do while someone types, so the finished text need not be acceptable to
            // the validator.
            if (validator->validate(typed, pos) == QValidator::Invalid)
                typed.chop(1);
        }
    }
    r.answer();
    // Replaces the old content instead of adding to it, and empties the field when no character
    // was kept. The notification follows so that its handler reads the new text.
    edit->setText(typed);
    t.dialog.notify(t.id, Notify::Changed);
}

// Handles combo boxes by index or by exact text, and tab controls by index only. When a combo box
// request carries both fields, the index wins and the text is not looked at.
void selectItem(AutomationRequest& r) {
    const RequestTarget t = r.control();
    if (auto* cb = qobject_cast<QComboBox*>(&t.widget)) {
        int index = -1;
        if (r.has("index")) {
            index = r.wholeNumber("index");
        } else {
            const QString text = r.string("text");
            index = cb->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            if (index < 0)
                refuse(QStringLiteral("combo box %1 has no item \"%2\"").arg(t.id).arg(text));
        }
        // Valid indexes run from 0 to count() - 1, so -1 cannot be used to clear the selection,
        // and an empty combo box refuses every index.
        if (index < 0 || index >= cb->count())
            refuse(QStringLiteral("combo box %1 has no item %2").arg(t.id).arg(index));
        r.answer();
        cb->setCurrentIndex(index);
        // Sent even when the item was already the current one, so the screen's handler runs for
        // each accepted request.
        t.dialog.notify(t.id, Notify::SelChange);
        return;
    }
    if (auto* tab = qobject_cast<TabControl*>(&t.widget)) {
        const int index = r.wholeNumber("index");
        if (index < 0 || index >= tab->count())
            refuse(QStringLiteral("tab control %1 has no tab %2").arg(t.id).arg(index));
        r.answer();
        tab->selectTabAsOperator(index);
        return;
    }
    refuse(QStringLiteral("control %1 is not a combo box or tab control").arg(t.id));
}

ListView& listTarget(const RequestTarget& t) {
    auto* list = qobject_cast<ListView*>(&t.widget);
    if (!list)
        refuse(QStringLiteral("control %1 is not a list view").arg(t.id));
    return *list;
}

// Every row is checked before the selection is touched, so one bad index leaves it unchanged. An
// empty list passes the checks and is handed on as a selection of no rows.
void selectRows(AutomationRequest& r) {
    const RequestTarget t = r.control();
    ListView& list = listTarget(t);
    const QJsonValue rowsField = r.fields().value("rows");
    if (!rowsField.isArray())
        refuse("\"rows\" must be a list of row indexes");
    std::vector<int> rows;
    for (const QJsonValue v : rowsField.toArray()) {
        const int row = wholeNumber(v, QStringLiteral("each of \"rows\""));
        if (row < 0 || row >= list.rowCount())
            refuse(QStringLiteral("list %1 has no row %2").arg(t.id).arg(row));
        rows.push_back(row);
    }
    // Counts entries and not distinct rows: [2, 2] is refused by a list with single selection.
    if (rows.size() > 1 && list.selectionMode() == QAbstractItemView::SingleSelection)
        refuse(QStringLiteral("list %1 takes a single selection").arg(t.id));
    r.answer();
    list.selectRowsAsOperator(rows);
}

void doubleClick(AutomationRequest& r) {
    const RequestTarget t = r.control();
    ListView& list = listTarget(t);
    const int row = r.wholeNumber("row");
    // Row -1 stands for a double click that hits no row: the selection stays as it is and the
    // signal carries -1.
    if (row < -1 || row >= list.rowCount())
        refuse(QStringLiteral("list %1 has no row %2").arg(t.id).arg(row));
    r.answer();
    // Selected before the signal, so a handler that looks at the selection finds the row that was
    // double-clicked.
    if (row >= 0)
        list.selectRowsAsOperator({row});
    emit list.rowDoubleClicked(row);
}

void setDate(AutomationRequest& r) {
    const RequestTarget t = r.control();
    auto* picker = qobject_cast<DateTimePicker*>(&t.widget);
    if (!picker)
        refuse(QStringLiteral("control %1 is not a date-time picker").arg(t.id));
    // The text must fit the pattern completely and name a real date; 30 February, for example,
    // gives an invalid value and is refused.
    const QDateTime value = QDateTime::fromString(r.string("value"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (!value.isValid())
        refuse("\"value\" must read YYYY-MM-DDTHH:MM:SS");
    // Both limits are themselves accepted. The refusal spells them out in the format the request
    // uses, so the caller can correct the value.
    if (value < picker->minimumDateTime() || value > picker->maximumDateTime()) {
        const QString format = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
        refuse(
            QStringLiteral("date-time picker %1 takes %2 to %3")
                .arg(t.id)
                .arg(picker->minimumDateTime().toString(format), picker->maximumDateTime().toString(format)));
    }
    r.answer();
    picker->setDateTimeAsOperator(value);
}

void scroll(AutomationRequest& r) {
    const RequestTarget t = r.control();
    auto* bar = qobject_cast<QScrollBar*>(&t.widget);
    if (!bar)
        refuse(QStringLiteral("control %1 is not a scroll bar").arg(t.id));
    const QString action = r.string("action");
    static const std::map<QString, QAbstractSlider::SliderAction> actions{
        {"line_up", QAbstractSlider::SliderSingleStepSub},
        {"line_down", QAbstractSlider::SliderSingleStepAdd},
        {"page_up", QAbstractSlider::SliderPageStepSub},
        {"page_down", QAbstractSlider::SliderPageStepAdd},
        {"top", QAbstractSlider::SliderToMinimum},
        {"bottom", QAbstractSlider::SliderToMaximum},
        {"thumb", QAbstractSlider::SliderMove}};
    const auto it = actions.find(action);
    if (it == actions.end())
        refuse(QStringLiteral("unknown scroll action \"%1\"").arg(action));
    // SliderMove serves here as the mark of "thumb", the one action that needs a position. The
    // value is read before answering, so that a missing one still refuses.
    if (it->second == QAbstractSlider::SliderMove) {
        const int value = r.wholeNumber("value");
        r.answer();
        // Qt limits the position to the bar's range, so a value beyond either end moves the thumb
        // to that end and is not refused.
        bar->setSliderPosition(value);
        t.dialog.notify(t.id, Notify::Scroll);
        return;
    }
    r.answer();
    bar->triggerAction(it->second);
}

// Requests of screens still to come refuse until their folder adds its own handler.
RequestHandler notYet(const char* reason) {
    // Captures the pointer and not the text, so the reason must outlive the engine, as the string
    // literals passed below do.
    return [reason](AutomationRequest&) { refuse(reason); };
}

} // namespace

// The engine's constructor calls this, so handlers that the application adds afterwards under the
// same op replace these.
void addWindowRequests(AutomationEngine& engine) {
    engine.addRequest("state", state);
    engine.addRequest("answer", answerBox);
    engine.addRequest("close", closeTop);
    engine.addRequest("screenshot", screenshot);
    engine.addRequest("click", click);
    engine.addRequest("focus", focus);
    engine.addRequest("set_text", setText);
    engine.addRequest("select", selectItem);
    engine.addRequest("select_rows", selectRows);
    engine.addRequest("double_click", doubleClick);
    engine.addRequest("set_date", setDate);
    engine.addRequest("scroll", scroll);
    // Registering these two ops makes them answer with their own reason instead of "unknown op".
    engine.addRequest("printer", notYet("no screen of this program prints yet"));
    engine.addRequest("page", notYet("the top window is not the print preview"));
}

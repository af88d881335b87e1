/*
 * Builds a JSON picture of the open windows from the live widgets each time it is asked, and holds
 * no state of its own. describeState walks the window stack: a message box gets a short record of
 * text and buttons, while a dialog goes to describeWindow, which calls describeControl for each
 * pair of template and widget. The template supplies a control's id and type, and the widget
 * supplies what it shows now. Keys beyond the common six depend on the widget's class.
 */
#include "platform/automationstate.h"

#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/windowregistry.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollBar>

namespace {
// The last two numbers are a size, not a corner: a rectangle at 10, 20 that is 100 wide and 30
// high gives [10, 20, 100, 30].
QJsonArray rectJson(const QRect& r) {
    return QJsonArray{r.x(), r.y(), r.width(), r.height()};
}

// Qt converts the seconds to the computer's local time zone, and the text carries no zone mark, so
// the same count reads differently on computers in different zones.
QString timeText(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Works from the template's kind, not the widget's class. Some kinds share a name, so a reader of
// the JSON cannot tell a horizontal scroll bar from a vertical one by type.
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
    // Reached only by a kind that has no case above.
    return "static";
}

// The text a control shows, read from the control itself: many controls share an id
// (labels are -1), so it is never looked up by id.
QString shownText(const ControlTemplate& tpl, QWidget* widget) {
    // Tested before the casts, so a picture answers with empty text whatever widget class displays
    // it.
    if (tpl.kind == ControlKind::Picture)
        return {};
    if (auto* l = qobject_cast<QLabel*>(widget))
        return l->text();
    if (auto* e = qobject_cast<QLineEdit*>(widget))
        return e->text();
    if (auto* b = qobject_cast<QAbstractButton*>(widget))
        return b->text();
    // In an editable combo box this is the text in the edit field, which need not match an item in
    // the list.
    if (auto* c = qobject_cast<QComboBox*>(widget))
        return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(widget))
        return g->title();
    if (auto* d = qobject_cast<QDateTimeEdit*>(widget))
        return d->text();
    return {};
}

// Starts with the keys common to all controls, then adds more for each class the widget can be
// cast to. A failed qobject_cast gives null, so that block is skipped and its keys are absent.
QJsonObject describeControl(const ControlTemplate& tpl, QWidget* widget) {
    // isHidden looks at the control's own flag, so a control can count as visible while its window
    // is not shown. isEnabled differs: it also turns false when a parent is disabled.
    QJsonObject c{{"id", tpl.id},
                  {"type", typeName(tpl)},
                  {"text", shownText(tpl, widget)},
                  {"visible", !widget->isHidden()},
                  {"enabled", widget->isEnabled()},
                  {"rect", rectJson(widget->geometry())}};
    // Push buttons are QAbstractButtons too, so the template's kind decides who gets a checked
    // key.
    if (auto* b = qobject_cast<QAbstractButton*>(widget);
        b && (tpl.kind == ControlKind::Check || tpl.kind == ControlKind::Radio))
        c["checked"] = b->isChecked();
    if (auto* e = qobject_cast<QLineEdit*>(widget))
        c["readonly"] = e->isReadOnly();
    if (auto* cb = qobject_cast<QComboBox*>(widget)) {
        QJsonArray items;
        for (int i = 0; i < cb->count(); ++i)
            items.append(cb->itemText(i));
        c["items"] = items;
        // The index is -1 when nothing is chosen.
        c["index"] = cb->currentIndex();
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
            // A row keeps its first text even before a column exists, so at least one cell is
            // read: with no columns, a row "A" still gives ["A"].
            for (int col = 0; col < std::max(1, l->columnCountInUse()); ++col)
                cells.append(QString::fromStdString(l->itemText(r, col)));
            rows.append(cells);
            checked.append(l->isRowChecked(r));
        }
        QJsonArray selected;
        // Row numbers come in ascending order, not in the order the rows were selected.
        for (int r : l->selectedRows())
            selected.append(r);
        c["columns"] = columns;
        c["rows"] = rows;
        c["selected"] = selected;
        // The states were gathered for every row above, but are reported only for a list with
        // check boxes; otherwise they would be a row of meaningless false values.
        if (l->hasCheckBoxes())
            c["checked"] = checked;
    }
    if (auto* tab = qobject_cast<TabControl*>(widget)) {
        QJsonArray tabs;
        for (const auto& s : tab->tabTexts())
            tabs.append(QString::fromStdString(s));
        c["tabs"] = tabs;
        c["index"] = tab->currentIndex();
    }
    // A fixed format for programs to read; the text key holds the same moment as the control
    // displays it.
    if (auto* d = qobject_cast<QDateTimeEdit*>(widget))
        c["value"] = d->dateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (auto* p = qobject_cast<QProgressBar*>(widget)) {
        // A QProgressBar that has been reset holds a value one below its minimum, so a range of 0
        // to 100 can report -1.
        c["value"] = p->value();
        c["min"] = p->minimum();
        c["max"] = p->maximum();
    }
    if (auto* s = qobject_cast<QScrollBar*>(widget)) {
        c["value"] = s->value();
        c["min"] = s->minimum();
        // The highest position, not the length of the content: with min 0, max 90 and page 10, the
        // bar covers 100 units.
        c["max"] = s->maximum();
        c["page"] = s->pageStep();
    }
    return c;
}

// Both halves of each pair are dereferenced without a test, so dialog.controls() must hold no null
// pointers.
QJsonObject describeWindow(Dialog& dialog) {
    const DialogTemplate& t = dialog.dialogTemplate();
    QJsonArray controls;
    for (const auto& [tpl, widget] : dialog.controls())
        controls.append(describeControl(*tpl, widget));
    return QJsonObject{{"dialog", t.id},
                       {"class", t.className},
                       {"caption", QString::fromStdString(dialog.caption())},
                       {"rect", rectJson(dialog.geometry())},
                       {"focus", dialog.focusId()},
                       {"controls", controls}};
}
} // namespace

QJsonObject describeState(UiContext& ui) {
    QJsonArray windows;
    for (const auto& [handle, window] : ui.windows.stack()) {
        // Message boxes are tested first and get a null dialog id. A window that is neither a
        // message box nor a Dialog is left out, so the array can be shorter than the stack.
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
    return QJsonObject{{"time", timeText(ui.clock.nowSeconds())}, {"windows", windows}};
}

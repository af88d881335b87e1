// The data exchange of a dialog, declared with it.
#include "platform/dialog.h"

#include "domain/core/valuehelpers.h"
#include "platform/controls.h"

#include <QComboBox>
#include <QRadioButton>
#include <stdexcept>

// Sets the flag before prompting, so the remaining calls of the same pass do nothing. The prompt
// is modal, so the field gets the focus after the operator has answered it.
void DataExchange::fail(int id, const char* prompt) {
    m_failed = true;
    m_dialog.messageBox(prompt);
    m_dialog.setFocusTo(id);
}

void DataExchange::text(int id, std::string& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Read)
        value = m_dialog.text(id);
    else
        m_dialog.setText(id, value);
}

// The failed check comes first, so a stopped pass neither overwrites further members nor prompts
// again. A Write pass never reaches fail().
void DataExchange::integer(int id, int& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Write) {
        m_dialog.setText(id, formatInteger(value));
        return;
    }
    if (!readWholeInteger(m_dialog.text(id), value))
        fail(id, "Please enter an integer.");
}

void DataExchange::decimal(int id, float& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Write) {
        m_dialog.setText(id, formatShortDecimal(value));
        return;
    }
    if (!readDecimal(m_dialog.text(id), value))
        fail(id, "Please enter a number.");
}

void DataExchange::decimal(int id, double& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Write) {
        m_dialog.setText(id, formatRoundTrip(value));
        return;
    }
    if (!readDecimal(m_dialog.text(id), value))
        fail(id, "Please enter a number.");
}

// A nonzero value ticks the control, but a read gives back just 0 or 1: a member holding 5 is
// written as checked and reads back as 1.
void DataExchange::check(int id, int& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Read)
        value = m_dialog.isChecked(id) ? 1 : 0;
    else
        m_dialog.setChecked(id, value != 0);
}

void DataExchange::radio(int firstId, int& value) {
    if (m_failed)
        return;
    // The group runs from firstId through the following radio controls up to the next group start.
    const auto& controls = m_dialog.controls();
    int index = -1;
    bool inGroup = false;
    int position = 0;
    // Walks the controls in template order. If firstId is not found, inGroup stays false, so a
    // write touches nothing and a read yields -1.
    for (const auto& [tpl, widget] : controls) {
        if (tpl->id == firstId)
            inGroup = true;
        else if (inGroup && (tpl->kind != ControlKind::Radio || (tpl->style & Style::Group)))
            break;
        if (!inGroup)
            continue;
        auto* button = qobject_cast<QRadioButton*>(widget);
        if (!button)
            throw std::logic_error(std::string(m_dialog.dialogTemplate().className) + ": control " +
                                   formatInteger(tpl->id) + " of the radio group at " +
                                   formatInteger(firstId) + " is not a radio button");
        // With three buttons and the second one checked, position is 1 there and the member
        // receives 1; writing 1 checks that same button.
        if (m_direction == Exchange::Read) {
            if (button->isChecked())
                index = position;
        } else {
            button->setChecked(position == value);
        }
        ++position;
    }
    if (m_direction == Exchange::Read)
        value = index;
}

void DataExchange::comboIndex(int id, int& value) {
    if (m_failed)
        return;
    // combo() throws for a missing id or another kind of control, so c needs no null check. On a
    // write, an index at or past the count clears the selection: with 3 entries, 3 becomes -1.
    QComboBox* c = m_dialog.combo(id);
    if (m_direction == Exchange::Read)
        value = c->currentIndex();
    else
        c->setCurrentIndex(value < c->count() ? value : -1);
}

void DataExchange::comboText(int id, std::string& value) {
    if (m_failed)
        return;
    QComboBox* c = m_dialog.combo(id);
    if (m_direction == Exchange::Read) {
        value = c->currentText().toStdString();
        return;
    }
    // Setting by text selects the first entry that begins with it, case ignored.
    const QString v = QString::fromStdString(value);
    // The loop stops at the first match, so the order of entries decides between those with a
    // common beginning. Without a match, an editable box shows the text itself and a fixed list is
    // left with no selection.
    int found = -1;
    for (int i = 0; i < c->count() && found < 0; ++i)
        if (c->itemText(i).startsWith(v, Qt::CaseInsensitive))
            found = i;
    if (found >= 0)
        c->setCurrentIndex(found);
    else if (c->isEditable())
        c->setEditText(v);
    else
        c->setCurrentIndex(-1);
}

// The value is whole seconds since the Unix epoch, so a read drops any fraction of a second the
// picker holds.
void DataExchange::dateTime(int id, std::int64_t& seconds) {
    if (m_failed)
        return;
    DateTimePicker* d = m_dialog.dateTimePicker(id);
    if (m_direction == Exchange::Read)
        seconds = d->dateTime().toSecsSinceEpoch();
    else
        d->setDateTime(QDateTime::fromSecsSinceEpoch(seconds));
}

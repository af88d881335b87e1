/*
 * Joins three separately edited areas on one screen: general settings, the program's time and the
 * value lists. General values are edited in m_general and reach m_settings only on Save, while
 * value list commands change the lists in m_settings at once. The header's clock drives the time
 * picker except while it is enabled for editing. Full reads and writes go through exchange(),
 * which leaves out the picker; it has exchanges of its own, so a clock tick does not disturb
 * typing elsewhere.
 */
#include "screens/settings/systemsettingdlg.h"

#include "domain/core/systemsettings.h"
#include "dialogs/settings/settings.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "screens/settings/datamaintenancedlg.h"
#include "screens/settings/instrumentmaintenancedlg.h"
#include "screens/settings/itemvaluedlg.h"

#include <QComboBox>

using namespace systemsetting;

namespace {

// These numbers are used both to create the columns and to read a row back for editing, so they
// have to match the order of insertion.
constexpr int kIndexColumn = 0;
constexpr int kAbbreviationColumn = 1;
constexpr int kNameColumn = 2;

// The system time's picker shows the clock, which runs on to the last second the program
// keeps; for editing it offers only dates that the program shows and keeps for years after.
enum class PickerRange { Clock, Offered };

// Offered runs from the first second of 2000 to the last second of 2035 and applies only between
// editTime() and endTimeEditing(). Clock applies the rest of the time, so that a program time
// outside those years can still be shown.
void setPickerRange(DateTimePicker& picker, PickerRange range) {
    if (range == PickerRange::Clock)
        picker.setDateTimeRange(QDateTime::fromSecsSinceEpoch(0),
                                QDateTime::fromSecsSinceEpoch(Clock::kLastSecond));
    else
        picker.setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0)),
                                QDateTime(QDate(2035, 12, 31), QTime(23, 59, 59)));
}

// The general fields Edit enables at every level.
constexpr int kEditedFields[] = {HospitalName, LampIdleTime, Printer,       Save,     Cancel,
                                 Flowcell,     Cuvette,      PositionCheck, AstmMode, Rs232};

int fieldId(GeneralField field) {
    switch (field) {
    case GeneralField::LampIdleTime:
        return LampIdleTime;
    case GeneralField::InstrumentSn:
        return InstrumentSn;
    case GeneralField::HospitalName:
        return HospitalName;
    case GeneralField::None:
        break;
    }
    return Edit;
}

} // namespace

// The class is written ::DataMaintenance because the systemsetting namespace has a control id of
// the same name.
SystemSettingDlg::SystemSettingDlg(UiContext& ui, SystemSettings& settings, ::DataMaintenance* data,
                                   GeneralSettings* keptGeneral)
    : Dialog(kSystemSettingTemplate, ui), m_settings(settings), m_data(data), m_keptGeneral(keptGeneral),
      m_header(*this, ScreenHeader::ReturnButton::Enabled, ScreenHeader::LogoClick::About) {
    bind(Edit, Notify::Clicked, [this] { editGeneral(); });
    bind(Save, Notify::Clicked, [this] { saveGeneral(); });
    bind(Cancel, Notify::Clicked, [this] { cancelGeneral(); });
    bind(Printer, Notify::SelChange, [this] { printerChanged(); });
    bind(AstmMode, Notify::Clicked, [this] { astmChanged(); });
    for (int id : {PrinterSet, ScreenCalibration, IpSetting, FactorySetting, CommTest})
        bind(id, Notify::Clicked, [] {});
    // The click comes after the constructor has returned, so the handler asks this->ui(); plain ui
    // would name the constructor's parameter.
    bind(InstrumentMaintenance, Notify::Clicked, [this] {
        InstrumentMaintenanceDlg panel(this->ui());
        panel.doModal();
    });
    bind(systemsetting::DataMaintenance, Notify::Clicked, [this] {
        DataMaintenanceDlg panel(this->ui(), m_data);
        panel.doModal();
        // An import may have replaced the kept value lists and general values: the screen
        // shows them, unless the operator is editing the general values.
        if (m_data) {
            // An enabled Save button is the sign that general values are being edited. The lists
            // are refilled in either case, since they have no unsaved edits to lose.
            if (m_keptGeneral && !isEnabledControl(Save)) {
                m_general = *m_keptGeneral;
                updateData(Exchange::Write);
            }
            fillValues();
        }
    });
    bind(TimeEdit, Notify::Clicked, [this] { editTime(); });
    bind(TimeSave, Notify::Clicked, [this] { saveTime(); });
    bind(TimeCancel, Notify::Clicked, [this] { endTimeEditing(); });
    bind(Parameter, Notify::SelChange, [this] { parameterChanged(); });
    bind(Values, Notify::SelChange, [this] {
        valueSelectionChanged();
        // A new row shows every value as last read: typing not yet read is replaced.
        updateData(Exchange::Write);
    });
    bind(AddValue, Notify::Clicked, [this] { runItemValue(ValueAction::Add); });
    bind(EditValue, Notify::Clicked, [this] { runItemValue(ValueAction::Edit); });
    bind(DeleteValue, Notify::Clicked, [this] { deleteValueRow(); });
    // The handler is registered here, but the clock starts only at the end of onInitDialog(), when
    // the picker and its range are ready.
    m_header.followClock([this] { showClockOnPicker(); });
}

SystemSettingDlg::~SystemSettingDlg() = default;

void SystemSettingDlg::exchange(DataExchange& dx) {
    dx.text(HospitalName, m_general.hospitalName);
    dx.text(InstrumentSn, m_general.instrumentSn);
    dx.integer(LampIdleTime, m_general.lampIdleTime);
    dx.comboIndex(Printer, m_general.printerKind);
    dx.check(PrintInSeries, m_general.printInSeries);
    dx.check(AstmMode, m_general.astmMode);
    dx.radio(Rs232, m_general.transmission);
    dx.radio(Flowcell, m_general.colorimetry);
    dx.check(PositionCheck, m_general.positionCheck);
    dx.comboIndex(Parameter, m_parameter);
}

void SystemSettingDlg::onInitDialog() {
    m_header.setUp();
    // Without a kept copy the general fields start from the defaults each time the screen opens.
    m_general = m_keptGeneral ? *m_keptGeneral : GeneralSettings{};
    m_parameter = 0;
    QComboBox* printer = combo(Printer);
    printer->addItem("Internal printer");
    printer->addItem("External printer");
    ListView* values = list(Values);
    const int w = values->clientWidth();
    // The index column has no width and stays invisible. The name column takes what the division
    // leaves: a width of 402 gives 100 and 302, with no gap at the edge.
    values->insertColumn(kIndexColumn, "Index", 0);
    values->insertColumn(kAbbreviationColumn, "abbr.", w / 4);
    values->insertColumn(kNameColumn, "Name", w - w / 4);
    QComboBox* parameters = combo(Parameter);
    for (const char* name : kValueParameterNames)
        parameters->addItem(name);
    showServiceControls();
    updateData(Exchange::Write);
    fillValues();
    setPickerRange(*dateTimePicker(Picker), PickerRange::Clock);
    showCurrentTime();
    m_header.startClock();
}

void SystemSettingDlg::showServiceControls() {
    const ServiceControls shown = serviceControls(m_settings);
    show(CommTest, shown.commTest);
    show(FactorySetting, shown.factorySetting);
    show(ScreenCalibration, shown.screenCalibration);
    show(IpSetting, shown.ipSetting);
    show(Rj45, shown.rj45);
}

// ---------------------------------------------------------------- general settings

void SystemSettingDlg::editGeneral() {
    // beginGeneralEdit() may change the transmission in m_general. Only then is the radio group
    // rewritten, through an exchange of its own that leaves the other fields alone.
    const int transmission = m_general.transmission;
    const GeneralEditing editing = beginGeneralEdit(m_general, m_settings);
    if (m_general.transmission != transmission) {
        DataExchange dx(*this, Exchange::Write);
        dx.radio(Rs232, m_general.transmission);
    }
    for (int id : kEditedFields)
        enable(id, true);
    enable(InstrumentSn, editing.instrumentSn);
    enable(Rj45, editing.rj45);
    enable(PrintInSeries, editing.printerExtras);
    enable(PrinterSet, editing.printerExtras);
}

void SystemSettingDlg::printerChanged() {
    // This stores all fields in m_general in the middle of editing, so a later Cancel shows them
    // as they were read here.
    updateData(Exchange::Read);
    const bool external = printerExtrasEnabled(combo(Printer)->currentIndex());
    enable(PrintInSeries, external);
    enable(PrinterSet, external);
}

void SystemSettingDlg::astmChanged() {
    // RJ45 is offered only without ASTM mode; choosing ASTM mode goes back to RS232.
    const bool astm = isChecked(AstmMode);
    // Position 0 of the group is RS232. Only the screen changes here; m_general takes the new
    // choice at the next read.
    if (astm && isChecked(Rj45)) {
        int transmission = 0;
        DataExchange dx(*this, Exchange::Write);
        dx.radio(Rs232, transmission);
    }
    enable(Rj45, !astm);
}

void SystemSettingDlg::saveGeneral() {
    // Nothing is stored until the fields have been read and checked. On a refusal the fields stay
    // enabled and the focus goes to the one named in the refusal.
    if (!updateData(Exchange::Read))
        return;
    if (const GeneralRefusal refusal = generalSaveRefusal(m_general); !refusal.message.empty()) {
        messageBox(refusal.message);
        setFocusTo(fieldId(refusal.field));
        return;
    }
    storeGeneral(m_settings, m_general);
    if (m_keptGeneral) {
        *m_keptGeneral = m_general;
        m_keptGeneral->hospitalName = m_settings.hospitalName; // as stored: trimmed
    }
    endGeneralEditing();
}

void SystemSettingDlg::cancelGeneral() {
    // The fields go back to m_general as last read, which includes anything other handlers read
    // since Edit was pressed.
    updateData(Exchange::Write);
    endGeneralEditing();
}

void SystemSettingDlg::endGeneralEditing() {
    for (int id : kEditedFields)
        enable(id, false);
    // These four were enabled only under conditions in editGeneral(), but they are disabled
    // without any, whatever printer or mode was chosen meanwhile.
    for (int id : {InstrumentSn, Rj45, PrintInSeries, PrinterSet})
        enable(id, false);
    setFocusTo(Edit);
}

// ---------------------------------------------------------------- system time

void SystemSettingDlg::showCurrentTime() {
    std::int64_t now = ui().clock.nowSeconds();
    // The second on display is remembered so that showClockOnPicker() can skip ticks that fall
    // within it.
    m_pickerSecond = now;
    DataExchange dx(*this, Exchange::Write);
    dx.dateTime(Picker, now);
}

// An enabled picker belongs to the operator and is left alone. With second 1000 on display,
// another tick at 1000 does nothing and one at 1001 rewrites the picker.
void SystemSettingDlg::showClockOnPicker() {
    // The picker shows whole seconds: between two of them a tick has nothing to change.
    if (!isEnabledControl(Picker) && ui().clock.nowSeconds() != m_pickerSecond)
        showCurrentTime();
}

void SystemSettingDlg::editTime() {
    // The operator's value stands while editing; afterwards the next tick shows the clock again.
    m_pickerSecond = -1;
    setPickerRange(*dateTimePicker(Picker), PickerRange::Offered);
    for (int id : {Picker, TimeSave, TimeCancel})
        enable(id, true);
}

void SystemSettingDlg::saveTime() {
    // The screen's values are read first; a field the framework refuses stops the change.
    if (!updateData(Exchange::Read))
        return;
    std::int64_t chosen = 0;
    // exchange() does not cover the picker, so the read above has not fetched its value and a
    // second exchange has to do it.
    DataExchange dx(*this, Exchange::Read);
    dx.dateTime(Picker, chosen);
    if (dx.failed())
        return;
    // The chosen moment becomes the program's local time; the computer's clock is left alone.
    ui().clock.setNowSeconds(chosen);
    endTimeEditing();
    // The tick has to follow endTimeEditing(), because showClockOnPicker() ignores an enabled
    // picker.
    m_header.tick();
}

// Save and Cancel both end here. Cancel needs no restoring of the old time: m_pickerSecond is -1
// since editTime(), so the next tick writes the clock to the picker.
void SystemSettingDlg::endTimeEditing() {
    for (int id : {Picker, TimeSave, TimeCancel})
        enable(id, false);
    setPickerRange(*dateTimePicker(Picker), PickerRange::Clock);
    setFocusTo(TimeEdit);
}

// ---------------------------------------------------------------- value lists

ValueParameter SystemSettingDlg::parameter() const {
    // The positions have to agree with the order of kValueParameterNames, which fills the combo.
    // Position 0 and all values other than 1 and 2, including -1 for no selection, give TestedBy.
    return m_parameter == 1   ? ValueParameter::RefBy
           : m_parameter == 2 ? ValueParameter::Department
                              : ValueParameter::TestedBy;
}

ValueList& SystemSettingDlg::currentList() {
    return valueList(m_settings, parameter());
}

void SystemSettingDlg::parameterChanged() {
    // The values are read first; a field that cannot be read keeps its last value and does not
    // hold back the change of list.
    updateData(Exchange::Read);
    // The position is taken straight from the combo, so the list follows the selection even when
    // the read above failed.
    m_parameter = combo(Parameter)->currentIndex();
    fillValues();
}

void SystemSettingDlg::fillValues() {
    ListView* values = list(Values);
    // Rows are added in the order of the entries, so a row number also serves as the position in
    // the list for replaceValue() and deleteValue(). Clearing the rows drops the selection, and
    // the call at the end disables Edit and Delete to match.
    values->deleteAllRows();
    for (const ValueEntry& entry : valueEntries(currentList())) {
        const int row = values->insertRow(values->rowCount(), "0");
        values->setItemText(row, kAbbreviationColumn, entry.abbreviation);
        values->setItemText(row, kNameColumn, entry.name);
    }
    valueSelectionChanged();
}

void SystemSettingDlg::valueSelectionChanged() {
    const bool selected = list(Values)->selectedRow() >= 0;
    enable(EditValue, selected);
    enable(DeleteValue, selected);
}

void SystemSettingDlg::runItemValue(ValueAction action) {
    ListView* values = list(Values);
    // The row is fixed before the prompt opens. Add has none and carries -1, which is not used
    // further on.
    const int row = action == ValueAction::Edit ? values->selectedRow() : -1;
    if (action == ValueAction::Edit && row < 0)
        return;
    // The values typed so far are read first, so that Cancel shows them again; a field that
    // cannot be read does not hold back the list command.
    updateData(Exchange::Read);
    if (action == ValueAction::Add) {
        // Add can be refused before the operator types anything; this return and the ones above it
        // come before the clock is stopped, so they need not restart it.
        if (const std::string refusal = addValueRefusal(currentList()); !refusal.empty()) {
            messageBox(refusal);
            return;
        }
    }
    // The clock stands still while the prompt is open.
    m_header.stopClock();
    const ItemValueTexts texts = itemValueTexts(parameter(), action);
    ItemValueDlg item(ui());
    item.prepare(texts.caption, texts.title, "abbr.");
    if (action == ValueAction::Edit)
        item.setTexts(values->itemText(row, kNameColumn), values->itemText(row, kAbbreviationColumn));
    // Each refused entry brings the prompt up again with the trimmed texts, until one is accepted
    // or the operator cancels. Cancel leaves the loop with the list unchanged.
    while (item.doModal() == IDOK) {
        const ItemValueCheck check = checkItemValue(item.name(), item.abbreviation());
        if (check.refusal.empty()) {
            if (action == ValueAction::Add)
                addValue(currentList(), check.trimmed);
            else
                replaceValue(currentList(), row, check.trimmed);
            fillValues();
            if (action == ValueAction::Edit) {
                // Refilling the list lost the selection. A replaced entry keeps its position, so
                // the same row number finds it again; after Add no row is selected.
                values->setSelectedRows({row});
                valueSelectionChanged();
            }
            break;
        }
        messageBox(check.refusal);
        item.setTexts(check.trimmed.name, check.trimmed.abbreviation);
    }
    // Both an accepted entry and Cancel come through here, so the clock stopped for the prompt
    // runs again either way.
    m_header.startClock();
}

void SystemSettingDlg::deleteValueRow() {
    const int row = list(Values)->selectedRow();
    if (row < 0)
        return;
    // What has been typed is read before the question, so a later full write does not replace it
    // with older values.
    updateData(Exchange::Read);
    if (messageBox("Sure to delete it?", Buttons::YesNo) != IDYES)
        return;
    deleteValue(currentList(), row);
    // After the deletion the following rows move up by one, so the rows are rebuilt to keep row
    // numbers and list positions equal.
    fillValues();
}

/*
 * Carries a test's parameters between m_state.currentTest, the form m_form and the controls. On
 * opening, formFor() fills the form and updateData() writes it to the screen; handlers first read
 * the screen back into the form, so typed values survive whatever they do next. The QC and
 * calibration dialogs bypass the form and write into currentTest, which saveTestParameters()
 * receives together with the form. Tests with the Abs layout use the same controls, rearranged by
 * layOutAbs().
 */
#include "screens/manage/testparamdlg.h"

#include "domain/core/appstate.h"
#include "dialogs/manage/testparam.h"
#include "screens/manage/calibparamdlg.h"
#include "screens/manage/qcparamdlg.h"
#include "screens/print/reportactions.h"

#include <QComboBox>
#include <set>

using namespace testparam;

TestParamDlg::TestParamDlg(UiContext& ui, AppState& state, ReportContext& reports)
    : Dialog(kTestParamTemplate, ui), m_state(state), m_reports(reports),
      m_header(*this, ScreenHeader::ReturnButton::Disabled, ScreenHeader::LogoClick::None) {
    bind(TestMethodList, Notify::SelChange, [this] { methodChanged(); });
    bind(QcPara, Notify::Clicked, [this] { qcParameters(); });
    bind(CalibPara, Notify::Clicked, [this] { calibrationParameters(); });
    bind(Preview, Notify::Clicked, [this] { preview(); });
    bind(Print, Notify::Clicked, [] {});
}

TestParamDlg::~TestParamDlg() = default;

void TestParamDlg::exchange(DataExchange& dx) {
    dx.text(Name, m_form.name);
    dx.text(FullName, m_form.fullName);
    // Reading takes the unit as plain text, but writing goes through showUnit(), which also has to
    // select the matching list item.
    if (dx.direction() == Exchange::Read)
        dx.text(Units, m_form.unit);
    else
        showUnit(m_form.unit);
    dx.text(ReagentBatchNo, m_form.reagentBatchNo);
    dx.text(ReagentMaker, m_form.reagentMaker);
    dx.comboIndex(PrimaryWavelength, m_form.primaryWavelength);
    dx.comboIndex(SecondaryWavelength, m_form.secondaryWavelength);
    dx.text(RefUpper, m_form.refUpper);
    dx.text(RefLower, m_form.refLower);
    dx.comboIndex(Temperature, m_form.temperature);
    dx.comboIndex(TestMethodList, m_form.testMethod);
    dx.text(Factor, m_form.factor);
    dx.text(DelayTime, m_form.delayTime);
    dx.text(MeasuringTime, m_form.measuringTime);
    dx.comboIndex(BlankMethodList, m_form.blankMethod);
    dx.text(ReadPoints, m_form.readPoints);
    dx.text(SampleVolume, m_form.sampleVolume);
    dx.text(ReagentVolume, m_form.reagentVolume);
    dx.text(AspirateVolume, m_form.aspirateVolume);
    dx.text(LinearUpper, m_form.linearUpper);
    dx.text(LinearLower, m_form.linearLower);
    dx.text(LinearError, m_form.linearError);
}

void TestParamDlg::showUnit(const std::string& unit) {
    // The form already holds the item the stored unit selects; only an equal item is
    // selected here, so that a typed unit stays as typed.
    QComboBox* box = combo(Units);
    const int item = box->findText(QString::fromStdString(unit), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Without an exact match the index is -1, which deselects the item and empties the edit field,
    // so the typed text must be set after this call. For example, "U" does not equal "ug/dl":
    // findText() gives -1 and "U" is then put back as free text.
    box->setCurrentIndex(item);
    if (item < 0)
        box->setEditText(QString::fromStdString(unit));
}

void TestParamDlg::fillLists() {
    const std::pair<int, std::span<const char* const>> lists[] = {
        {PrimaryWavelength, primaryWavelengths()},
        {SecondaryWavelength, secondaryWavelengths()},
        {Temperature, temperatures()},
        {TestMethodList, testMethodItems()},
        {BlankMethodList, blankMethodItems()},
        {Units, units()}};
    for (const auto& [id, items] : lists) {
        QComboBox* box = combo(id);
        for (const char* item : items)
            box->addItem(QString::fromUtf8(item));
        box->setCurrentIndex(0);
    }
    // A typed unit stays as typed: no completion turns "U" into "ug/dl".
    combo(Units)->setCompleter(nullptr);
}

void TestParamDlg::onInitDialog() {
    m_header.setUp();
    // The lists must be filled before updateData() writes the form, since a combo index can only
    // select an item that exists. The first items selected by fillLists() are overwritten by that
    // write.
    fillLists();
    const TestDefinition& test = m_state.currentTest;
    // The record kind is taken once, before preview() or the child dialogs can write into
    // currentTest, and is used unchanged for the name field and for saving.
    m_record = recordKind(test);
    m_form = formFor(test);
    updateData(Exchange::Write);
    applyEnabling(openingEnabling(test));
    // This comes after applyEnabling() because layOutAbs() enables the measuring time itself and
    // has to have the last word.
    if (layoutFor(test) == TestParamLayout::Abs)
        layOutAbs();
    m_header.startClock();
}

void TestParamDlg::applyEnabling(const TestParamEnabling& e) {
    enable(Name, e.name);
    enable(SecondaryWavelength, e.secondaryWavelength);
    enable(MeasuringTime, e.measuringTime);
    enable(LinearError, e.linearError);
}

void TestParamDlg::layOutAbs() {
    static const std::set<int> kept{header::Logo,
                                    header::Keyboard,
                                    header::Return,
                                    header::Lamp,
                                    header::ClockButton,
                                    header::Thermometer,
                                    header::Temperature,
                                    header::Time,
                                    header::Rule,
                                    header::Title,
                                    Group,
                                    idc::Ok,
                                    idc::Cancel};
    // Everything outside the kept set is hidden first, and the loop over places then shows again
    // the few fields this layout uses. A control added to the template stays hidden here unless it
    // is entered in one of the two tables.
    for (const auto& [tpl, widget] : controls())
        if (!kept.count(tpl->id))
            widget->hide();
    // Client positions in pixels; a list box is one line high and opens below.
    struct Place {
        int id, x, y, w, h;
    };
    // Left labels run from 48 to 248 with fields at 250, right labels from 398 to 598 with fields
    // at 600. Changing a label's width or a field's x therefore means checking the other.
    const Place places[] = {
        {NameLabel, 100, 120, 145, 26},         {Name, 250, 120, 110, 26},
        {PrimaryLabel, 48, 200, 200, 26},       {PrimaryWavelength, 250, 200, 110, 26},
        {TemperatureLabel, 48, 250, 200, 26},   {Temperature, 250, 250, 110, 26},
        {MeasuringTimeLabel, 48, 300, 200, 26}, {MeasuringTime, 250, 300, 110, 26},
        {BlankLabel, 398, 200, 200, 26},        {BlankMethodList, 600, 200, 110, 26},
        {ReadPointsLabel, 398, 250, 200, 26},   {ReadPoints, 600, 250, 110, 26},
        {AspirateLabel, 398, 300, 200, 26},     {AspirateVolume, 600, 300, 110, 26},
    };
    for (const Place& p : places) {
        control(p.id)->setGeometry(p.x, p.y, p.w, p.h);
        show(p.id, true);
    }
    // The labels end where their fields begin; keep their text clear of the fields.
    for (int id : {NameLabel, PrimaryLabel, TemperatureLabel, MeasuringTimeLabel, BlankLabel, ReadPointsLabel,
                   AspirateLabel})
        control(id)->setContentsMargins(0, 0, 6, 0);
    setText(MeasuringTimeLabel, "Read Time(S):");
    enable(MeasuringTime, true);
}

// The read brings the new method and all typed values into m_form, applyMethodChange() adapts the
// form and returns the enabling, and the write shows the result. Without the read, the write would
// put old values over the user's input.
void TestParamDlg::methodChanged() {
    updateData(Exchange::Read);
    TestParamEnabling e = applyMethodChange(m_form);
    // Whether the name may be edited depends on the record being new, not on the method, so it is
    // set here.
    e.name = m_record == TestRecord::New;
    applyEnabling(e);
    updateData(Exchange::Write);
}

void TestParamDlg::onOK() {
    updateData(Exchange::Read);
    AppState& state = m_state;
    // A refusal text means the save was turned down; the dialog then stays open with the input in
    // place.
    const SaveOutcome outcome = saveTestParameters(m_form, m_record, state.currentTest, state.tests);
    const std::string refusal = saveRefusalText(outcome);
    if (!refusal.empty()) {
        messageBox(refusal);
        return;
    }
    endDialog(IDOK);
}

void TestParamDlg::qcParameters() {
    // The shown values stay in the members; the QC dialog writes into currentTest, which
    // Save then carries into the table.
    updateData(Exchange::Read);
    QcParamDlg qc(ui(), m_state.currentTest);
    qc.doModal();
}

void TestParamDlg::calibrationParameters() {
    // Typed values are kept in m_form while the child dialog runs. Its result is not needed,
    // because it writes into currentTest itself on OK.
    updateData(Exchange::Read);
    CalibParamDlg calibration(ui(), m_state.currentTest);
    calibration.doModal();
}

void TestParamDlg::preview() {
    updateData(Exchange::Read);
    // The report is built from a TestDefinition, so the form is first applied to currentTest; the
    // test table is not touched. The copy taken next also includes values set in the QC and
    // calibration dialogs.
    applyForm(m_form, m_state.currentTest);
    const TestDefinition shown = m_state.currentTest;
    previewTestParameterReport(m_reports, shown);
}

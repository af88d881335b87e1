/*
 * Edits a test's calibration method, repeat count and list of standard concentrations.
 * onInitDialog fills the controls from the test; from then on the list rows are the working copy,
 * and adding or deleting a standard changes only them. The test itself is written in onOK alone,
 * once the entries have passed the check.
 */
#include "screens/manage/calibparamdlg.h"

#include "domain/core/testdefinition.h"
#include "domain/core/valuehelpers.h"
#include "dialogs/manage/calibparam.h"
#include "domain/manage/calibparam.h"
#include "screens/manage/valueinputdlg.h"
#include "platform/controls.h"

#include <QComboBox>
#include <algorithm>

using namespace calibparam;

namespace {
constexpr int kNumberColumn = 0;
constexpr int kConcColumn = 1;
} // namespace

CalibParamDlg::CalibParamDlg(UiContext& ui, TestDefinition& test)
    : Dialog(kCalibParamTemplate, ui), m_test(test) {
    bind(Add, Notify::Clicked, [this] { addStandard(); });
    bind(Delete, Notify::Clicked, [this] { deleteStandard(); });
    bind(Standards, Notify::SelChange, [this] { updateDeleteButton(); });
    bind(Key, Notify::Clicked, [] {});
}

CalibParamDlg::~CalibParamDlg() = default;

void CalibParamDlg::exchange(DataExchange& dx) {
    dx.integer(Repeat, m_repeatTimes);
}

void CalibParamDlg::onInitDialog() {
    m_key = std::make_unique<BitmapButton>(*this, Key);
    m_key->assignIcon(art::KeyboardIcon, 32, 32);
    m_key->setFlatLook(BitmapButton::Look::Raised, BitmapButton::Repaint::Yes);
    QComboBox* method = combo(Method);
    method->addItem("Linear");
    method->addItem("Non-linear");
    ListView* rows = list(Standards);
    const int w = rows->clientWidth();
    rows->insertColumn(kNumberColumn, "No.", static_cast<int>(0.4 * w));
    rows->insertColumn(kConcColumn, "Conc.", static_cast<int>(0.6 * w));

    setText(TestName, m_test.name);
    // Set before updateData, which writes this member to the control through exchange.
    m_repeatTimes = m_test.repeatTimes;
    updateData(Exchange::Write);
    // A stored method beyond the list, such as 2 with these two items, leaves nothing selected.
    method->setCurrentIndex(m_test.calibrationMethod < method->count() ? m_test.calibrationMethod : -1);
    const int count = std::clamp(m_test.standardCount, 0, kMaxStandards);
    for (int i = 0; i < count; ++i) {
        rows->insertRow(i, formatInteger(i + 1));
        rows->setItemText(i, kConcColumn,
                          formatOneDecimal(m_test.standardConcentrations[static_cast<std::size_t>(i)]));
    }
    updateDeleteButton();
}

std::vector<std::string> CalibParamDlg::concentrationTexts() const {
    const ListView* rows = list(Standards);
    std::vector<std::string> texts;
    for (int row = 0; row < rows->rowCount(); ++row)
        texts.push_back(rows->itemText(row, kConcColumn));
    return texts;
}

// A row's number is its position plus one, so an insertion or deletion shifts every number after
// it.
void CalibParamDlg::renumberFrom(int row) {
    ListView* rows = list(Standards);
    for (; row < rows->rowCount(); ++row)
        rows->setItemText(row, kNumberColumn, formatInteger(row + 1));
}

void CalibParamDlg::updateDeleteButton() {
    enable(Delete, list(Standards)->selectedRow() >= 0);
}

void CalibParamDlg::addStandard() {
    ListView* rows = list(Standards);
    if (const std::string refusal = addStandardRefusal(rows->rowCount()); !refusal.empty()) {
        messageBox(refusal);
        return;
    }
    ValueInputDlg input(ui());
    input.prepare("Add new concentration", "Concentration", "", "");
    float value = 0;
    // Asks again after a refused value, until one is accepted or the input is cancelled.
    for (;;) {
        if (input.doModal() != IDOK)
            return;
        value = parseDecimal(input.value());
        const std::string refusal = concentrationRefusal(value);
        if (refusal.empty())
            break;
        messageBox(refusal);
    }
    const int row = standardInsertRow(concentrationTexts(), value);
    // The number stays blank here; renumberFrom fills it in and moves the later ones up. Inserting
    // at row 1 makes that row 2 and the old 2 becomes 3.
    rows->insertRow(row, "");
    // This rounded text is all that is kept of the value: later insertions and onOK read the list,
    // not the number typed.
    rows->setItemText(row, kConcColumn, formatOneDecimal(value));
    renumberFrom(row);
    updateDeleteButton();
}

void CalibParamDlg::deleteStandard() {
    ListView* rows = list(Standards);
    const int row = rows->selectedRow();
    if (row < 0)
        return;
    rows->deleteRow(row);
    // With no row selected, updateDeleteButton disables Delete until another is picked.
    rows->clearSelection();
    renumberFrom(0);
    updateDeleteButton();
}

void CalibParamDlg::onOK() {
    // Brings the repeat count into m_repeatTimes for the check below; when it fails, the dialog
    // stays open.
    if (!updateData(Exchange::Read))
        return;
    const int method = combo(Method)->currentIndex();
    const std::vector<std::string> texts = concentrationTexts();
    // Checked before anything is stored, so a refusal leaves the test unchanged and the dialog
    // open for correction.
    if (const std::string refusal = calibrationRefusal(method, m_repeatTimes, static_cast<int>(texts.size()));
        !refusal.empty()) {
        messageBox(refusal);
        return;
    }
    storeCalibration(m_test, method, m_repeatTimes, texts);
    endDialog(IDOK);
}

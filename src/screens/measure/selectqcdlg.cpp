/*
 * Fills the three material rows from the QC selection that qcSelectionFor derives from the test
 * and, on OK, gathers the rows into a new selection that applyQcSelection writes to the same test.
 * The test is not written to before OK.
 */
#include "screens/measure/selectqcdlg.h"

#include "domain/core/testdefinition.h"
#include "dialogs/measure/testrun.h"
#include "domain/measure/qcselection.h"

namespace {
struct MaterialIds {
    int check, batch, mean, min;
};
// Row k stands for entry k of QcSelection, both when the dialog is filled and when it is read
// back, so the order here must match.
constexpr MaterialIds kMaterials[3] = {
    {selectqc::Check1, selectqc::Batch1, selectqc::Mean1, selectqc::Min1},
    {selectqc::Check2, selectqc::Batch2, selectqc::Mean2, selectqc::Min2},
    {selectqc::Check3, selectqc::Batch3, selectqc::Mean3, selectqc::Min3},
};
} // namespace

SelectQcDlg::SelectQcDlg(UiContext& ui, TestDefinition& test) : Dialog(kSelectQcTemplate, ui), m_test(test) {
    bind(selectqc::Key, Notify::Clicked, [] {});
}

SelectQcDlg::~SelectQcDlg() = default;

void SelectQcDlg::onInitDialog() {
    m_key = std::make_unique<BitmapButton>(*this, selectqc::Key);
    m_key->assignIcon(art::KeyboardIcon, 32, 32);
    m_key->setFocusWhenFlat(true, BitmapButton::Repaint::Yes);
    const QcSelection shown = qcSelectionFor(m_test);
    for (int k = 0; k < 3; ++k) {
        // The tick starts cleared whatever the selection holds, so the materials are chosen anew
        // each time the dialog opens.
        setChecked(kMaterials[k].check, false);
        setText(kMaterials[k].batch, shown[k].batchNo);
        setText(kMaterials[k].mean, shown[k].meanValue);
        setText(kMaterials[k].min, shown[k].minValue);
    }
}

void SelectQcDlg::onOK() {
    QcSelection chosen;
    for (int k = 0; k < 3; ++k) {
        chosen[k].ticked = isChecked(kMaterials[k].check);
        chosen[k].batchNo = text(kMaterials[k].batch);
        chosen[k].meanValue = text(kMaterials[k].mean);
        chosen[k].minValue = text(kMaterials[k].min);
    }
    applyQcSelection(m_test, chosen);
    endDialog(IDOK);
}

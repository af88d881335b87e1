/*
 * Moves the batch numbers, means and minimums of three QC materials from the test into member
 * buffers, through exchange() to the controls, and back into the test on OK, with index k tying a
 * row of kMaterials to the same slot of every array.
 */
#include "screens/manage/qcparamdlg.h"

#include "domain/core/testdefinition.h"
#include "dialogs/manage/qcparam.h"

using namespace qcparam;

namespace {
struct MaterialIds {
    int batch, mean, min;
};
constexpr MaterialIds kMaterials[3] = {
    {Batch1, Mean1, Min1},
    {Batch2, Mean2, Min2},
    {Batch3, Mean3, Min3},
};
} // namespace

QcParamDlg::QcParamDlg(UiContext& ui, TestDefinition& test) : Dialog(kQcParamTemplate, ui), m_test(test) {
    bind(Key, Notify::Clicked, [] {});
}

QcParamDlg::~QcParamDlg() = default;

void QcParamDlg::exchange(DataExchange& dx) {
    dx.text(TestName, m_name);
    for (std::size_t k = 0; k < 3; ++k) {
        dx.text(kMaterials[k].batch, m_batchNo[k]);
        dx.decimal(kMaterials[k].mean, m_meanValue[k]);
        dx.decimal(kMaterials[k].min, m_minValue[k]);
    }
}

void QcParamDlg::onInitDialog() {
    m_key = std::make_unique<BitmapButton>(*this, Key);
    m_key->assignIcon(art::KeyboardIcon, 32, 32);
    m_key->setFocusWhenFlat(true, BitmapButton::Repaint::Yes);
    m_name = m_test.name;
    for (std::size_t k = 0; k < 3; ++k) {
        const QcMaterial& m = m_test.qcMaterials[k];
        m_batchNo[k] = m.batchNo;
        m_meanValue[k] = m.meanValue;
        m_minValue[k] = m.minValue;
    }
    updateData(Exchange::Write);
}

// The read fills only the buffers, so if updateData() fails the dialog stays open and the test
// keeps all three old materials. m_name is read as well but not copied back, so the test is not
// renamed here.
void QcParamDlg::onOK() {
    if (!updateData(Exchange::Read))
        return;
    for (std::size_t k = 0; k < 3; ++k) {
        QcMaterial& m = m_test.qcMaterials[k];
        m.batchNo = m_batchNo[k];
        m.meanValue = m_meanValue[k];
        m.minValue = m_minValue[k];
    }
    endDialog(IDOK);
}

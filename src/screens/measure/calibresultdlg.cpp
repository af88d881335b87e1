#include "screens/measure/calibresultdlg.h"

#include "domain/core/testdefinition.h"
#include "dialogs/measure/testrun.h"
#include "domain/measure/calibration.h"
#include "platform/controls.h"

CalibResultDlg::CalibResultDlg(UiContext& ui, const TestDefinition& test)
    : Dialog(kCalibResultTemplate, ui), m_test(test) {}

void CalibResultDlg::onInitDialog() {
    ListView* rows = list(calibresult::List);
    const int w = rows->clientWidth();
    rows->insertColumn(0, "Index", static_cast<int>(0.3 * w));
    rows->insertColumn(1, "Conc.", static_cast<int>(0.35 * w));
    rows->insertColumn(2, "Abs", static_cast<int>(0.35 * w));
    int row = 0;
    for (const auto& cells : calibrationRows(m_test)) {
        rows->insertRow(row, cells[0]);
        rows->setItemText(row, 1, cells[1]);
        rows->setItemText(row, 2, cells[2]);
        ++row;
    }
    setText(calibresult::Factor, calibrationFactorText(m_test));
}

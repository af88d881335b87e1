/*
 * Fills a read-only result list from calibrationRows() and, where a measured record was passed,
 * replaces the absorbances and the factor with its values; the test and the record are only
 * referenced, so both must outlive the dialog.
 */
#include "screens/measure/calibresultdlg.h"

#include "dialogs/measure/testrun.h"
#include "domain/core/testdefinition.h"
#include "domain/core/valuehelpers.h"
#include "domain/measure/calibration.h"
#include "domain/measure/photometricresult.h"
#include "domain/records/calibrationrecord.h"
#include "domain/training/trainingcalibration.h"
#include "platform/controls.h"

CalibResultDlg::CalibResultDlg(UiContext& ui, const TestDefinition& test, const CalibrationRecord* measured)
    : Dialog(kCalibResultTemplate, ui), m_test(test), m_measured(measured) {}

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
        // The record may hold fewer standards than the test has rows. With a standardCount of 2,
        // rows 0 and 1 show measured absorbances and row 2 falls back to cells[2].
        const bool measured = m_measured && row < m_measured->standardCount;
        rows->setItemText(
            row, 2,
            measured ? formatThreeDecimals(m_measured->standardAbsorbances[static_cast<std::size_t>(row)])
                     : cells[2]);
        ++row;
    }
    setText(calibresult::Factor,
            m_measured ? measuredFactorText(*m_measured) : calibrationFactorText(m_test));
}

#pragma once
#include "platform/dialog.h"

struct CalibrationRecord;
struct TestDefinition;

// The result of a calibration run: one row per standard and the new factor; Save closes it
// with IDOK, Cancel with IDCANCEL. Without a measured record (the demonstration edition) the
// rows read the absorbance 0.000 and the dialog stores nothing; with one, each standard shows
// the mean absorbance of its repeats and the factor the record gives, and the caller stores
// the record on Save.
class CalibResultDlg : public Dialog {
    Q_OBJECT
public:
    CalibResultDlg(UiContext& ui, const TestDefinition& test, const CalibrationRecord* measured = nullptr);

protected:
    void onInitDialog() override;

private:
    const TestDefinition& m_test;
    const CalibrationRecord* m_measured;
};

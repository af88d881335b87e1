#pragma once
#include "platform/dialog.h"

struct TestDefinition;

// The result of a calibration run: one row per standard and the new factor. Save and Cancel
// only close it; nothing is stored.
class CalibResultDlg : public Dialog {
    Q_OBJECT
public:
    CalibResultDlg(UiContext& ui, const TestDefinition& test);

protected:
    void onInitDialog() override;

private:
    const TestDefinition& m_test;
};

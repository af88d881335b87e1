#pragma once
#include "platform/dialog.h"
#include "screens/widgets/bitmapbutton.h"

#include <memory>

struct TestDefinition;

// Chooses which of the test's three QC materials the next QC run measures. OK writes the
// choice and the materials' values into the test given (the working copy).
class SelectQcDlg : public Dialog {
    Q_OBJECT
public:
    SelectQcDlg(UiContext& ui, TestDefinition& test);
    ~SelectQcDlg() override;

protected:
    void onInitDialog() override;
    void onOK() override;

private:
    TestDefinition& m_test;
    std::unique_ptr<BitmapButton> m_key;
};

#pragma once
#include "platform/dialog.h"
#include "screens/widgets/bitmapbutton.h"

#include <memory>
#include <string>
#include <vector>

struct TestDefinition;

// Edits the calibration method, repeat times and standard concentrations of test (the
// working copy being edited). A successful OK writes them into test; Cancel writes nothing.
class CalibParamDlg : public Dialog {
    Q_OBJECT
public:
    CalibParamDlg(UiContext& ui, TestDefinition& test);
    ~CalibParamDlg() override;

protected:
    void onInitDialog() override;
    void onOK() override;
    void exchange(DataExchange& dx) override;

private:
    std::vector<std::string> concentrationTexts() const;
    void addStandard();
    void deleteStandard();
    void renumberFrom(int row);
    void updateDeleteButton();

    TestDefinition& m_test;
    int m_repeatTimes = 1;
    std::unique_ptr<BitmapButton> m_key;
};

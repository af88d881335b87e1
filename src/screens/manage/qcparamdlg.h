#pragma once
#include "platform/dialog.h"
#include "screens/widgets/bitmapbutton.h"

#include <array>
#include <memory>
#include <string>

struct TestDefinition;

// Edits the batch numbers, mean values and minimum values of the three QC materials of
// test (the working copy being edited). OK writes them into test once every value reads as
// a number; Cancel writes nothing.
class QcParamDlg : public Dialog {
    Q_OBJECT
public:
    QcParamDlg(UiContext& ui, TestDefinition& test);
    ~QcParamDlg() override;

protected:
    void onInitDialog() override;
    void onOK() override;
    void exchange(DataExchange& dx) override;

private:
    TestDefinition& m_test;
    std::string m_name;
    std::array<std::string, 3> m_batchNo;
    std::array<float, 3> m_meanValue{};
    std::array<float, 3> m_minValue{};
    std::unique_ptr<BitmapButton> m_key;
};

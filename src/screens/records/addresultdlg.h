#pragma once
#include "domain/core/samplerecord.h"
#include "platform/dialog.h"

#include <memory>
#include <string>

class BitmapButton;
class TestTable;

// Collects one test result of a sample: a new one (the test chosen from the test table,
// whose reference range it takes) or a change of an existing one (its test and range fixed).
// After OK, result() is the result to store, flagged from its values; the dialog changes no
// table itself.
class AddResultDlg : public Dialog {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };

    // existing: the result to change, in edit mode.
    AddResultDlg(UiContext& ui, const TestTable& tests, Mode mode, const std::string& sampleSn,
                 const TestResult& existing = {});
    ~AddResultDlg() override;

    TestResult result() const;

protected:
    void onInitDialog() override;
    void onOK() override;
    void exchange(DataExchange& dx) override;

private:
    void testChosen();

    const TestTable& m_tests;
    Mode m_mode;
    std::string m_sampleSn;
    std::string m_testName;
    float m_refUpper = 0;
    float m_refLower = 0;
    // Kept as typed; narrowed to the stored float only for the result.
    double m_concentration = 0;
    float m_absorbance = 0;
    std::unique_ptr<BitmapButton> m_key;
};

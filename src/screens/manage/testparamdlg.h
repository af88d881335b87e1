#pragma once
#include "domain/manage/testparam.h"
#include "platform/dialog.h"
#include "screens/widgets/screenheader.h"

struct AppState;
struct ReportContext;
struct UiContext;

// Edits the test in currentTest and stores it into the test table on Save; opens the QC and
// calibration parameters of the same test. Whoever opens it loads currentTest first. Ends
// with IDOK after a Save, IDCANCEL on Cancel.
class TestParamDlg : public Dialog {
    Q_OBJECT
public:
    TestParamDlg(UiContext& ui, AppState& state, ReportContext& reports);
    ~TestParamDlg() override;

protected:
    void onInitDialog() override;
    void onOK() override;
    void exchange(DataExchange& dx) override;

private:
    void fillLists();
    void showUnit(const std::string& unit);
    void applyEnabling(const TestParamEnabling& e);
    void layOutAbs();
    void methodChanged();
    void qcParameters();
    void calibrationParameters();
    void preview();

    AppState& m_state;
    ReportContext& m_reports;
    ScreenHeader m_header;
    TestParamForm m_form;
    TestRecord m_record = TestRecord::New;
};

#include "screens/records/recordsmenudlg.h"

#include "app/analyzerapp.h"
#include "dialogs/records/records.h"
#include "screens/records/calibrecordsdlg.h"
#include "screens/records/qcrecordsdlg.h"
#include "screens/settings/systemsettingdlg.h"

RecordsMenuDlg::RecordsMenuDlg(AnalyzerApp& app) : Dialog(kRecordsMenuTemplate, app.ui()), m_app(app) {
    bind(recordsmenu::CalibRecords, Notify::Clicked, [this] { runThenClose<CalibRecordsDlg>(); });
    bind(recordsmenu::QcRecords, Notify::Clicked, [this] { runThenClose<QcRecordsDlg>(); });
    bind(recordsmenu::SystemSetting, Notify::Clicked, [this] {
        SystemSettingDlg screen(m_app.ui(), m_app.state().settings);
        screen.doModal();
        endDialog(IDCANCEL);
    });
}

template <typename Screen> void RecordsMenuDlg::runThenClose() {
    Screen screen(m_app);
    screen.doModal();
    endDialog(IDCANCEL);
}

/*
 * Each menu button runs one screen modally and then closes the menu, so leaving a screen does not
 * return to the menu.
 */
#include "settings/recordsmenudlg.h"

#include "app/analyzerapp.h"
#include "dialogs/records.h"
#include "records/calibrecordsdlg.h"
#include "records/qcrecordsdlg.h"
#include "settings/systemsettingdlg.h"

RecordsMenuDlg::RecordsMenuDlg(AnalyzerApp& app) : Dialog(kRecordsMenuTemplate, app.ui()), m_app(app) {
    bind(recordsmenu::CalibRecords, Notify::Clicked, [this] { runThenClose<CalibRecordsDlg>(); });
    bind(recordsmenu::QcRecords, Notify::Clicked, [this] { runThenClose<QcRecordsDlg>(); });
    // This screen is built from the UI context and the settings instead of the application, so it
    // cannot use runThenClose().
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

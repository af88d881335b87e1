/*
 * Maps each of the three buttons to a screen and hands it to the navigator through
 * openThenClose().
 */
#include "screens/records/recordsmenudlg.h"

#include "dialogs/records/records.h"
#include "screens/navigation/navigator.h"

RecordsMenuDlg::RecordsMenuDlg(UiContext& ui, Navigator& navigator)
    : Dialog(kRecordsMenuTemplate, ui), m_navigator(navigator) {
    bind(recordsmenu::CalibRecords, Notify::Clicked, [this] { openThenClose(Screen::CalibrationRecords); });
    bind(recordsmenu::QcRecords, Notify::Clicked, [this] { openThenClose(Screen::QcRecords); });
    bind(recordsmenu::SystemSetting, Notify::Clicked, [this] { openThenClose(Screen::SystemSetting); });
}

void RecordsMenuDlg::openThenClose(Screen screen) {
    // The menu ends only after open() has returned, so it still exists while the screen runs.
    m_navigator.open(screen);
    endDialog(IDCANCEL);
}

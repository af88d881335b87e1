#pragma once
#include "platform/dialog.h"

class AnalyzerApp;

// The records-and-settings menu: Calibration Records, QC Records and System Setting. Each
// button runs its screen and then closes the menu, so that leaving the screen lands on the
// main menu.
class RecordsMenuDlg : public Dialog {
    Q_OBJECT
public:
    explicit RecordsMenuDlg(AnalyzerApp& app);

private:
    // Runs the screen, whatever it returns, then closes the menu as its close box would.
    template <typename Screen> void runThenClose();

    AnalyzerApp& m_app;
};

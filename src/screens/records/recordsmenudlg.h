#pragma once
#include "platform/dialog.h"
#include "screens/navigation/navigator.h"

struct UiContext;

// The records-and-settings menu: Calibration Records, QC Records and System Setting. Each
// button runs its screen and then closes the menu, so that leaving the screen lands on the
// main menu.
class RecordsMenuDlg : public Dialog {
    Q_OBJECT
public:
    RecordsMenuDlg(UiContext& ui, Navigator& navigator);

private:
    // Runs the screen, whatever it returns, then closes the menu as its close box would.
    void openThenClose(Screen screen);

    Navigator& m_navigator;
};

/*
 * Runs the self-test from a timer after the menu opens, then leads to the other screens through
 * the Navigator. Each push button shares its action with a picture. The push buttons stay disabled
 * until the modal self-test dialog has returned.
 */
#include "app/mainmenudlg.h"

#include "app/promptdlg.h"
#include "app/startupprogressdlg.h"
#include "dialogs/app/startup.h"
#include "screens/navigation/navigator.h"

namespace {
constexpr int kPushButtons[] = {mainmenu::TestButton, mainmenu::RecordButton, mainmenu::SystemButton,
                                mainmenu::PowerOffButton};
}

MainMenuDlg::MainMenuDlg(UiContext& context, Navigator& navigator)
    : Dialog(kMainMenuTemplate, context), m_navigator(navigator) {
    bind(mainmenu::TestButton, Notify::Clicked, [this] { test(); });
    bind(mainmenu::TestPicture, Notify::Clicked, [this] { test(); });
    bind(mainmenu::RecordButton, Notify::Clicked, [this] { records(); });
    bind(mainmenu::RecordPicture, Notify::Clicked, [this] { records(); });
    bind(mainmenu::SystemButton, Notify::Clicked, [this] { system(); });
    bind(mainmenu::SystemPicture, Notify::Clicked, [this] { system(); });
    bind(mainmenu::PowerOffButton, Notify::Clicked, [this] { powerOff(); });
    bind(mainmenu::PowerOffPicture, Notify::Clicked, [this] { powerOff(); });
    // The menu has no close box; Escape asks as Power Off does, so that no stray key ends the
    // program and loses what was entered.
    bind(IDCANCEL, Notify::Clicked, [this] { powerOff(); });
    onTimer([this](int id) {
        if (id != mainmenu::StartTimer)
            return;
        // Stopped before the modal dialog opens, so that another tick cannot start a second
        // self-test while the first is running.
        killTimer(mainmenu::StartTimer);
        StartupProgressDlg progress(ui());
        progress.doModal();
        for (int button : kPushButtons)
            enable(button, true);
    });
}

void MainMenuDlg::onInitDialog() {
    startTimer(mainmenu::StartTimer, 100);
    for (int button : kPushButtons)
        enable(button, false);
}

// The run screen opens only after a test selection closed with IDOK; any other result returns to
// the menu.
void MainMenuDlg::test() {
    if (m_navigator.open(Screen::SelectTest) != IDOK)
        return;
    m_navigator.open(Screen::TestRun);
}

void MainMenuDlg::records() {
    m_navigator.open(Screen::SampleRecords);
}

void MainMenuDlg::system() {
    m_navigator.open(Screen::RecordsMenu);
}

// Any answer but Yes keeps the menu. After Yes the rinse prompts run to their end before the menu
// closes.
void MainMenuDlg::powerOff() {
    if (messageBox("Sure to power off?", Buttons::YesNo) != IDYES)
        return;
    PromptDlg prompt(ui());
    prompt.doModal();
    endDialog(IDCANCEL);
}

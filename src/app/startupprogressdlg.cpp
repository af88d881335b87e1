/*
 * Steps a progress bar through fixed pauses, started by a timer tick after the dialog opens, and
 * closes with IDOK.
 */
#include "app/startupprogressdlg.h"

#include "dialogs/app/startup.h"

#include <QProgressBar>

StartupProgressDlg::StartupProgressDlg(UiContext& ui) : Dialog(kStartupProgressTemplate, ui) {
    onTimer([this](int id) {
        if (id == startup::StartTimer)
            selfTest();
    });
    // No key or button ends the self-test early.
    bind(IDCANCEL, Notify::Clicked, [] {});
    bind(IDOK, Notify::Clicked, [] {});
}

void StartupProgressDlg::onInitDialog() {
    setText(startup::Prompt, "Auto Test...");
    // The steps in selfTest set 30, 40 and 70, so the last one fills the bar.
    progress(startup::Progress)->setRange(1, 70);
    progress(startup::Progress)->setValue(1);
    startTimer(startup::StartTimer, 100);
}

void StartupProgressDlg::selfTest() {
    // The timer must be off before the pauses, or another tick could enter selfTest again.
    killTimer(startup::StartTimer);
    QProgressBar* bar = progress(startup::Progress);
    pause(3000);
    bar->setValue(30);
    setText(startup::Prompt, "Please aspirate distilled water!");
    pause(1000);
    bar->setValue(40);
    setText(startup::Prompt, "Distilled water testing...");
    pause(3000);
    bar->setValue(70);
    endDialog(IDOK);
}

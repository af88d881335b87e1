/*
 * Shows the rinse prompts in turn from a timer tick, then closes itself with IDOK.
 */
#include "app/promptdlg.h"

#include "dialogs/app/startup.h"

PromptDlg::PromptDlg(UiContext& ui) : Dialog(kPromptTemplate, ui) {
    onTimer([this](int id) {
        if (id == prompt::StartTimer)
            rinse();
    });
    // Empty handlers replace whatever OK and Cancel would do, so that neither cuts the rinse
    // short.
    bind(IDCANCEL, Notify::Clicked, [] {});
    bind(IDOK, Notify::Clicked, [] {});
}

void PromptDlg::onInitDialog() {
    setText(prompt::Prompt, "Please rinse!");
    startTimer(prompt::StartTimer, 100);
}

void PromptDlg::rinse() {
    // Stopped first, so that no tick during the pauses starts the sequence again.
    killTimer(prompt::StartTimer);
    pause(1000);
    setText(prompt::Prompt, "Rinsing, please wait!");
    pause(3000);
    setText(prompt::Prompt, "Please take away distilled water!");
    pause(1000);
    setText(prompt::Prompt, "Please power off!");
    pause(2000);
    endDialog(IDOK);
}

#pragma once
#include "platform/dialog.h"

// The instrument's self-test at start-up: a progress bar and its prompts, with fixed pauses.
class StartupProgressDlg : public Dialog {
    Q_OBJECT
public:
    explicit StartupProgressDlg(UiContext& ui);

protected:
    void onInitDialog() override;

private:
    void selfTest();
};

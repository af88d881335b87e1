#pragma once
#include "platform/dialog.h"

// The rinse before switching off: four prompts with fixed pauses, then it closes.
class PromptDlg : public Dialog {
    Q_OBJECT
public:
    explicit PromptDlg(UiContext& ui);

protected:
    void onInitDialog() override;

private:
    void rinse();
};

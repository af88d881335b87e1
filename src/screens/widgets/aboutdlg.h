#pragma once
#include "platform/dialog.h"

// The About box: logo, version and two notice lines; ended by OK or the close box.
class AboutDlg : public Dialog {
    Q_OBJECT
public:
    explicit AboutDlg(UiContext& ui);
};

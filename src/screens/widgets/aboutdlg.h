#pragma once
#include "platform/dialog.h"

// The About box: logo, version and two notice lines; ended by OK or the close box. The notices
// say which edition runs and where data are kept (UiContext::aboutEdition and aboutData; the
// demonstration edition's texts when those are empty).
class AboutDlg : public Dialog {
    Q_OBJECT
public:
    explicit AboutDlg(UiContext& ui);

protected:
    void onInitDialog() override;
};

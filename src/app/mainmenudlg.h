#pragma once
#include "platform/dialog.h"

class Navigator;
struct UiContext;

// The main menu: TEST, RECORD, SYSTEM and Power Off. On opening it runs the self-test; its
// hidden push buttons are enabled once that has finished.
class MainMenuDlg : public Dialog {
    Q_OBJECT
public:
    MainMenuDlg(UiContext& ui, Navigator& navigator);

protected:
    void onInitDialog() override;

private:
    void test();
    void records();
    void system();
    void powerOff();

    Navigator& m_navigator;
};

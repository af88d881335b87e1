#pragma once
#include "platform/uicontext.h"
#include "platform/windowregistry.h"

#include <QDialog>
#include <string>
#include <vector>

// The program's modal message box: a text and a set of buttons, owned by the top window.
class MessageBoxDlg : public QDialog, public Window {
    Q_OBJECT
public:
    enum class Buttons { Ok, OkCancel, YesNo };
    MessageBoxDlg(UiContext& ui, const std::string& text, Buttons buttons, QWidget* owner);
    ~MessageBoxDlg() override;

    // Shows the box modally; returns IDOK, IDCANCEL, IDYES or IDNO.
    int run();
    const std::string& messageText() const { return m_text; }
    std::vector<std::string> buttonTexts() const;
    // Presses the button with that text; false when there is none.
    bool press(const std::string& buttonText);
    // The close box or Escape: the answer a box gives when closed, or 0 when it can't be.
    int closeResult() const;

    QWidget* windowWidget() override { return this; }
    void handleMessage(unsigned, std::intptr_t, std::intptr_t) override {}

protected:
    void reject() override;
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext& m_ui;
    std::string m_text;
    Buttons m_buttons;
    std::vector<std::pair<std::string, int>> m_answers;
};

// Runs a message box over whatever window is on top.
int showMessageBox(UiContext& ui, const std::string& text, MessageBoxDlg::Buttons buttons);

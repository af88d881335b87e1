/*
 * Shows the texts stored by prepare() and, on OK, reads the fields back into the same members,
 * which is why prepare() must run before the dialog opens and value() returns the typed text
 * afterwards.
 */
#include "screens/manage/valueinputdlg.h"

#include "dialogs/manage/calibparam.h"

ValueInputDlg::ValueInputDlg(UiContext& ui) : Dialog(kValueInputTemplate, ui) {
    bind(valueinput::Key, Notify::Clicked, [] {});
}

ValueInputDlg::~ValueInputDlg() = default;

void ValueInputDlg::prepare(const std::string& caption, const std::string& title, const std::string& value,
                            const std::string& prompt) {
    m_caption = caption;
    m_title = title;
    m_value = value;
    m_prompt = prompt;
}

void ValueInputDlg::exchange(DataExchange& dx) {
    dx.text(valueinput::Prompt, m_prompt);
    dx.text(valueinput::Title, m_title);
    dx.text(valueinput::Value, m_value);
}

void ValueInputDlg::onInitDialog() {
    setCaption(m_caption);
    // The dialog can run more than once, so the button is created only the first time; the texts
    // are written on every run.
    if (!m_key) {
        m_key = std::make_unique<BitmapButton>(*this, valueinput::Key);
        m_key->assignIcon(art::KeyboardIcon, 32, 32);
        m_key->setFlatLook(BitmapButton::Look::Raised, BitmapButton::Repaint::Yes);
    }
    updateData(Exchange::Write);
    setFocusTo(valueinput::Value);
}

void ValueInputDlg::onOK() {
    if (updateData(Exchange::Read))
        endDialog(IDOK);
}

/*
 * Prompts for a name and an abbreviation. prepare() and setTexts() only fill members, so they have
 * to be called before the dialog runs; onInitDialog() then writes them to the controls, and onOK()
 * reads the typed texts back for the opener.
 */
#include "screens/settings/itemvaluedlg.h"

#include "dialogs/settings/settings.h"

using namespace itemvalue;

ItemValueDlg::ItemValueDlg(UiContext& ui) : Dialog(kItemValueTemplate, ui) {
    bind(Key, Notify::Clicked, [] {});
}

ItemValueDlg::~ItemValueDlg() = default;

void ItemValueDlg::prepare(const std::string& caption, const std::string& title,
                           const std::string& abbreviationLabel) {
    m_caption = caption;
    m_title = title;
    m_abbreviationLabel = abbreviationLabel;
}

void ItemValueDlg::setTexts(const std::string& name, const std::string& abbreviation) {
    m_name = name;
    m_abbreviation = abbreviation;
}

void ItemValueDlg::exchange(DataExchange& dx) {
    dx.text(Prompt, m_prompt);
    dx.text(Title, m_title);
    dx.text(Name, m_name);
    dx.text(AbbreviationLabel, m_abbreviationLabel);
    dx.text(Abbreviation, m_abbreviation);
}

void ItemValueDlg::onInitDialog() {
    setCaption(m_caption);
    // The same object can be run several times, as when a refused entry is shown again, and the
    // keyboard button is set up only the first time.
    if (!m_key) {
        m_key = std::make_unique<BitmapButton>(*this, Key);
        m_key->assignIcon(art::KeyboardIcon, 32, 32);
        m_key->setFlatLook(BitmapButton::Look::Flat, BitmapButton::Repaint::Yes);
        m_key->setFocusWhenFlat(true, BitmapButton::Repaint::Yes);
    }
    updateData(Exchange::Write);
    setFocusTo(Name);
}

void ItemValueDlg::onOK() {
    // The dialog closes only after a successful read, so an opener that gets IDOK finds the typed
    // texts in name() and abbreviation().
    if (updateData(Exchange::Read))
        endDialog(IDOK);
}

#pragma once
#include "platform/dialog.h"
#include "screens/widgets/bitmapbutton.h"

#include <memory>
#include <string>

// The name-and-abbreviation prompt of the value lists. The opener sets the caption, the
// labels and the texts, runs it and reads name() and abbreviation() after IDOK; running it
// again shows the texts set last.
class ItemValueDlg : public Dialog {
    Q_OBJECT
public:
    explicit ItemValueDlg(UiContext& ui);
    ~ItemValueDlg() override;

    void prepare(const std::string& caption, const std::string& title, const std::string& abbreviationLabel);
    void setTexts(const std::string& name, const std::string& abbreviation);
    const std::string& name() const { return m_name; }
    const std::string& abbreviation() const { return m_abbreviation; }

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;
    void onOK() override;

private:
    std::string m_caption;
    std::string m_prompt;
    std::string m_title;
    std::string m_name;
    std::string m_abbreviationLabel;
    std::string m_abbreviation;
    std::unique_ptr<BitmapButton> m_key;
};

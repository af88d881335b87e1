#pragma once
#include "platform/dialog.h"
#include "screens/widgets/bitmapbutton.h"

#include <memory>
#include <string>

// A prompt for one value. The opener prepares the caption and texts, runs it and reads
// value() after IDOK; running it again shows the text typed the last time.
class ValueInputDlg : public Dialog {
    Q_OBJECT
public:
    explicit ValueInputDlg(UiContext& ui);
    ~ValueInputDlg() override;

    void prepare(const std::string& caption, const std::string& title, const std::string& value,
                 const std::string& prompt);
    const std::string& value() const { return m_value; }

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;
    void onOK() override;

private:
    std::string m_caption;
    std::string m_title;
    std::string m_value;
    std::string m_prompt;
    std::unique_ptr<BitmapButton> m_key;
};

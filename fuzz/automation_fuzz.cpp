// The automation interface and the data exchange of numeric fields: every line of the input is
// one request to a screen with integer, decimal and text fields, whose OK and Apply read them
// back. Nothing may crash, and every value read is finite and in range.
#include "platform/application.h"
#include "platform/automation.h"
#include "platform/dialog.h"
#include "support/services.h"

#include <QApplication>
#include <QComboBox>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

enum : int { Count = 10, Factor = 11, Name = 12, Unit = 13, Apply = 14, Wide = 15 };

// clang-format off
constexpr ControlTemplate kFieldControls[] = {
    {Count, ControlKind::Edit, "", 4, 4, 60, 12, Style::Digits, 8},
    {Factor, ControlKind::Edit, "", 68, 4, 60, 12, Style::None, 12},
    {Name, ControlKind::Edit, "", 132, 4, 60, 12, Style::None, 31},
    {Unit, ControlKind::Combo, "", 4, 20, 60, 60, Style::None, 10},
    {Wide, ControlKind::Edit, "", 68, 20, 120, 12},
    {Apply, ControlKind::Button, "Apply", 4, 40, 40, 14},
    {1, ControlKind::Button, "OK", 48, 40, 40, 14, Style::Default},
    {2, ControlKind::Button, "Cancel", 92, 40, 40, 14},
};
// clang-format on
constexpr DialogTemplate kFieldTemplate{990,           "FieldsDlg", "Fields", 200, 60, DialogFrame::Captioned,
                                        kFieldControls};

class FieldsDlg : public Dialog {
public:
    explicit FieldsDlg(UiContext& ui) : Dialog(kFieldTemplate, ui) {
        bind(Apply, Notify::Clicked, [this] { readBack(); });
    }

protected:
    void onInitDialog() override {
        for (const char* unit : {"mg/dl", "mmol/L", "U/L"})
            combo(Unit)->addItem(unit);
        updateData(Exchange::Write);
    }
    void exchange(DataExchange& dx) override {
        dx.integer(Count, m_count);
        dx.decimal(Factor, m_factor);
        dx.decimal(Wide, m_wide);
        dx.text(Name, m_name);
        dx.comboText(Unit, m_unit);
    }
    void onOK() override {
        if (readBack())
            endDialog(IDOK);
    }

private:
    bool readBack() {
        const bool read = updateData(Exchange::Read);
        if (!std::isfinite(m_factor) || !std::isfinite(m_wide) || m_name.size() > 31 * 4)
            std::abort();
        return read;
    }
    int m_count = 0;
    float m_factor = 1.5f;
    float m_wide = 0.0f;
    std::string m_name;
    std::string m_unit;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_NO_GLIB", "1", 1);
    static QApplication app(*argc, *argv);
    useProgramNumberFormat();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096)
        return 0;
    probe::Services services;
    AutomationEngine engine(services.ui);
    // QUORIN_FUZZ_ECHO=1 prints every answer, to see what an input did.
    static const bool echo = std::getenv("QUORIN_FUZZ_ECHO") != nullptr;
    engine.setReplyHandler([](std::uint64_t, const std::string& line) {
        if (echo)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    engine.setQuitHandler([&services] { closeAllWindows(services.ui); });
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t start = 0;
    while (start <= input.size()) {
        const std::size_t end = std::min(input.find('\n', start), input.size());
        std::string line = input.substr(start, end - start);
        start = end + 1;
        // Requests that write files are left out: the fuzzer would scatter them.
        if (line.find("screenshot") != std::string::npos || line.find("printer") != std::string::npos ||
            line.find("path") != std::string::npos)
            continue;
        engine.submit(std::move(line));
    }
    engine.endOfInput();
    engine.start();
    FieldsDlg dialog(services.ui);
    dialog.doModal();
    engine.programExiting();
    return 0;
}

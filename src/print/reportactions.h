#pragma once
#include "print/externalreport.h"

class AnalyzerApp;
struct SampleRecord;
struct TestDefinition;
struct UiContext;

// The report surroundings of the running program: pages one bit a pixel at 96 pixels per
// inch, the print preview screen, the default printer of the printer service, the program's
// message box and clock.
class ReportHost : public ReportServices {
public:
    static constexpr int ScreenPixelsPerInch = 96;

    explicit ReportHost(UiContext& ui) : m_ui(ui) {}

    std::unique_ptr<Canvas> createPageSurface(int width, int height) override;
    int runPreview(PageCanvas& page) override;
    std::unique_ptr<PrintJob> openDefaultPrinter() override;
    void showMessage(const std::string& text) override;
    std::int64_t now() const override;

private:
    UiContext& m_ui;
};

// The report actions of the screens. Each looks at printerKind: 0 composes the strip report on
// the program's print document and previews it; any other value makes a page report, which
// is previewed or sent to the default printer.

// A sample's test report, previewed.
void previewTestReport(AnalyzerApp& app, const SampleRecord& sample);
// A test's parameter report, previewed.
void previewTestParameterReport(AnalyzerApp& app, const TestDefinition& test);

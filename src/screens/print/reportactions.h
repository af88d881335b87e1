#pragma once
#include "domain/print/externalreport.h"

#include <span>

struct AppState;
class PrintDocument;
struct CalibrationRecord;
struct QcRecord;
struct SampleRecord;
struct TestDefinition;
struct UiContext;

// The report surroundings of the running program: pages one bit a pixel at the screen's
// resolution (kept as vectors too, for Save PDF), the print preview screen, the default
// printer of the printer service, the program's message box and clock.
class ReportHost : public ReportServices {
public:
    // Pages are composed at pixelsPerInch, the screen's own (screenPixelsPerInch()).
    ReportHost(UiContext& ui, int pixelsPerInch) : m_ui(ui), m_pixelsPerInch(pixelsPerInch) {}
    int pixelsPerInch() const { return m_pixelsPerInch; }

    std::unique_ptr<Canvas> createPageSurface(int width, int height) override;
    int runPreview(PageCanvas& page) override;
    std::unique_ptr<PrintJob> openDefaultPrinter() override;
    void showMessage(const std::string& text) override;
    std::int64_t now() const override;

private:
    UiContext& m_ui;
    int m_pixelsPerInch;
};

// What the report actions print with: the program's state (its settings choose the printer),
// the strip document and the page surroundings.
struct ReportContext {
    const AppState& state;
    PrintDocument& printDocument;
    ReportHost& reportHost;
};

// The report actions of the screens. Each looks at printerKind: 0 composes the strip report on
// the program's print document and previews it; any other value makes a page report on a
// target, the preview or the default printer, which begins and ends the report's job.

// A sample's test report, previewed.
void previewTestReport(ReportContext& reports, const SampleRecord& sample);
// A test's parameter report, previewed.
void previewTestParameterReport(ReportContext& reports, const TestDefinition& test);
// A test's calibration record, previewed.
void previewCalibrationReport(ReportContext& reports, const CalibrationRecord& record);
// The QC records of one material: previewed with flag 1, printed with 0 (the strip report is
// then composed and goes nowhere; the page report goes to the default printer).
void runQcReport(ReportContext& reports, std::int64_t fromDate, std::int64_t toDate,
                 std::span<const QcRecord> records, int recordCount, const TestDefinition& test, int material,
                 float mean, float sd, const std::string& judgement, int previewFlag);

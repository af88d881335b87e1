/*
 * Sends each report one of two ways, chosen by the printer setting: to the program's print
 * document, or to an ExternalReport composed on a target for the preview or the printer.
 * ReportHost supplies what the second way needs from the running program, such as page surfaces,
 * the preview dialog and the clock. runPageReport frames that way, so an action only supplies the
 * step that composes its report.
 */
#include "screens/print/reportactions.h"

#include "domain/core/appstate.h"
#include "domain/print/printdocument.h"
#include "platform/clock.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/recordedpage.h"
#include "screens/print/printpreviewdlg.h"

#include <functional>

// The caller owns the surface. Its type matters to PrintPreviewDlg, which looks for a RecordedPage
// to redraw a page on a scaled display and to save its texts as texts.
std::unique_ptr<Canvas> ReportHost::createPageSurface(int width, int height) {
    return std::make_unique<RecordedPage>(width, height, m_pixelsPerInch);
}

// Blocks until the preview is closed, then gives 1 for IDOK (next page) and 0 for any other end
// code.
int ReportHost::runPreview(PageCanvas& page) {
    PrintPreviewDlg preview(m_ui, page);
    return preview.doModal() == IDOK ? 1 : 0;
}

std::unique_ptr<PrintJob> ReportHost::openDefaultPrinter() {
    return m_ui.printer.openDefaultPrinter();
}

void ReportHost::showMessage(const std::string& text) {
    showMessageBox(m_ui, text, MessageBoxDlg::Buttons::Ok);
}

std::int64_t ReportHost::now() const {
    return m_ui.clock.nowSeconds();
}

namespace {

bool internalPrinter(const ReportContext& reports) {
    return reports.state.settings.printerKind == 0;
}

// One page report on a target of that output: every report begins and ends its job alike.
void runPageReport(ReportContext& reports, ReportOutput output,
                   const std::function<void(ExternalReport&)>& compose) {
    // The report works on this target by reference. Declared first, the target is destroyed after
    // the report.
    const std::unique_ptr<ReportTarget> target = makeReportTarget(reports.reportHost, output);
    ExternalReport report(reports.reportHost, reports.state, *target);
    report.beginJob();
    compose(report);
    report.finishJob();
}

} // namespace

void previewTestReport(ReportContext& reports, const SampleRecord& sample) {
    if (internalPrinter(reports)) {
        reports.printDocument.printTestReport(reports.state.settings.hospitalName, sample, 1);
        return;
    }
    // The lambda may capture by reference because runPageReport calls it before returning.
    runPageReport(reports, ReportOutput::Preview,
                  [&](ExternalReport& report) { report.printTestReport(sample, sample.resultCount); });
}

void previewTestParameterReport(ReportContext& reports, const TestDefinition& test) {
    if (internalPrinter(reports)) {
        reports.printDocument.printTestParameterReport(test, 1);
        return;
    }
    runPageReport(reports, ReportOutput::Preview,
                  [&](ExternalReport& report) { report.printTestParameterReport(test); });
}

void previewCalibrationReport(ReportContext& reports, const CalibrationRecord& record) {
    if (internalPrinter(reports)) {
        reports.printDocument.printCalibrationReport(record, 1);
        return;
    }
    runPageReport(reports, ReportOutput::Preview,
                  [&](ExternalReport& report) { report.printCalibrationReport(record); });
}

void runQcReport(ReportContext& reports, std::int64_t fromDate, std::int64_t toDate,
                 std::span<const QcRecord> records, int recordCount, const TestDefinition& test, int material,
                 float mean, float sd, const std::string& judgement, int previewFlag) {
    const std::string& hospital = reports.state.settings.hospitalName;
    if (internalPrinter(reports)) {
        reports.printDocument.printQcReport(hospital, fromDate, toDate, records, recordCount, test, material,
                                            mean, sd, judgement, previewFlag);
        return;
    }
    // Any nonzero flag means the preview here, whereas the print document above is given the flag
    // itself.
    runPageReport(reports, previewFlag ? ReportOutput::Preview : ReportOutput::Printer,
                  [&](ExternalReport& report) {
                      report.printQcReport(hospital, fromDate, toDate, records, recordCount, test, material,
                                           mean, sd, judgement);
                  });
}

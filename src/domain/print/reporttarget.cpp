/*
 * Carries a page report to an on-screen preview or to the default printer behind one interface.
 * beginJob() has to come first: it settles the resolution and opens what startPage() later hands
 * out for drawing. On the printer side m_ready ties the calls together: it is true from an
 * accepted document until the job ends or a page fails to start, and outside that span no page is
 * handed out and no document is sent.
 */
#include "domain/print/reporttarget.h"

namespace {

constexpr double MmPerInchInverse = 0.03937007874015748;

// The operator's message for a printer that refused a document or did not print it; empty
// when it was accepted. failed is the message of a plain failure.
std::string refusal(PrinterAnswer answer, const char* failed) {
    switch (answer) {
    case PrinterAnswer::Accepted:
        return {};
    case PrinterAnswer::NotAccepting:
        return "The printer is not accepting jobs!";
    case PrinterAnswer::Stopped:
        return "The printer is stopped!";
    case PrinterAnswer::Failed:
        // Leaves the switch for the caller's own text, so a failed start and a failed end read
        // differently.
        break;
    }
    return failed;
}

} // namespace

PrintJob::~PrintJob() = default;
ReportTarget::~ReportTarget() = default;

bool PreviewTarget::beginJob() {
    // A first page of one pixel tells the screen's resolution; the A4 page is made at it.
    m_canvas.setPageSize(1, 1);
    m_canvas.createPage();
    const Canvas& probe = *m_canvas.pageContext();
    m_pixelsPerInchX = probe.pixelsPerInchX();
    m_pixelsPerInchY = probe.pixelsPerInchY();
    // The cast cuts the fraction: at 96 pixels per inch 210 mm gives 793.7, so 793 pixels, and 297
    // mm gives 1122.
    m_canvas.setPageSize(static_cast<int>(PageWidthMm * MmPerInchInverse * m_pixelsPerInchX),
                         static_cast<int>(PageHeightMm * MmPerInchInverse * m_pixelsPerInchY));
    m_canvas.createPage();
    return true;
}

Canvas* PreviewTarget::startPage() {
    if (!m_canvas.pageContext())
        return nullptr;
    m_canvas.clearPage();
    return m_canvas.pageContext();
}

void PreviewTarget::endPage() {
    m_canvas.showPreview(1);
}

bool PrinterTarget::beginJob() {
    m_job = m_services.openDefaultPrinter();
    if (!m_job) {
        m_services.showMessage("You have no default printer!");
        return false;
    }
    const std::string refused = refusal(m_job->startDocument(DocumentName), "The printer initialized fail!");
    if (!refused.empty()) {
        m_services.showMessage(refused);
        // Without a job the resolutions read 0 again and endPage() does nothing.
        m_job.reset();
        return false;
    }
    m_ready = true;
    return true;
}

Canvas* PrinterTarget::startPage() {
    if (!m_ready)
        return nullptr;
    if (!m_job->startPage()) {
        m_services.showMessage("Create external printing failed!");
        m_job->abortDocument();
        // Later startPage() calls now return null without a second message, and finishJob() does
        // not try to end the aborted document.
        m_ready = false;
        return nullptr;
    }
    return &m_job->pageSurface();
}

void PrinterTarget::endPage() {
    if (m_job)
        m_job->endPage();
}

void PrinterTarget::finishJob() {
    if (!m_ready)
        return;
    // Cleared before the document is ended, so a repeated call returns at once.
    m_ready = false;
    const std::string refused = refusal(m_job->endDocument(), "Printing failed!");
    if (!refused.empty())
        m_services.showMessage(refused);
}

std::unique_ptr<ReportTarget> makeReportTarget(ReportServices& services, ReportOutput output) {
    if (output == ReportOutput::Printer)
        return std::make_unique<PrinterTarget>(services);
    return std::make_unique<PreviewTarget>(services);
}

#pragma once
#include "domain/print/pagecanvas.h"
#include "domain/print/printjob.h"

#include <cstdint>
#include <memory>
#include <string>

// What a page report needs beyond its page: the default printer, found without a dialog,
// the program's message box and the local time.
class ReportServices : public PageServices {
public:
    // The default printer, or null when there is none.
    virtual std::unique_ptr<PrintJob> openDefaultPrinter() = 0;
    virtual void showMessage(const std::string& text) = 0;
    // The program's local time, POSIX seconds.
    virtual std::int64_t now() const = 0;
};

// Where a page report goes.
enum class ReportOutput { Preview, Printer };

// Where one page report is drawn, from the start of its job to its end: an A4 page in the
// print preview, or the default printer. A target serves one job: beginJob(), the report's
// pages (startPage() ... endPage()), finishJob().
class ReportTarget {
public:
    static constexpr int PageWidthMm = 210;
    static constexpr int PageHeightMm = 297;

    virtual ~ReportTarget();
    virtual ReportOutput output() const = 0;
    // Prepares the page or opens the printer and starts its document, telling the operator
    // when that fails; false when the job has nothing to draw on.
    virtual bool beginJob() = 0;
    // The drawing's resolution once the job has begun; 0 before.
    virtual int pixelsPerInchX() const = 0;
    virtual int pixelsPerInchY() const = 0;
    // Starts a page: the surface it is drawn on, valid until endPage(), or null when nothing
    // is to be drawn (the operator has been told why).
    virtual Canvas* startPage() = 0;
    // Shows the page in the preview, or ends the printer's page.
    virtual void endPage() = 0;
    // Ends the job: the printer's document goes to the printer, and the operator is told when
    // it was not printed. The preview has nothing more to do.
    virtual void finishJob() = 0;
};

// The page composed on a canvas of its own at the screen's resolution, and previewed.
class PreviewTarget final : public ReportTarget {
public:
    explicit PreviewTarget(PageServices& services) : m_canvas(services) {}

    ReportOutput output() const override { return ReportOutput::Preview; }
    bool beginJob() override;
    int pixelsPerInchX() const override { return m_pixelsPerInchX; }
    int pixelsPerInchY() const override { return m_pixelsPerInchY; }
    Canvas* startPage() override;
    void endPage() override;
    void finishJob() override {}

    const PageCanvas& canvas() const { return m_canvas; }

private:
    PageCanvas m_canvas;
    int m_pixelsPerInchX = 0;
    int m_pixelsPerInchY = 0;
};

// The default printer: one document, named DocumentName, of the report's pages.
class PrinterTarget final : public ReportTarget {
public:
    static constexpr const char* DocumentName = "Printer Handle";

    explicit PrinterTarget(ReportServices& services) : m_services(services) {}

    ReportOutput output() const override { return ReportOutput::Printer; }
    bool beginJob() override;
    int pixelsPerInchX() const override { return m_job ? m_job->pixelsPerInchX() : 0; }
    int pixelsPerInchY() const override { return m_job ? m_job->pixelsPerInchY() : 0; }
    Canvas* startPage() override;
    void endPage() override;
    void finishJob() override;

private:
    ReportServices& m_services;
    std::unique_ptr<PrintJob> m_job;
    bool m_ready = false; // the printer is open and the document started
};

// The target of that output.
std::unique_ptr<ReportTarget> makeReportTarget(ReportServices& services, ReportOutput output);

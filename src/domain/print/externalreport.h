#pragma once
#include "domain/print/pagecanvas.h"
#include "domain/print/printjob.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

struct AppState;
struct CalibrationRecord;
struct QcRecord;
struct SampleRecord;
struct TestDefinition;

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

// One A4 report laid out in millimetres: composed on its own page at screen resolution and
// previewed (preview mode 1), or printed as one page on the default printer (0). A report is
// made for one job: set the mode, beginJob(), one report, finishJob().
class ExternalReport {
public:
    ExternalReport(ReportServices& services, const AppState& state);
    virtual ~ExternalReport();
    ExternalReport(const ExternalReport&) = delete;
    ExternalReport& operator=(const ExternalReport&) = delete;

    static constexpr int PageWidthMm = 210;
    static constexpr int PageHeightMm = 297;
    static constexpr const char* DocumentName = "Printer Handle";

    void setPreview(int flag) { m_previewMode = flag; }
    int previewMode() const { return m_previewMode; }
    // Prepares the page (preview) or opens the default printer and starts the document
    // (print), telling the operator when either fails. The report number has no effect.
    void beginJob(int reportNumber);
    // In print mode ends the document, telling the operator when the printer did not print it.
    void finishJob();

    // A text placed by the anchor at (x, y) millimetres on the drawing surface; returns the
    // box it was drawn into, in device pixels.
    Rect textAt(float x, float y, const std::string& text, int anchor);
    // A line in the drawing surface's current pen, in millimetres.
    void lineAt(float x1, float y1, float x2, float y2);

    // The test report of a sample (preview mode only); always 1.
    int printTestReport(const SampleRecord& sample, int resultCount);
    // The parameters of a test.
    void printTestParameterReport(const TestDefinition& test);
    // The QC report of one material (0 ... 2) with its chart and its table, newest record first;
    // nothing at all without records or with more than 60. The title takes the settings'
    // hospital name, not the one given.
    void printQcReport(const std::string& hospitalName, std::int64_t fromDate, std::int64_t toDate,
                       std::span<const QcRecord> records, int recordCount, const TestDefinition& test,
                       int material, float mean, float sd, const std::string& judgement);
    // The calibration report of a test with its standard curve and its table of standards.
    void printCalibrationReport(const CalibrationRecord& record);

    PageCanvas& canvas() { return m_canvas; }
    int printerReady() const { return m_printerReady; }
    float pixelsPerMmX() const { return m_pixelsPerMmX; }
    float pixelsPerMmY() const { return m_pixelsPerMmY; }

protected:
    // Clears the page or starts the printer's page; false when nothing is to be drawn.
    bool startPage();
    // Shows the page or ends the printer's page.
    void endPage();
    // The title centred on the page in the heading font, lineY moved down by advance first;
    // the body font afterwards.
    void title(const std::string& text, int advance);
    void selectBody();
    void selectHeading();
    Canvas* drawing() { return m_drawing; }

    ReportServices& m_services;
    const AppState& m_state;
    int m_previewMode = 0;
    PageCanvas m_canvas;
    std::unique_ptr<PrintJob> m_printer;
    Canvas* m_drawing = nullptr;
    FontSpec m_headingFont;
    FontSpec m_bodyFont;
    int m_lineY = 0;
    int m_printerReady = 0;
    int m_pageWidth = PageWidthMm;
    int m_pageHeight = PageHeightMm;
    float m_pixelsPerMmX = 0;
    float m_pixelsPerMmY = 0;

private:
    void createFonts(int pixelsPerInchY);
};

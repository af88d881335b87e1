#pragma once
#include "domain/print/reporttarget.h"

#include <cstdint>
#include <span>
#include <string>

struct AppState;
struct CalibrationRecord;
struct QcRecord;
struct SampleRecord;
struct TestDefinition;

// One A4 report laid out in millimetres, drawn on its target: composed at screen resolution
// and previewed, or printed as one page on the default printer. A report is made for one job:
// beginJob(), one report, finishJob().
class ExternalReport {
public:
    ExternalReport(ReportServices& services, const AppState& state, ReportTarget& target);
    virtual ~ExternalReport();
    ExternalReport(const ExternalReport&) = delete;
    ExternalReport& operator=(const ExternalReport&) = delete;

    // Begins the target's job (the page, or the printer's document) and makes the fonts at
    // its resolution; the target tells the operator when it cannot begin.
    void beginJob();
    // Ends the target's job: a printed document goes to the printer.
    void finishJob();

    // A text placed by the anchor at (x, y) millimetres on the drawing surface; returns the
    // box it was drawn into, in device pixels.
    Rect textAt(float x, float y, const std::string& text, int anchor);
    // A line in the drawing surface's current pen, in millimetres.
    void lineAt(float x1, float y1, float x2, float y2);

    // The test report of a sample, on a preview only (a printer gets nothing); always 1.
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

private:
    // Starts the target's page; false when nothing is to be drawn.
    bool startPage();
    // Shows the page or ends the printer's page.
    void endPage();
    // The title centred on the page in the heading font, lineY moved down by advance first;
    // the body font afterwards.
    void title(const std::string& text, int advance);
    void selectBody();
    void selectHeading();
    void createFonts(int pixelsPerInchY);

    ReportServices& m_services;
    const AppState& m_state;
    ReportTarget& m_target;
    Canvas* m_drawing = nullptr; // the target's page while one is started
    FontSpec m_headingFont;
    FontSpec m_bodyFont;
    int m_lineY = 0;
    float m_pixelsPerMmX = 0;
    float m_pixelsPerMmY = 0;
};

#pragma once
#include "domain/print/pagecanvas.h"

#include <cstdint>
#include <span>
#include <string>

struct CalibrationRecord;
struct QcRecord;
struct SampleRecord;
struct TestDefinition;

// The document the internal-printer reports are composed in: strip pages 384 pixels wide, as
// tall as their content, on one page canvas that keeps no report between calls. With preview
// flag 1 a composed page is shown in the print preview; with 0 it is composed and goes nowhere.
class PrintDocument {
public:
    static constexpr int StripWidth = 384;

    explicit PrintDocument(PageServices& services);
    virtual ~PrintDocument();

    PageCanvas& canvas() { return m_canvas; }

    // The test report of one sample under the given title, one row per result in use.
    void printTestReport(const std::string& title, const SampleRecord& sample, int previewFlag);
    // The parameters of one test, with its calibration block unless it is a kinetics test.
    void printTestParameterReport(const TestDefinition& test, int previewFlag);
    // The calibration record of one test with its table of standards.
    void printCalibrationReport(const CalibrationRecord& record, int previewFlag);
    // The QC records of one material (0 ... 2) over a date range, newest first in two columns,
    // with the mean, SD and CV. The hospital name is not printed; records beyond those held
    // count as absent.
    void printQcReport(const std::string& hospitalName, std::int64_t fromDate, std::int64_t toDate,
                       std::span<const QcRecord> records, int recordCount, const TestDefinition& test,
                       int material, float mean, float sd, const std::string& judgement, int previewFlag);

private:
    // Page size, new page, cleared.
    void startPage(int height);

    PageCanvas m_canvas;
};

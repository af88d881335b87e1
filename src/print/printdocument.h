#pragma once
#include "print/pagecanvas.h"

#include <string>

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

private:
    // Page size, new page, cleared.
    void startPage(int height);

    PageCanvas m_canvas;
};

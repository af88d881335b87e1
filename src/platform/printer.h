#pragma once
#include <memory>
#include <string>

class PrintJob;

// The default printer, found without a dialog. The automation interface may replace it with
// no printer at all or with a printer that writes each document to a PDF file.
class PrinterService {
public:
    enum class Mode { System, None, Pdf };
    void setMode(Mode mode, std::string pdfPath = {});
    Mode mode() const { return m_mode; }
    const std::string& pdfPath() const { return m_pdfPath; }
    // The default printer ready for one document on A4 paper: the system's through Qt's
    // print support, or the PDF file; null when there is none. Drawing starts at the corner of
    // the printer's drawing area: the whole sheet on a printer that can print to its edges
    // and on the PDF file. The system's printer is asked through CUPS whether it takes jobs
    // before the document starts, and what became of the job when it ends; that answer is
    // awaited for at most JobAnswerWaitSeconds of real time.
    std::unique_ptr<PrintJob> openDefaultPrinter() const;

    static constexpr int JobAnswerWaitSeconds = 10;

private:
    Mode m_mode = Mode::System;
    std::string m_pdfPath;
};

#include "platform/printer.h"

#include "platform/pagesurface.h"
#include "print/printjob.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

void PrinterService::setMode(Mode mode, std::string pdfPath) {
    m_mode = mode;
    m_pdfPath = std::move(pdfPath);
}

std::string PrinterService::defaultPrinterName() const {
    switch (m_mode) {
    case Mode::None:
        return {};
    case Mode::Pdf:
        return "PDF";
    case Mode::System:
        break;
    }
    return QPrinterInfo::defaultPrinter().printerName().toStdString();
}

namespace {

// One document on a Qt printer, drawn through a vector surface.
class QtPrintJob : public PrintJob {
public:
    explicit QtPrintJob(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}
    ~QtPrintJob() override {
        if (m_painter.isActive()) {
            m_painter.end();
        }
    }

    int pixelsPerInchX() const override { return m_printer->logicalDpiX(); }
    int pixelsPerInchY() const override { return m_printer->logicalDpiY(); }

    bool startDocument(const std::string& name) override {
        m_printer->setDocName(QString::fromStdString(name));
        // Qt starts the document and its first page together.
        return m_painter.begin(m_printer.get());
    }
    bool startPage() override {
        if (!m_painter.isActive()) {
            return false;
        }
        if (m_pages++ > 0 && !m_printer->newPage()) {
            return false;
        }
        m_surface = std::make_unique<PaperCanvas>(m_painter);
        return true;
    }
    Canvas& pageSurface() override { return *m_surface; }
    void endPage() override { m_surface.reset(); }
    void endDocument() override {
        m_surface.reset();
        if (m_painter.isActive()) {
            m_painter.end();
        }
    }
    void abortDocument() override {
        m_surface.reset();
        m_printer->abort();
        if (m_painter.isActive()) {
            m_painter.end();
        }
    }

private:
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    std::unique_ptr<PaperCanvas> m_surface;
    int m_pages = 0;
};

} // namespace

std::unique_ptr<PrintJob> PrinterService::openDefaultPrinter() const {
    std::unique_ptr<QPrinter> printer;
    switch (m_mode) {
    case Mode::None:
        return nullptr;
    case Mode::Pdf:
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(m_pdfPath));
        printer->setResolution(300);
        printer->setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        break;
    case Mode::System: {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull() || info.printerName().isEmpty()) {
            return nullptr;
        }
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer->setPageSize(QPageSize(QPageSize::A4));
        printer->setPrintRange(QPrinter::AllPages);
        break;
    }
    }
    return std::make_unique<QtPrintJob>(std::move(printer));
}

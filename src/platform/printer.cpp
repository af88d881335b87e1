#include "platform/printer.h"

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

bool PrinterService::hasDefaultPrinter() const {
    return !defaultPrinterName().empty();
}

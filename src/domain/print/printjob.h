#pragma once
#include "domain/charts/canvas.h"

#include <string>

// What the printer made of a document, when it was started or when it was ended.
enum class PrinterAnswer {
    Accepted,     // started, or printed
    NotAccepting, // the printer takes no jobs
    Stopped,      // the printer is stopped
    Failed,       // the printer or the job failed
};

// The system's default printer, once opened: one document of pages drawn on its page surface.
class PrintJob {
public:
    virtual ~PrintJob();
    virtual int pixelsPerInchX() const = 0;
    virtual int pixelsPerInchY() const = 0;
    // Starts the document under the given name; anything but Accepted when the printer refuses.
    virtual PrinterAnswer startDocument(const std::string& name) = 0;
    // Starts a page; false when it cannot be started.
    virtual bool startPage() = 0;
    // The surface of the page started last, in device pixels; valid until endPage().
    virtual Canvas& pageSurface() = 0;
    virtual void endPage() = 0;
    // Ends the document and hands it to the printer: Accepted once it is printed or waits in
    // the printer's queue, otherwise what became of it.
    virtual PrinterAnswer endDocument() = 0;
    // Drops the document: nothing of it is printed.
    virtual void abortDocument() = 0;
};

#pragma once
#include "charts/canvas.h"

#include <string>

// The system's default printer, once opened: one document of pages drawn on its page surface.
class PrintJob {
public:
    virtual ~PrintJob();
    virtual int pixelsPerInchX() const = 0;
    virtual int pixelsPerInchY() const = 0;
    // Starts the document under the given name; false when the printer refuses.
    virtual bool startDocument(const std::string& name) = 0;
    // Starts a page; false when it cannot be started.
    virtual bool startPage() = 0;
    // The surface of the page started last, in device pixels; valid until endPage().
    virtual Canvas& pageSurface() = 0;
    virtual void endPage() = 0;
    virtual void endDocument() = 0;
    // Drops the document: nothing of it is printed.
    virtual void abortDocument() = 0;
};

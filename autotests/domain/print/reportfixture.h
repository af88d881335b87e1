/*
 * Keeps report pages and print jobs in memory so that tests can inspect them. FakeReportServices
 * creates the page surfaces, stores a copy of the page at each preview and opens a FakePrintJob on
 * its FakePrinter. The job takes its answers from that printer and writes its calls and drawing
 * back to it, so the record outlives the job, while the services object must outlive the job. The
 * find helpers return null or a pointer into the log they were given.
 */
#pragma once
// Report surroundings in memory: pages and printer pages that record what is drawn on them.
#include "domain/charts/memorycanvas.h"
#include "domain/print/externalreport.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

// A test sets the answers before printing and reads calls and drawing afterwards. Nothing here
// clears calls, so several jobs on one printer add to the same list.
struct FakePrinter {
    bool present = true;
    PrinterAnswer startAnswer = PrinterAnswer::Accepted;
    PrinterAnswer endAnswer = PrinterAnswer::Accepted;
    bool pageFails = false;
    int pixelsPerInch = 300;
    std::vector<std::string> calls;
    DrawLog drawing;
};

class FakePrintJob : public PrintJob {
public:
    explicit FakePrintJob(FakePrinter& printer) : m_printer(printer) {}
    int pixelsPerInchX() const override { return m_printer.pixelsPerInch; }
    int pixelsPerInchY() const override { return m_printer.pixelsPerInch; }
    PrinterAnswer startDocument(const std::string& name) override {
        m_printer.calls.push_back("startDocument " + name);
        return m_printer.startAnswer;
    }
    bool startPage() override {
        m_printer.calls.push_back("startPage");
        // The attempt is already in calls when it fails. No surface is made then, so pageSurface()
        // must not be used after a failed first page.
        if (m_printer.pageFails) {
            return false;
        }
        const int ppi = m_printer.pixelsPerInch;
        // An A4 sheet of 210 x 297 mm in pixels, with 25.4 mm to the inch written as 254 / 10.
        // Multiplying first keeps the integer division precise: 300 per inch gives 2480 x 3507.
        m_page = std::make_unique<MemoryCanvas>(210 * ppi * 10 / 254, 297 * ppi * 10 / 254, ppi);
        // The log belongs to the printer, so the drawing can still be read once the job and its
        // canvas are gone.
        m_page->setDrawLog(&m_printer.drawing);
        return true;
    }
    Canvas& pageSurface() override { return *m_page; }
    void endPage() override { m_printer.calls.push_back("endPage"); }
    PrinterAnswer endDocument() override {
        m_printer.calls.push_back("endDocument");
        return m_printer.endAnswer;
    }
    void abortDocument() override { m_printer.calls.push_back("abortDocument"); }

private:
    FakePrinter& m_printer;
    std::unique_ptr<MemoryCanvas> m_page;
};

class FakeReportServices : public ReportServices {
public:
    int pixelsPerInch = 96;
    int previewAnswer = 0;
    std::int64_t nowSeconds = 0;
    FakePrinter printer;
    std::vector<std::string> messages;
    // What each preview showed: the page's size and its texts.
    struct Shown {
        int width;
        int height;
        DrawLog drawing;
    };
    std::vector<Shown> previews;

    std::unique_ptr<Canvas> createPageSurface(int width, int height) override {
        return std::make_unique<MemoryCanvas>(width, height, pixelsPerInch);
    }
    int runPreview(PageCanvas& page) override {
        // The drawing is copied, so composing another page later does not alter what this preview
        // recorded.
        previews.push_back(Shown{page.pageWidth(), page.pageHeight(), page.drawing()});
        return previewAnswer;
    }
    std::unique_ptr<PrintJob> openDefaultPrinter() override {
        if (!printer.present) {
            return nullptr;
        }
        return std::make_unique<FakePrintJob>(printer);
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    std::int64_t now() const override { return nowSeconds; }
};

// The texts of a drawing, in order.
inline std::vector<std::string> textsOf(const DrawLog& log) {
    std::vector<std::string> out;
    for (const DrawnText& t : log.texts) {
        out.push_back(t.text);
    }
    return out;
}

// The first text equal to text, or null.
inline const DrawnText* findText(const DrawLog& log, const std::string& text) {
    auto it =
        std::find_if(log.texts.begin(), log.texts.end(), [&](const DrawnText& t) { return t.text == text; });
    return it == log.texts.end() ? nullptr : &*it;
}

// The first text starting with prefix, or null.
inline const DrawnText* findPrefix(const DrawLog& log, const std::string& prefix) {
    // rfind from position 0 can match only at the start, which makes this a prefix test. An empty
    // prefix matches the first text.
    auto it = std::find_if(log.texts.begin(), log.texts.end(),
                           [&](const DrawnText& t) { return t.text.rfind(prefix, 0) == 0; });
    return it == log.texts.end() ? nullptr : &*it;
}

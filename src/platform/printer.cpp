#include "platform/printer.h"

#include "domain/print/printjob.h"
#include "platform/papercanvas.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

#include <dlfcn.h>

#include <chrono>
#include <optional>
#include <string_view>
#include <thread>

void PrinterService::setMode(Mode mode, std::string pdfPath) {
    m_mode = mode;
    m_pdfPath = std::move(pdfPath);
}

namespace {

// libcups, loaded when the first document goes to the system printer (Qt's print support has
// loaded it by then), so that starting the program does not load it and what it brings.
struct CupsLibrary {
    decltype(&cupsGetNamedDest) getNamedDest;
    decltype(&cupsGetOption) getOption;
    decltype(&cupsFreeDests) freeDests;
    decltype(&cupsGetJobs2) getJobs;
    decltype(&cupsFreeJobs) freeJobs;
    decltype(&cupsCancelJob2) cancelJob;
    decltype(&cupsLastError) lastError;
};

// The library, or null where it cannot be loaded (the queue is then not asked).
const CupsLibrary* cupsLibrary() {
    static const std::optional<CupsLibrary> library = []() -> std::optional<CupsLibrary> {
        void* handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return std::nullopt;
        auto symbol = [handle](const char* name) { return dlsym(handle, name); };
        CupsLibrary c{};
        c.getNamedDest = reinterpret_cast<decltype(c.getNamedDest)>(symbol("cupsGetNamedDest"));
        c.getOption = reinterpret_cast<decltype(c.getOption)>(symbol("cupsGetOption"));
        c.freeDests = reinterpret_cast<decltype(c.freeDests)>(symbol("cupsFreeDests"));
        c.getJobs = reinterpret_cast<decltype(c.getJobs)>(symbol("cupsGetJobs2"));
        c.freeJobs = reinterpret_cast<decltype(c.freeJobs)>(symbol("cupsFreeJobs"));
        c.cancelJob = reinterpret_cast<decltype(c.cancelJob)>(symbol("cupsCancelJob2"));
        c.lastError = reinterpret_cast<decltype(c.lastError)>(symbol("cupsLastError"));
        if (!c.getNamedDest || !c.getOption || !c.freeDests || !c.getJobs || !c.freeJobs || !c.cancelJob ||
            !c.lastError)
            return std::nullopt;
        return c;
    }();
    return library ? &*library : nullptr;
}

// A CUPS print queue, asked through libcups what it does with jobs. Every question goes to
// the print server at once; nothing is kept.
class CupsQueue {
public:
    // name is Qt's printer name: the queue, then "/" and the instance when there is one.
    CupsQueue(const CupsLibrary& cups, const std::string& name) : m_cups(cups) {
        const std::size_t slash = name.find('/');
        m_name = name.substr(0, slash);
        if (slash != std::string::npos) {
            m_instance = name.substr(slash + 1);
        }
    }

    // Accepted when the queue takes jobs and is not stopped.
    PrinterAnswer readiness() const {
        cups_dest_t* dest = m_cups.getNamedDest(CUPS_HTTP_DEFAULT, m_name.c_str(),
                                                m_instance.empty() ? nullptr : m_instance.c_str());
        if (!dest) {
            return PrinterAnswer::Failed;
        }
        const char* accepting =
            m_cups.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const char* state = m_cups.getOption("printer-state", dest->num_options, dest->options);
        PrinterAnswer answer = PrinterAnswer::Accepted;
        if (accepting && std::string_view(accepting) == "false") {
            answer = PrinterAnswer::NotAccepting;
        } else if (state && std::string_view(state) == "5") { // IPP_PSTATE_STOPPED
            answer = PrinterAnswer::Stopped;
        }
        m_cups.freeDests(1, dest);
        return answer;
    }

    // The newest of this user's jobs on the queue, with its state; none without any.
    struct Job {
        int id = 0;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };
    std::optional<Job> newestJob() const {
        cups_job_t* jobs = nullptr;
        const int count = m_cups.getJobs(CUPS_HTTP_DEFAULT, &jobs, m_name.c_str(), 1, CUPS_WHICHJOBS_ALL);
        std::optional<Job> newest;
        for (int i = 0; i < count; ++i) {
            if (!newest || jobs[i].id > newest->id) {
                newest = Job{jobs[i].id, jobs[i].state};
            }
        }
        m_cups.freeJobs(count, jobs);
        return newest;
    }

    // What became of the document handed to the queue after job afterJob, with submitted the
    // server's answer to the hand-over: waits for its job's end for at most maxWait of real
    // time (it is the print server's work, not the program's).
    PrinterAnswer outcome(int afterJob, ipp_status_t submitted,
                          std::chrono::steady_clock::duration maxWait) const {
        const auto until = std::chrono::steady_clock::now() + maxWait;
        std::optional<Job> job = newestJob();
        if (!job || job->id <= afterJob) {
            // The server took no job: it refused the document, or has forgotten it already.
            if (submitted == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
                return PrinterAnswer::NotAccepting;
            }
            if (submitted > IPP_STATUS_OK_EVENTS_COMPLETE) {
                return PrinterAnswer::Failed;
            }
            return readiness();
        }
        while (true) {
            switch (job->state) {
            case IPP_JSTATE_COMPLETED:
                return PrinterAnswer::Accepted;
            case IPP_JSTATE_CANCELED:
            case IPP_JSTATE_ABORTED:
                return PrinterAnswer::Failed;
            case IPP_JSTATE_HELD:
                // The document goes without a hold; the server held it back after the printer
                // failed, to try it again later. It is taken back, so that what the operator is
                // told holds: it is not printed.
                m_cups.cancelJob(CUPS_HTTP_DEFAULT, m_name.c_str(), job->id, 0);
                return PrinterAnswer::Failed;
            case IPP_JSTATE_STOPPED:
                return PrinterAnswer::Stopped;
            case IPP_JSTATE_PENDING:
            case IPP_JSTATE_PROCESSING:
                break;
            }
            if (readiness() == PrinterAnswer::Stopped) {
                return PrinterAnswer::Stopped;
            }
            if (std::chrono::steady_clock::now() >= until) {
                // Still on its way: it waits in the queue.
                return PrinterAnswer::Accepted;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const std::optional<Job> now = newestJob();
            if (!now || now->id != job->id) {
                // Ours is gone from the list: the server keeps no record of finished jobs.
                return PrinterAnswer::Accepted;
            }
            job = now;
        }
    }

    // The server's answer to the last request of this thread (Qt's hand-over of the document).
    ipp_status_t lastAnswer() const { return m_cups.lastError(); }

private:
    const CupsLibrary& m_cups;
    std::string m_name;
    std::string m_instance;
};

// One document on a Qt printer, drawn through a vector surface. With a CUPS queue, the queue
// is asked before the document whether it takes it, and after it what became of it.
class QtPrintJob : public PrintJob {
public:
    QtPrintJob(std::unique_ptr<QPrinter> printer, std::optional<CupsQueue> queue)
        : m_printer(std::move(printer)), m_queue(std::move(queue)) {}
    ~QtPrintJob() override {
        if (m_painter.isActive()) {
            m_painter.end();
        }
    }

    int pixelsPerInchX() const override { return m_printer->logicalDpiX(); }
    int pixelsPerInchY() const override { return m_printer->logicalDpiY(); }

    PrinterAnswer startDocument(const std::string& name) override {
        if (m_queue) {
            const PrinterAnswer ready = m_queue->readiness();
            if (ready != PrinterAnswer::Accepted) {
                return ready;
            }
            const std::optional<CupsQueue::Job> last = m_queue->newestJob();
            m_lastJobBefore = last ? last->id : 0;
        }
        m_printer->setDocName(QString::fromStdString(name));
        // Qt starts the document and its first page together.
        return m_painter.begin(m_printer.get()) ? PrinterAnswer::Accepted : PrinterAnswer::Failed;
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
    PrinterAnswer endDocument() override {
        m_surface.reset();
        if (!m_painter.isActive()) {
            return PrinterAnswer::Failed;
        }
        // Ending the painter hands the document to the printer.
        if (!m_painter.end()) {
            return PrinterAnswer::Failed;
        }
        if (!m_queue) {
            return PrinterAnswer::Accepted;
        }
        // Qt's last call to the print server was the hand-over of the document.
        const ipp_status_t submitted = m_queue->lastAnswer();
        return m_queue->outcome(m_lastJobBefore, submitted,
                                std::chrono::seconds(PrinterService::JobAnswerWaitSeconds));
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
    std::optional<CupsQueue> m_queue;
    QPainter m_painter;
    std::unique_ptr<PaperCanvas> m_surface;
    int m_pages = 0;
    int m_lastJobBefore = 0;
};

} // namespace

std::unique_ptr<PrintJob> PrinterService::openDefaultPrinter() const {
    std::unique_ptr<QPrinter> printer;
    std::optional<CupsQueue> queue;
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
        // The drawing area is what the printer can reach: Qt's own margins come off, down to
        // the printer's hardware margins (none on a PDF queue, as on the PDF file).
        QPageLayout layout = printer->pageLayout();
        layout.setMargins(layout.minimumMargins());
        printer->setPageLayout(layout);
        printer->setPrintRange(QPrinter::AllPages);
        if (const CupsLibrary* cups = cupsLibrary())
            queue.emplace(*cups, info.printerName().toStdString());
        break;
    }
    }
    return std::make_unique<QtPrintJob>(std::move(printer), std::move(queue));
}

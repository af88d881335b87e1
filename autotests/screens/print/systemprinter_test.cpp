// Printing on a real print server: the QC report on a CUPS PDF printer, and the operator's
// message for each way a printer can refuse a document or fail to print it.
//
// These tests need cupsd with the printers of `scripts/cups-pdf-printer.sh --test-queues`, and
// QUORIN_CUPS_PDF_DIR naming the folder the PDF printer writes to (~/PDF); without that
// variable they are skipped. Each picks its printer as the default through LPDEST, which the
// print server's library reads for this process alone.
#include "ids/app.h"
#include "ids/records.h"
#include "support/driver.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

using namespace drive;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The folder the PDF printer writes to; empty (and the test skipped) without a print server
// set up for these tests.
QString cupsPdfFolder() {
    return qEnvironmentVariable("QUORIN_CUPS_PDF_DIR");
}

// Makes queue this process's default printer.
void useQueue(const char* queue) {
    qputenv("LPDEST", queue);
    ASSERT_EQ(QPrinterInfo::defaultPrinter().printerName(), QString::fromLatin1(queue))
        << "is the print server set up with scripts/cups-pdf-printer.sh --test-queues?";
}

// The QC records of CHOL in January 2026 on the A4 page, printed: returns the message box's
// text, or empty when there was none.
std::string printCholQc(const std::string& printerRequest) {
    std::string message;
    runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp&, AutomationClient& c) {
            EXPECT_TRUE(send(c, printerRequest).value("ok").toBool());
            finishStartup(c);
            click(c, mainmenu::SystemButton); // SYSTEM
            click(c, recordsmenu::QcRecords); // QC Records
            send(c,
                 "{\"op\":\"select\",\"id\":" + std::to_string(qcrecords::TestName) + ",\"text\":\"CHOL\"}");
            send(c, "{\"op\":\"set_date\",\"id\":" + std::to_string(qcrecords::DateFrom) +
                        ",\"value\":\"2026-01-01T10:00:00\"}");
            send(c, "{\"op\":\"set_date\",\"id\":" + std::to_string(qcrecords::DateTo) +
                        ",\"value\":\"2026-01-20T10:00:00\"}");
            click(c, qcrecords::Query);
            click(c, qcrecords::Print);
            const QJsonObject top = topWindow(c);
            if (top.value("class").toString() == "MessageBox") {
                message = top.value("text").toString().toStdString();
                answer(c, "OK");
            }
            EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::QcRecords) << "the screen goes on";
        },
        [](AnalyzerApp& app) {
            app.state().settings.printerKind = 1;
            app.state().settings.hospitalName = "City Hospital";
        });
    return message;
}

// The ink of a PDF's one page rendered at 144 pixels per inch (2 pixels a point): its
// bounding box, and how many dark pixels each row and each column holds.
struct Ink {
    QRect box;
    std::vector<int> rows;
    std::vector<int> columns;
};
Ink inkOf(const QString& pdf, const QString& scratch) {
    run("pdftoppm", {"-r", "144", "-gray", "-singlefile", pdf, scratch});
    const QImage image(scratch + ".pgm");
    Ink ink{QRect(), std::vector<int>(static_cast<std::size_t>(image.height())),
            std::vector<int>(static_cast<std::size_t>(image.width()))};
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (line[x] < 128) {
                ++ink.rows[static_cast<std::size_t>(y)];
                ++ink.columns[static_cast<std::size_t>(x)];
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

// The shift of profile b against profile a, within 30 pixels, at which they differ least.
int bestShift(const std::vector<int>& a, const std::vector<int>& b) {
    const int n = static_cast<int>(std::min(a.size(), b.size()));
    int best = 0;
    long bestDifference = -1;
    for (int shift = -30; shift <= 30; ++shift) {
        long difference = 0;
        for (int i = std::max(0, -shift); i < std::min(n, n - shift); ++i)
            difference += std::abs(a[static_cast<std::size_t>(i)] - b[static_cast<std::size_t>(i + shift)]);
        if (bestDifference < 0 || difference < bestDifference) {
            bestDifference = difference;
            best = shift;
        }
    }
    return best;
}

// The words of a PDF's page with the left edge of each, in points.
std::multimap<std::string, double> wordsOf(const QString& pdf) {
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    std::multimap<std::string, double> words;
    static const QRegularExpression word(R"re(<word xMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
    for (auto m = word.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        words.emplace(w.captured(2).toStdString(), w.captured(1).toDouble());
    }
    return words;
}

// The first PDF in folder that is not among before, once the printer has finished it.
QString newPdf(const QDir& folder, const QStringList& before) {
    for (int i = 0; i < 300; ++i) {
        for (const QString& name : folder.entryList({"*.pdf"}, QDir::Files)) {
            if (!before.contains(name)) {
                const QString path = folder.filePath(name);
                // cups-pdf writes the file under its final name: wait until pdfinfo reads it whole.
                if (run("pdfinfo", {path}).contains("Pages:")) {
                    return path;
                }
            }
        }
        QThread::msleep(100);
    }
    return {};
}

// Jobs of a queue that are not finished: pending, held or printing.
std::string unfinishedJobs(const char* queue) {
    return run("lpstat", {"-o", queue}).trimmed().toStdString();
}

} // namespace

// The QC report on the CUPS PDF printer comes out as one A4 page of the document "Printer
// Handle", with every text where the automation interface's PDF printer puts it: both lay the
// page out from the corner of the sheet, the PDF printer having no hardware margins.
TEST(SystemPrinter, TheReportStandsWhereThePdfPrinterPutsIt) {
    const QString folder = cupsPdfFolder();
    if (folder.isEmpty())
        GTEST_SKIP() << "no print server set up for the printing tests (QUORIN_CUPS_PDF_DIR)";
    useQueue("PDF");
    if (HasFatalFailure())
        return;
    QTemporaryDir dir;
    const QString reference = dir.filePath("qc.pdf");
    EXPECT_EQ(printCholQc(R"({"op":"printer","mode":"pdf","path":")" + reference.toStdString() + "\"}"), "");

    const QDir out(folder);
    const QStringList before = out.entryList({"*.pdf"}, QDir::Files);
    EXPECT_EQ(printCholQc(R"({"op":"printer","mode":"system"})"), "") << "printed without a message";
    const QString printed = newPdf(out, before);
    ASSERT_FALSE(printed.isEmpty()) << "nothing arrived in " << folder.toStdString();
    const QString info = run("pdfinfo", {printed});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842"))) << info.toStdString();
    EXPECT_TRUE(info.contains("Printer Handle")) << info.toStdString();

    // The PDF printer keeps the texts as texts, where the report put them: "Test:CHOL" 31 mm
    // from the sheet's left edge.
    const std::multimap<std::string, double> words = wordsOf(reference);
    ASSERT_EQ(words.count("Test:CHOL"), 1u);
    EXPECT_NEAR(words.find("Test:CHOL")->second, 31 / 25.4 * 72, 0.5);
    // The print server redraws the page with fonts of its own, whose letters no longer say
    // what they are; so the two pages are compared by their ink. Every text and line starts at
    // the same place on both, to within a point (2 pixels); the server's letters end up to a
    // point further.
    const Ink wanted = inkOf(reference, dir.filePath("reference"));
    const Ink got = inkOf(printed, dir.filePath("printed"));
    ASSERT_FALSE(wanted.box.isEmpty());
    ASSERT_FALSE(got.box.isEmpty()) << "the printed page is blank";
    EXPECT_NEAR(got.box.left(), wanted.box.left(), 2);
    EXPECT_NEAR(got.box.top(), wanted.box.top(), 2);
    EXPECT_NEAR(got.box.right(), wanted.box.right(), 4);
    EXPECT_NEAR(got.box.bottom(), wanted.box.bottom(), 4);
    EXPECT_LE(std::abs(bestShift(wanted.rows, got.rows)), 2) << "the lines of text lie one over the other";
    EXPECT_LE(std::abs(bestShift(wanted.columns, got.columns)), 2) << "the columns lie one over the other";
    QFile::remove(printed);
}

// A printer that does not print the report tells the operator why, and the screen goes on;
// nothing is left waiting in its queue.
TEST(SystemPrinter, APrinterThatDoesNotPrintSaysWhy) {
    if (cupsPdfFolder().isEmpty())
        GTEST_SKIP() << "no print server set up for the printing tests (QUORIN_CUPS_PDF_DIR)";
    const struct {
        const char* queue;
        const char* message;
    } cases[] = {
        {"QuorinRejecting", "The printer is not accepting jobs!"}, // cupsreject
        {"QuorinPaused", "The printer is stopped!"},               // cupsdisable
        {"QuorinFailing", "Printing failed!"},                     // its backend fails mid-job
        {"QuorinRetrying", "Printing failed!"},                    // the same, the job held to be tried again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.queue);
        useQueue(c.queue);
        if (HasFatalFailure())
            return;
        EXPECT_EQ(printCholQc(R"({"op":"printer","mode":"system"})"), c.message);
        EXPECT_EQ(unfinishedJobs(c.queue), "");
    }
}

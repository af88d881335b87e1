// Cost of the largest report, the A4 QC report of 60 records with its chart, composed on its page
// and shown as the print preview shows it, against an empty A4 page painted the same way in the
// same run. The same report printed to a PDF file is measured too.
#include "domain/core/appstate.h"
#include "platform/recordedpage.h"
#include "platform/printer.h"
#include "domain/print/externalreport.h"
#include "domain/print/printjob.h"
#include "domain/records/qcrecord.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int A4Width = 793;
constexpr int A4Height = 1122;

// Shows a page as the preview does: the grey view and the page copied onto it.
void showPage(const MonoPage& page, QImage& screen) {
    QPainter painter(&screen);
    painter.fillRect(screen.rect(), QColor(144, 144, 144));
    painter.drawImage(QPoint(13, 37), page.bits());
}

class BenchServices : public ReportServices {
public:
    QImage screen{800, 480, QImage::Format_RGB32};
    PrinterService printer;

    std::unique_ptr<Canvas> createPageSurface(int width, int height) override {
        return std::make_unique<RecordedPage>(width, height, 96);
    }
    int runPreview(PageCanvas& page) override {
        showPage(*monoPageOf(page.pageContext()), screen);
        return 0;
    }
    std::unique_ptr<PrintJob> openDefaultPrinter() override { return printer.openDefaultPrinter(); }
    void showMessage(const std::string&) override {}
    std::int64_t now() const override { return 1767603903; }
};

// Sixty days' results of CHOL, twelve hours apart: thirty days, so the chart draws in weeks.
std::vector<QcRecord> sixtyRecords() {
    std::vector<QcRecord> records(60);
    for (int k = 0; k < 60; ++k) {
        QcRecord& r = records[static_cast<std::size_t>(k)];
        r.testName = "CHOL";
        for (int m = 0; m < 3; ++m) {
            QcRecordEntry& e = r.entries[static_cast<std::size_t>(m)];
            e.batchNo = "A" + std::to_string(m + 1);
            e.meanValue = 180.0f;
            e.result = 178.0f + static_cast<float>((k * 7 + m * 3) % 20);
            e.date = 1767603903 - 43200LL * (60 - k);
        }
    }
    return records;
}

void qcReport(BenchServices& services, const AppState& state, const std::vector<QcRecord>& records,
              int preview) {
    TestDefinition test;
    test.name = "CHOL";
    test.primaryWavelength = "505";
    const QcStatistics stats = qcStatistics(records, 0);
    const std::unique_ptr<ReportTarget> target =
        makeReportTarget(services, preview ? ReportOutput::Preview : ReportOutput::Printer);
    ExternalReport report(services, state, *target);
    report.beginJob();
    report.printQcReport("", records.front().entries[0].date, records.back().entries[0].date, records, 60,
                         test, 0, stats.mean, stats.sd, qcJudgement("CHOL"));
    report.finishJob();
}

void EmptyA4PageBaseline(benchmark::State& state) {
    QImage screen(800, 480, QImage::Format_RGB32);
    for (auto _ : state) {
        MonoPage page(A4Width, A4Height, 96);
        page.fillRect(Rect{0, 0, A4Width, A4Height}, White);
        showPage(page, screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
}
BENCHMARK(EmptyA4PageBaseline)->Unit(benchmark::kMicrosecond);

void QcReportA4SixtyRecords(benchmark::State& state) {
    BenchServices services;
    AppState app;
    app.fillDefaults();
    const std::vector<QcRecord> records = sixtyRecords();
    for (auto _ : state) {
        qcReport(services, app, records, 1);
        benchmark::DoNotOptimize(services.screen.constBits());
    }
}
BENCHMARK(QcReportA4SixtyRecords)->Unit(benchmark::kMicrosecond);

void QcReportA4SixtyRecordsToPdf(benchmark::State& state) {
    QTemporaryDir dir;
    BenchServices services;
    services.printer.setMode(PrinterService::Mode::Pdf, dir.filePath("qc.pdf").toStdString());
    AppState app;
    app.fillDefaults();
    const std::vector<QcRecord> records = sixtyRecords();
    for (auto _ : state) {
        qcReport(services, app, records, 0);
    }
}
BENCHMARK(QcReportA4SixtyRecordsToPdf)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter("EmptyA4PageBaseline");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// The page reports: A4 pages laid out in millimetres, previewed or printed on the default printer.
#include "domain/print/externalreport.h"

#include "domain/core/appstate.h"
#include "domain/core/valuehelpers.h"
#include "domain/records/calibrationrecord.h"
#include "domain/records/qcrecord.h"
#include "reportfixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The count runs on through the whole program and is never reset, so two calls of qcRecords give
// different results. Tests have to compare with the records they hold, not with fixed numbers.
int counter() {
    static int n = 0;
    return n++;
}

// Gives each test its own recording services and a state with default tests. The hospital name
// "City" is what the report titles are expected to begin with.
struct PageFixture : ::testing::Test {
    FakeReportServices services;
    AppState state;
    PageFixture() {
        state.fillDefaults();
        state.settings.hospitalName = "City";
    }
    // Needs at least one preview, as back() on an empty list is undefined. The log belongs to the
    // services and stays readable after the report is gone.
    const DrawLog& shown() const { return services.previews.back().drawing; }
    // Device pixels of a millimetre position at 96 pixels per inch.
    static int px(float mm) { return static_cast<int>(mm * static_cast<float>(96 * 0.03937007874015748)); }

    // Builds records one hour apart with the oldest first, each with three batches A1 to A3. The
    // results run from 178 to 197 and repeat after 20 entries.
    std::vector<QcRecord> qcRecords(int count) {
        std::vector<QcRecord> records(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            QcRecord& r = records[static_cast<std::size_t>(k)];
            r.testName = "CHOL";
            for (int m = 0; m < 3; ++m) {
                QcRecordEntry& e = r.entries[static_cast<std::size_t>(m)];
                e.batchNo = "A" + std::to_string(m + 1);
                e.meanValue = 180.0f;
                e.result = 178.0f + static_cast<float>(counter() % 20);
                e.date = 1767600000 + 3600LL * k; // within one day: index mode
            }
        }
        return records;
    }
    // Prints one QC report from start to finish. The count is passed apart from the list so that a
    // test can announce none or too many; the list itself must never be empty, because its first
    // and last dates are read here.
    void qcPreview(const std::vector<QcRecord>& records, int count) {
        PreviewTarget preview(services);
        ExternalReport report(services, state, preview);
        report.beginJob();
        TestDefinition test;
        test.name = "CHOL";
        test.unit = "g/L";
        report.printQcReport("ignored", records.front().entries[0].date, records.back().entries[0].date,
                             records, count, test, 0, 188.5f, 5.5f, "Result: under control");
        report.finishJob();
    }
};

} // namespace

// The sizes are 210 by 297 mm turned into pixels and cut off, not rounded: at 96 per inch 210 mm
// is 793.7, giving 793, and at 120 it is 992.1, giving 992.
TEST_F(PageFixture, PreviewIsAnA4PageAtScreenResolution) {
    const struct {
        int ppi;
        int width;
        int height;
    } cases[] = {{96, 793, 1122}, {120, 992, 1403}};
    for (const auto& c : cases) {
        services.pixelsPerInch = c.ppi;
        PreviewTarget preview(services);
        ExternalReport report(services, state, preview);
        report.beginJob();
        EXPECT_EQ(preview.canvas().pageWidth(), c.width) << c.ppi;
        EXPECT_EQ(preview.canvas().pageHeight(), c.height) << c.ppi;
    }
}

TEST_F(PageFixture, TestReportNamesItsTests) {
    SampleRecord sample;
    sample.sampleSn = "1";
    sample.results[0].testName = "GLU";
    sample.results[0].flag = FlagLow;
    sample.results[0].refLower = 3.89f;
    sample.results[0].refUpper = 6.11f;
    // Entries 1 and 2 stay empty, so the results are not contiguous. The report has to pass over
    // the gap and put this one directly on the second row, 6 mm below the first.
    sample.results[3].testName = "XYZ"; // no longer in the test table
    sample.resultCount = 2;
    PreviewTarget preview(services);
    ExternalReport report(services, state, preview);
    report.beginJob();
    EXPECT_EQ(report.printTestReport(sample, 2), 1);
    const DrawLog& log = shown();
    const DrawnText* title = findText(log, "City Test Report");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->rect.top, px(26));
    // The sum of both edges is twice the centre, which avoids the rounding of a division by two.
    EXPECT_EQ(title->rect.left + title->rect.right, 2 * px(105)) << "centred on the page";
    // GLU has no full name: just its name in brackets, then its unit.
    const DrawnText* glu = findText(log, "[GLU]");
    ASSERT_NE(glu, nullptr);
    EXPECT_EQ(glu->rect.top, px(68));
    EXPECT_EQ(glu->rect.left, px(34));
    const DrawnText* xyz = findText(log, "[XYZ]");
    ASSERT_NE(xyz, nullptr);
    EXPECT_EQ(xyz->rect.top, px(74));
    std::vector<std::string> rowTexts;
    for (const DrawnText& t : log.texts) {
        if (t.rect.top == px(74)) {
            rowTexts.push_back(t.text);
        }
    }
    // Without a table entry the row still prints, with name, value and limits from the sample
    // itself; flag and unit are blank.
    EXPECT_EQ(rowTexts, (std::vector<std::string>{"[XYZ]", "0.0", "", "", "0.0-0.0"}));
    EXPECT_NE(findText(log, "L"), nullptr);
    EXPECT_NE(findText(log, "mmol/L"), nullptr);
}

TEST_F(PageFixture, QcTableTakesThreeOrFourColumns) {
    const struct {
        int records;
        int columns;
        int rows;
    } cases[] = {{45, 3, 15}, {46, 4, 12}};
    for (const auto& c : cases) {
        const std::vector<QcRecord> records = qcRecords(c.records);
        services.previews.clear();
        qcPreview(records, c.records);
        ASSERT_EQ(services.previews.size(), 1u);
        const DrawLog& log = shown();
        std::set<int> dateColumns;
        std::set<int> rowTops;
        int dates = 0;
        for (const DrawnText& t : log.texts) {
            if (t.text == "Date") {
                // Each column has its own "Date" heading. Twice its centre identifies the column,
                // and the set drops repeats.
                dateColumns.insert(t.rect.left + t.rect.right);
            }
            // Table dates are recognised by shape: ten characters with a dash as the third. The
            // height limit leaves out dates printed above the table's first row.
            if (t.rect.top >= px(168) && t.text.size() == 10 && t.text[2] == '-') {
                rowTops.insert(t.rect.top);
                ++dates;
            }
        }
        EXPECT_EQ(static_cast<int>(dateColumns.size()), c.columns) << c.records;
        EXPECT_EQ(static_cast<int>(rowTops.size()), c.rows) << c.records;
        // No record may be lost or drawn twice when the last column is only partly filled.
        EXPECT_EQ(dates, c.records);
        EXPECT_EQ(*rowTops.begin(), px(168));
        EXPECT_NE(findText(log, "Mean Value:180.000"), nullptr);
        EXPECT_NE(findText(log, "City QC Report"), nullptr);
        EXPECT_NE(findText(log, "AVG:188.5"), nullptr) << "the chart is drawn";
    }
    // The newest record heads the first column.
    const std::vector<QcRecord> records = qcRecords(46);
    // The rounds above left a preview; clearing makes sure the log read next comes from this
    // report.
    services.previews.clear();
    qcPreview(records, 46);
    const DrawLog& log = shown();
    const auto first = std::find_if(log.texts.begin(), log.texts.end(),
                                    [](const DrawnText& t) { return t.rect.top == px(168); });
    // Has to stop the test here, since the next line steps beyond this text and reads it.
    ASSERT_NE(first, log.texts.end());
    // In a row the result is drawn directly after the first text. Record 45 is the last and newest
    // of the 46, so the table runs against the order of the list.
    EXPECT_EQ(std::next(first)->text, formatOneDecimal(records[45].entries[0].result));
}

// The list holds 61 records in both rounds, so its first and last dates can always be read and
// only the count decides. Starting and finishing a job without a drawn page must not leave an
// empty preview.
TEST_F(PageFixture, QcReportWithoutOrWithTooManyRecordsDrawsNothing) {
    const std::vector<QcRecord> records = qcRecords(61);
    for (int count : {0, 61}) {
        qcPreview(records, count);
        EXPECT_TRUE(services.previews.empty()) << count;
    }
}

TEST_F(PageFixture, CalibrationRowsAndClosingLine) {
    const struct {
        int standards;
        float closing;
    } cases[] = {{2, 224}, {4, 242}};
    for (const auto& c : cases) {
        CalibrationRecord record;
        record.testName = "TP";
        record.calibrationMethod = NonLinear;
        record.standardCount = c.standards;
        for (int i = 0; i < c.standards; ++i) {
            // The pairs are 5.0 with 0.5 and 10.0 with 1.0, which the table shows with three
            // decimals in rows at 192 and 198 mm. The curve's scales may hold the same numbers, so
            // text and height are compared together.
            record.standardConcentrations[static_cast<std::size_t>(i)] = 5.0f * static_cast<float>(i + 1);
            record.standardAbsorbances[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(i + 1);
        }
        services.previews.clear();
        PreviewTarget preview(services);
        ExternalReport report(services, state, preview);
        report.beginJob();
        report.printCalibrationReport(record);
        const DrawLog& log = shown();
        // The table's rows, after the curve's scales.
        auto row = [&](const std::string& text, float y) {
            return std::any_of(log.texts.begin(), log.texts.end(),
                               [&](const DrawnText& t) { return t.text == text && t.rect.top == px(y); });
        };
        EXPECT_TRUE(row("5.000", 192));
        EXPECT_TRUE(row("0.500", 192));
        EXPECT_TRUE(row("10.000", 198));
        EXPECT_TRUE(row("1.000", 198));
        // Taken as the last line drawn, so this also fixes the order: nothing with lines may
        // follow the one that closes the table.
        const DrawnLine& closing = log.lines.back();
        EXPECT_EQ(closing, (DrawnLine{px(28), px(c.closing), px(185), px(c.closing)})) << c.standards;
        EXPECT_NE(findText(log, "Calibration Method: Non-linear"), nullptr);
        EXPECT_NE(findText(log, "Abs"), nullptr) << "the curve's caption";
    }
}

TEST_F(PageFixture, ParameterReportSetsStandardsThreeToARow) {
    // A copy, so the seven standards do not change the GLU of the state's table.
    TestDefinition test = state.tests.slot(state.tests.find("GLU"));
    test.standardCount = 7;
    for (int k = 0; k < 7; ++k) {
        test.standardConcentrations[static_cast<std::size_t>(k)] = static_cast<float>(k + 1);
    }
    PreviewTarget preview(services);
    ExternalReport report(services, state, preview);
    report.beginJob();
    report.printTestParameterReport(test);
    const DrawLog& log = shown();
    EXPECT_EQ(findText(log, " Test Parameter")->rect.top, px(26));
    // GLU is an end-point test, for which the measuring time does not count, so dashes are printed
    // instead of a number.
    EXPECT_NE(findText(log, "Measuring Time(s): ---"), nullptr);
    EXPECT_NE(findText(log, "QC1 Batch No.::A1"), nullptr);
    const struct {
        int k;
        float x;
        float y;
    } places[] = {{1, 31, 124}, {3, 141, 124}, {4, 31, 130}, {6, 141, 130}, {7, 31, 136}};
    // Columns are 55 mm apart and rows 6 mm. Standard 4 is the first of the second row, back at 31
    // mm and down to 130; standard 7 opens the third row at 136.
    for (const auto& p : places) {
        // Searched by its beginning because the concentration follows the colon in the same text.
        const DrawnText* t = findPrefix(log, "Standard Conc. " + std::to_string(p.k) + ":");
        ASSERT_NE(t, nullptr) << p.k;
        EXPECT_EQ(t->rect.left, px(p.x)) << p.k;
        EXPECT_EQ(t->rect.top, px(p.y)) << p.k;
    }
}

// Follows one print job through each point where it can fail. Without a printer or with a refused
// start no page is begun; a failing page aborts the document instead of ending it; a failure at
// the end comes after all calls were made. Each failure gives exactly one message.
TEST_F(PageFixture, PrintingOneDocumentOfOnePage) {
    using enum PrinterAnswer;
    const std::vector<std::string> whole = {"startDocument Printer Handle", "startPage", "endPage",
                                            "endDocument"};
    const struct {
        bool present;
        PrinterAnswer start;
        bool pageFails;
        PrinterAnswer end;
        std::vector<std::string> messages;
        std::vector<std::string> calls;
    } cases[] = {
        {true, Accepted, false, Accepted, {}, whole},
        {false, Accepted, false, Accepted, {"You have no default printer!"}, {}},
        {true, Failed, false, Accepted, {"The printer initialized fail!"}, {"startDocument Printer Handle"}},
        {true,
         NotAccepting,
         false,
         Accepted,
         {"The printer is not accepting jobs!"},
         {"startDocument Printer Handle"}},
        {true, Stopped, false, Accepted, {"The printer is stopped!"}, {"startDocument Printer Handle"}},
        {true,
         Accepted,
         true,
         Accepted,
         {"Create external printing failed!"},
         {"startDocument Printer Handle", "startPage", "abortDocument"}},
        // The page was drawn, but the printer did not print it.
        {true, Accepted, false, Failed, {"Printing failed!"}, whole},
        {true, Accepted, false, Stopped, {"The printer is stopped!"}, whole},
        {true, Accepted, false, NotAccepting, {"The printer is not accepting jobs!"}, whole},
    };
    for (const auto& c : cases) {
        // Every case gets new services, so messages and calls of one failure cannot count for the
        // next.
        FakeReportServices printing;
        printing.printer.present = c.present;
        printing.printer.startAnswer = c.start;
        printing.printer.pageFails = c.pageFails;
        printing.printer.endAnswer = c.end;
        {
            // The report and its target are destroyed at the end of this block, before the checks,
            // so anything done on destruction is recorded as well.
            PrinterTarget printer(printing);
            ExternalReport report(printing, state, printer);
            // The calls below are made even if the job could not start. They must then neither
            // draw nor report a second message.
            report.beginJob();
            report.printTestParameterReport(state.tests.slot(state.tests.find("CHOL")));
            report.finishJob();
        }
        EXPECT_EQ(printing.messages, c.messages);
        EXPECT_EQ(printing.printer.calls, c.calls);
        EXPECT_TRUE(printing.previews.empty());
        // This also holds for the cases that fail at the end, as their page was drawn before the
        // answer came. At 300 per inch 26 mm is 307.09, cut off to 307.
        if (c.calls == whole) {
            // At the printer's 300 pixels per inch the title stands 26 mm down.
            EXPECT_EQ(findText(printing.printer.drawing, " Test Parameter")->rect.top,
                      static_cast<int>(26 * static_cast<float>(300 * 0.03937007874015748)));
        } else {
            EXPECT_TRUE(printing.printer.drawing.texts.empty());
        }
    }
}

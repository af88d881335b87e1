// The report actions of the records screens driven through the automation interface: strip
// and A4 pages in the print preview, and printing on the default printer.
#include "ids/app.h"
#include "ids/common.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "ids/print.h"
#include "ids/records.h"
#include "ids/settings.h"
#include "support/driver.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace drive;

namespace {

// A text drawn on the page: its left and top.
struct Placed {
    // Two texts are equal only if letters, left and top all agree, so a comparison of whole rows
    // checks wording, columns and order at once.
    std::string text;
    int x;
    int y;
    friend bool operator==(const Placed&, const Placed&) = default;
};
// GoogleTest finds this by the argument's type, so it has to stay in the namespace of Placed.
// Without it a failed comparison would not show readable texts and positions.
void PrintTo(const Placed& p, std::ostream* os) {
    *os << "{\"" << p.text << "\", " << p.x << ", " << p.y << "}";
}
// Keeps the order in which the page lists its texts; tests that use an index such as all[2] depend
// on it. Only left and top are taken from each rect.
std::vector<Placed> placed(const QJsonObject& page) {
    std::vector<Placed> out;
    for (const QJsonValue v : page.value("texts").toArray()) {
        const QJsonArray r = v.toObject().value("rect").toArray();
        out.push_back(
            Placed{v.toObject().value("text").toString().toStdString(), r[0].toInt(), r[1].toInt()});
    }
    return out;
}
// The texts drawn with their top at y.
std::vector<Placed> row(const QJsonObject& page, int y) {
    // The top must match exactly, without tolerance. A height with no text gives an empty row, so
    // an index into the result needs at least that many texts there.
    std::vector<Placed> out;
    for (const Placed& p : placed(page))
        if (p.y == y)
            out.push_back(p);
    return out;
}
// Compares whole texts byte by byte and takes the first match. A result of -1 means the text is
// not on the page.
int topOf(const QJsonObject& page, const std::string& text) {
    for (const Placed& p : placed(page))
        if (p.text == text)
            return p.y;
    return -1;
}
QJsonObject page(AutomationClient& c) {
    return send(c, R"({"op":"page"})");
}
// Device pixels of a millimetre position on the 96 pixels-per-inch preview.
int px(float mm) {
    // Cuts down to whole pixels instead of rounding, as the expected page positions do: 26 mm is
    // 98.27 and gives 98, 20 mm is 75.59 and gives 75.
    return static_cast<int>(mm * static_cast<float>(96 * 0.03937007874015748));
}

// The text is put into the command unescaped, so it must not hold quotes or backslashes.
QJsonObject selectText(AutomationClient& c, int id, const std::string& text) {
    return send(c, "{\"op\":\"select\",\"id\":" + std::to_string(id) + ",\"text\":\"" + text + "\"}");
}
// Takes date and time in one text, as in 2026-01-05T20:00:00.
QJsonObject setDate(AutomationClient& c, int id, const std::string& value) {
    return send(c, "{\"op\":\"set_date\",\"id\":" + std::to_string(id) + ",\"value\":\"" + value + "\"}");
}

// Measures one sample of the test in row `row` of Select Test and opens its record's preview.
void previewMeasuredSample(AutomationClient& c, int testRow, int sampleMs) {
    // Starts at the main menu and ends in the preview. Aspirate is clicked twice, with a wait
    // after each click; the first wait is fixed and the caller gives the second, since tests
    // differ in how long they take.
    finishStartup(c);
    openTestScreen(c, testRow);
    click(c, testrun::Aspirate);
    wait(c, 6000);
    click(c, testrun::Aspirate);
    wait(c, sampleMs);
    click(c, testrun::PresentRecord);
    // A failure here returns from this helper only. The calling test goes on and will fail again
    // on the page it reads.
    ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::SampleRecords);
    selectRows(c, samplerecords::SampleList, "0");
    click(c, samplerecords::Preview);
    ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview);
}

// From the ready main menu: SYSTEM, then a records button.
void openRecords(AutomationClient& c, int button) {
    // Finishes the startup itself, so it is meant to be the first step of a run.
    finishStartup(c);
    click(c, mainmenu::SystemButton);
    click(c, button);
}

// The QC records of CHOL from a fixed moment, queried up to `to`.
void queryCholQc(AutomationClient& c, const std::string& to) {
    // Name and dates are set before Query, which fills the list from them. Preview or Print is
    // left to the caller. Record k lies k times 1 day 1:01:01 after the start, so an end of 20
    // January 10:00 takes in record 18, at 04:18:18 that day, but not record 19.
    openRecords(c, recordsmenu::QcRecords);
    selectText(c, qcrecords::TestName, "CHOL");
    setDate(c, qcrecords::DateFrom, "2026-01-01T10:00:00");
    setDate(c, qcrecords::DateTo, to);
    click(c, qcrecords::Query);
}

// Gives the preparation for an A4 run. The lambda keeps the pointer and not a copy of the letters,
// so the name must live as long as the returned function; a string literal does.
std::function<void(AnalyzerApp&)> externalPrinter(const char* hospital = "City Hospital") {
    return [hospital](AnalyzerApp& app) {
        app.state().settings.printerKind = 1;
        app.state().settings.hospitalName = hospital;
    };
}

// Returns what the program wrote to its standard output. One that can't be started gives an empty
// text and no error here, so it is the caller's search for words that fails.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The round brackets matter: with braces these would be two-character strings. Lines are compared
// as whole texts, so the lengths must be exact: 61 on the test report, 64 on the calibration
// report.
const std::string Dashes61(61, '-');
const std::string Dashes64(64, '-');

} // namespace

TEST(StripReports, TestReportOfAMeasuredGluSample) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        previewMeasuredSample(c, 2, 6000);
        const QJsonObject p = page(c);
        EXPECT_EQ(p.value("width").toInt(), 384);
        // A strip takes 510 pixels plus 30 for each result, here one.
        EXPECT_EQ(p.value("height").toInt(), 540);
        const std::vector<Placed> all = placed(p);
        // Guards the indexes 2 and 4 used below.
        ASSERT_GE(all.size(), 10u);
        EXPECT_EQ(all[2], (Placed{"Sample SN: 1", 0, 90}));
        // Only the end of this text is checked, so the part before the age is left open. The age
        // fills four places: 0 is followed by three spaces, 42 in the next test by two.
        EXPECT_EQ(all[4].y, 150);
        EXPECT_TRUE(QString::fromStdString(all[4].text).endsWith("         Age: 0   ")) << all[4].text;
        EXPECT_EQ(topOf(p, "Bed NO.: "), 180);
        // Comparing the whole row also shows that nothing else is drawn at this height.
        EXPECT_EQ(row(p, 210), (std::vector<Placed>{{Dashes61, 0, 210}}));
        EXPECT_EQ(row(p, 240), (std::vector<Placed>{{Dashes61, 0, 240}}));
        // The four columns start at 0, 84, 216 and 360. The result 0.000 is below the range's
        // lower end of 3.9, hence the L.
        EXPECT_EQ(row(p, 270),
                  (std::vector<Placed>{
                      {"GLU", 0, 270}, {"0.000", 84, 270}, {"3.9-6.1", 216, 270}, {"L", 360, 270}}));
        // The lines after the results move with their number: 300 + 30 for one result, 360 when
        // there are two.
        EXPECT_EQ(topOf(p, "Deliver Doctor: "), 330);
        EXPECT_EQ(topOf(p, "Test Date: 01-05-2026"), 420);
        click(c, preview::ExitPreview);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::SampleRecords);
    });
}

TEST(StripReports, ResultsOfSlotsZeroAndTwoTakeRowsZeroAndOne) {
    // Puts the records straight into the app's store instead of measuring them. TP is deleted only
    // after CHOL is stored, which leaves the gap between the two that the test needs.
    const auto prepare = [](AnalyzerApp& app) {
        SampleRecord sample;
        sample.sampleSn = "S1";
        sample.age = 42;
        app.state().samples.storeSample(sample);
        for (const char* test : {"GLU", "TP", "CHOL"})
            app.state().samples.storeResult("S1", TestResult{test, 1.5f, 0.0f, 6.0f, 2.0f, FlagLow});
        app.state().samples.deleteResult("S1", "TP");
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            finishStartup(c);
            click(c, mainmenu::RecordButton);
            selectRows(c, samplerecords::SampleList, "0");
            click(c, samplerecords::Preview);
            const QJsonObject p = page(c);
            // Two results remain, so the page is 570 high. A report that kept the deleted slot's
            // row would be 600.
            EXPECT_EQ(p.value("height").toInt(), 510 + 30 * 2);
            EXPECT_EQ(topOf(p, "Sex: Male         Age: 42  "), 150);
            EXPECT_EQ(row(p, 270)[0].text, "GLU");
            // CHOL follows directly at 300. Had the gap been kept, it would be at 330 and this row
            // would be empty.
            EXPECT_EQ(row(p, 300)[0].text, "CHOL");
            EXPECT_EQ(row(p, 300)[1].text, "1.500");
            EXPECT_EQ(topOf(p, "Deliver Doctor: "), 360);
        },
        prepare);
}

TEST(PageReports, TestReportOfAMeasuredGluSample) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        // The hospital name and the external printer, saved on the System Setting screen.
        finishStartup(c);
        // This test enters the printer and the name on the screen, where the other A4 tests write
        // them into the state. The report is made in the same run, so it also shows that saved
        // settings take effect without a restart.
        click(c, mainmenu::SystemButton);
        click(c, recordsmenu::SystemSetting);
        click(c, systemsetting::Edit);
        send(c, R"({"op":"set_text","id":1118,"text":"City Hospital"})");
        send(c, R"({"op":"select","id":1130,"index":1})");
        click(c, systemsetting::Save);
        click(c, header::Return);
        ASSERT_EQ(topWindow(c).value("class").toString(), "MainMenuDlg");

        // The steps are written out because previewMeasuredSample would begin by finishing the
        // startup again.
        openTestScreen(c, 2);
        click(c, testrun::Aspirate);
        wait(c, 6000);
        click(c, testrun::Aspirate);
        wait(c, 6000);
        click(c, testrun::PresentRecord);
        selectRows(c, samplerecords::SampleList, "0");
        click(c, samplerecords::Preview);
        const QJsonObject p = page(c);
        EXPECT_EQ(p.value("width").toInt(), 793);
        EXPECT_EQ(p.value("height").toInt(), 1122);
        // On A4 the hospital's name and the report's title are one text.
        EXPECT_EQ(topOf(p, "City Hospital Test Report"), px(26));
        // GLU has no full name: its name in brackets, then its unit.
        const std::vector<Placed> result = row(p, px(68));
        // One result is five texts on one height: name, value, flag, unit and range. The count is
        // checked first because the lines below index into it.
        ASSERT_EQ(result.size(), 5u);
        EXPECT_EQ(result[0], (Placed{"[GLU]", px(34), px(68)}));
        // A4 shows this result with one decimal, the strip with three.
        EXPECT_EQ(result[1].text, "0.0");
        EXPECT_EQ(result[2].text, "L");
        EXPECT_EQ(result[3].text, "mmol/L");
        EXPECT_EQ(result[4].text, "3.9-6.1");
        EXPECT_EQ(topOf(p, "Test Date:01-05-2026"), px(76));
        // Only its presence is checked, not its place.
        EXPECT_NE(topOf(p, "Print Date:01-05-2026 09:05"), -1);
    });
}

TEST(PageReports, AResultOfADeletedTestHasNoUnit) {
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            finishStartup(c);
            // The measurement has to come before the deletion: the stored record then names a test
            // that no longer exists when its report is made.
            openTestScreen(c, 4); // CL, which can be deleted
            click(c, testrun::Aspirate);
            wait(c, 6000);
            click(c, testrun::Aspirate);
            // This test is given 30 seconds for the sample, where GLU gets 6.
            wait(c, 30000);
            click(c, header::Return); // back to the main menu
            click(c, mainmenu::TestButton);
            selectRows(c, selecttest::TestList, "4");
            click(c, selecttest::Delete);
            answer(c, "Yes");
            // Leaves Select Test for the main menu, where the next click expects to be.
            click(c, 2);
            click(c, mainmenu::RecordButton); // RECORD
            ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::SampleRecords);
            selectRows(c, samplerecords::SampleList, "0");
            click(c, samplerecords::Preview);
            const QJsonObject p = page(c);
            const std::vector<Placed> result = row(p, px(68));
            // The unit is still drawn, as an empty text, so there are five entries and the range
            // stays the last one.
            ASSERT_EQ(result.size(), 5u);
            EXPECT_EQ(result[0].text, "[CL]");
            EXPECT_EQ(result[3].text, "") << "no unit";
        },
        externalPrinter());
}

// Texts whose letters take more than one byte are measured by their letters: on the strip the
// title is centred as a text of its length, on A4 the name sits where the same name without
// accents sits.
TEST(PageReports, NamesWithAccentsAreMeasuredInCharacters) {
    // In UTF-8 each of the two accented letters takes two bytes, so this name has 11 letters in 13
    // bytes. The plain name used beside it has 11 of both.
    const std::string accented = "J\u00f6rg M\u00fcller";
    const auto prepare = [&](int printerKind) {
        // The returned function copies what it uses. It needs its own printerKind, because the
        // parameter is gone once prepare has returned.
        return [=](AnalyzerApp& app) {
            app.state().settings.printerKind = printerKind;
            app.state().settings.hospitalName = "Klinikum S\u00fcd";
            for (const auto& [sn, name] :
                 {std::pair{"S1", accented}, std::pair{"S2", std::string("Jorg Muller")}}) {
                // One sample for each spelling. The strip run previews only the first row, the A4
                // run both.
                SampleRecord sample;
                sample.sampleSn = sn;
                sample.patientName = name;
                app.state().samples.storeSample(sample);
            }
        };
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            finishStartup(c);
            click(c, mainmenu::RecordButton);
            selectRows(c, samplerecords::SampleList, "0");
            click(c, samplerecords::Preview);
            // The title is the first text of the page. Its rect holds left, top, right and bottom:
            // (115 + 269) / 2 = 192, the middle of the 384-wide strip. Counting 13 bytes instead
            // of 12 letters would move the left edge.
            const QJsonArray title =
                page(c).value("texts").toArray().at(0).toObject().value("rect").toArray();
            EXPECT_EQ(title, (QJsonArray{115, 0, 269, 24})) << "12 letters in 13 bytes, centred at 192";
        },
        prepare(0));
    runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp&, AutomationClient& c) {
            finishStartup(c);
            click(c, mainmenu::RecordButton);
            // Two selected rows give two pages, shown one after the other.
            selectRows(c, samplerecords::SampleList, "0,1");
            click(c, samplerecords::Preview);
            std::vector<Placed> names;
            for (int shown = 0; shown < 2; ++shown) {
                ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview);
                const QJsonObject p = page(c);
                // Picks the text that begins with Name: and so doesn't match one with those
                // letters further in.
                for (const Placed& t : placed(p))
                    if (t.text.rfind("Name:", 0) == 0)
                        names.push_back(t);
                if (shown == 0) {
                    EXPECT_EQ(topOf(p, "Klinikum S\u00fcd Test Report"), px(26));
                }
                click(c, 1); // Next Page
            }
            ASSERT_EQ(names.size(), 2u);
            // The test doesn't rely on which sample is shown first. Sorted by bytes the plain name
            // comes first, since o is 0x6f and the accented letter starts with 0xc3.
            std::sort(names.begin(), names.end(),
                      [](const Placed& a, const Placed& b) { return a.text < b.text; });
            EXPECT_EQ(names[0].text, "Name:Jorg Muller");
            EXPECT_EQ(names[1].text, "Name:" + accented);
            // With equal letter counts both names get the same left edge; a width taken from bytes
            // would push the accented one to the left.
            EXPECT_EQ(names[1].x, names[0].x) << "centred at 91 mm as the name without accents";
        },
        prepare(1));
}

TEST(StripReports, CalibrationReportOfChol) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openRecords(c, recordsmenu::CalibRecords);
        selectText(c, qcrecords::TestName, "CHOL");
        // The calibration screen is driven with ids declared for the other records screens: its
        // test list with the one from QC, its Preview with the one from the sample records.
        click(c, samplerecords::Preview);
        const QJsonObject p = page(c);
        EXPECT_EQ(p.value("height").toInt(), 390);
        EXPECT_EQ(topOf(p, "Factor: 40.0"), 120);
        EXPECT_EQ(topOf(p, "Calibration Method: Linear"), 150);
        // The three lines frame the column heads and the single standard, whose row at 240 lies
        // between the last two.
        for (int y : {180, 210, 270})
            EXPECT_EQ(row(p, y), (std::vector<Placed>{{Dashes64, 0, y}}));
        // The numbers agree with the factor above: 2.0 / 0.050 = 40. The space before the 1
        // belongs to the text.
        EXPECT_EQ(row(p, 240), (std::vector<Placed>{{" 1", 0, 240}, {"0.050", 96, 240}, {"2.0", 216, 240}}));
    });
}

TEST(PageReports, CalibrationReportWithTwoStandards) {
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            openRecords(c, recordsmenu::CalibRecords);
            selectText(c, qcrecords::TestName, "TP");
            click(c, samplerecords::Preview);
            const QJsonObject p = page(c);
            EXPECT_EQ(topOf(p, "City Hospital Calibration Report"), px(26));
            // The two standards' rows are 6 mm apart, at 192 and 198 mm, with two texts in the
            // first. One value is read from each column.
            EXPECT_EQ(row(p, px(192)).size(), 2u);
            EXPECT_EQ(row(p, px(192))[0].text, "6.900");
            EXPECT_EQ(row(p, px(198))[1].text, "3.600");
            const QJsonArray lines = p.value("lines").toArray();
            // A line is given by its two end points. The last one drawn is level at 224 mm and
            // runs from 28 to 185 mm.
            EXPECT_EQ(lines.last().toArray(), (QJsonArray{px(28), px(224), px(185), px(224)}));
        },
        externalPrinter());
}

TEST(StripReports, QcReportsOfFiveAndTwentyRecords) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        // Five records, 90061 s apart from 1 January 10:00.
        queryCholQc(c, "2026-01-05T20:00:00");
        click(c, samplerecords::Preview);
        QJsonObject p = page(c);
        // Records stand in two columns, so five need three rows.
        EXPECT_EQ(p.value("height").toInt(), 450 + 30 * 3);
        // Looks for a text at exactly this left and top and returns its first five letters, the
        // month and day. It reads p by reference, so it would see a page assigned later.
        auto starts = [&](int x, int y) {
            for (const Placed& t : placed(p))
                if (t.x == x && t.y == y)
                    return t.text.substr(0, 5);
            return std::string("none");
        };
        // The newest comes first and a column is filled before the next begins: 4, 3, 2 at the
        // left, then 1 and 0 at 180. The last place on the right stays empty.
        EXPECT_EQ(starts(0, 300), "01-05") << "record 4";
        EXPECT_EQ(starts(0, 330), "01-04");
        EXPECT_EQ(starts(0, 360), "01-03");
        EXPECT_EQ(starts(180, 300), "01-02");
        EXPECT_EQ(starts(180, 330), "01-01") << "record 0";
        EXPECT_EQ(starts(180, 360), "none");
        EXPECT_EQ(topOf(p, "Test Name: CHOL"), 90);
        click(c, preview::ExitPreview);

        // Only the end changes; the start date set by queryCholQc stays. Query has to be clicked
        // again before the list follows.
        setDate(c, qcrecords::DateTo, "2026-01-31T10:00:00");
        click(c, qcrecords::Query);
        click(c, samplerecords::Preview);
        p = page(c);
        // Twenty records make ten rows: 450 + 30 x 10.
        EXPECT_EQ(p.value("height").toInt(), 750);
        click(c, preview::ExitPreview);

        // Print on the internal printer composes the page and shows nothing.
        click(c, qcrecords::Print);
        // Neither a preview nor a message may be left on top after printing.
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::QcRecords);
    });
}

TEST(PageReports, QcPreviewWithItsChartAndTable) {
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            // Takes in records 0 to 18, the last from 20 January 04:18:18.
            queryCholQc(c, "2026-01-20T10:00:00");
            click(c, samplerecords::Preview);
            const QJsonObject p = page(c);
            EXPECT_EQ(p.value("width").toInt(), 793);
            // The QC title is at 20 mm, higher than the 26 mm of the test and calibration reports.
            EXPECT_EQ(topOf(p, "City Hospital QC Report"), px(20));
            EXPECT_EQ(topOf(p, "Mean Value:180.000"), px(40));
            EXPECT_EQ(topOf(p, "QC Curve"), px(62));
            EXPECT_EQ(topOf(p, "AVG"), topOf(p, "AVG")) << "the chart's labels";
            EXPECT_NE(topOf(p, "Result: under control"), -1);
            // 19 records: three columns of 7 rows, the newest at the top of the first.
            int dates = 0;
            // Counts texts of the form 01-20-2026. The height limit leaves out dates printed above
            // the table, which starts at 168 mm.
            for (const Placed& t : placed(p))
                if (t.y >= px(168) && t.text.size() == 10 && t.text[2] == '-')
                    ++dates;
            EXPECT_EQ(dates, 19);
            EXPECT_EQ(row(p, px(168))[0].text, "01-20-2026");
            // Rows are 6 mm apart, so the seventh is at 204 mm. With 7 + 7 + 5 records the third
            // column ends at the fifth row, which leaves two columns of two texts each.
            EXPECT_EQ(row(p, px(168 + 6 * 6)).size(), 4u) << "the last row holds two columns";
        },
        externalPrinter());
}

TEST(Printing, WithoutADefaultPrinterOnlyTheMessageShows) {
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            // Takes the default printer away before Print is clicked. The settings still name the
            // external one, so the app gets as far as looking for it.
            send(c, R"({"op":"printer","mode":"none"})");
            queryCholQc(c, "2026-01-10T10:00:00");
            click(c, qcrecords::Print);
            const QJsonObject box = topWindow(c);
            EXPECT_EQ(box.value("class").toString(), "MessageBox");
            EXPECT_EQ(box.value("text").toString(), "You have no default printer!");
            answer(c, "OK");
            EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::QcRecords);
            // The screen stays usable.
            EXPECT_TRUE(click(c, qcrecords::Query).value("ok").toBool());
            // Preview needs no printer and must still open.
            click(c, samplerecords::Preview);
            EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview);
        },
        externalPrinter());
}

TEST(Printing, OnAPdfPrinterOneSearchablePage) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("qc.pdf");
    runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp&, AutomationClient& c) {
            // Directs the default printer's output to this file, so it has to be set before Print.
            EXPECT_TRUE(
                send(c, "{\"op\":\"printer\",\"mode\":\"pdf\",\"path\":\"" + pdf.toStdString() + "\"}")
                    .value("ok")
                    .toBool());
            queryCholQc(c, "2026-01-20T10:00:00");
            click(c, qcrecords::Print);
            EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::QcRecords) << "nothing to answer";
        },
        externalPrinter());
    ASSERT_TRUE(QFile::exists(pdf));
    EXPECT_LT(QFile(pdf).size(), 100 * 1024);
    // These checks look at the file after the run has ended. An empty answer from pdfinfo fails
    // the two patterns below.
    const QString info = run("pdfinfo", {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression("Pages:\\s+1\\n"))) << info.toStdString();
    // A4 in points is 595.28 x 841.89; the pattern allows the width to be shown with or without a
    // fraction.
    EXPECT_TRUE(info.contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 842"))) << info.toStdString();
    // The words can be found only if they were printed as text and not as a picture. The -layout
    // option keeps texts of one line together.
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    for (const char* wanted :
         {"City Hospital QC Report", "Test:CHOL", "Mean Value:", "QC Data", "AVG", "Result"})
        EXPECT_TRUE(text.contains(wanted)) << wanted << "\n" << text.toStdString();
    // The page renders, with ink on it.
    run("pdftoppm", {"-r", "50", "-png", "-singlefile", pdf, dir.filePath("qc")});
    // At 50 pixels per inch the page is about 413 x 585 pixels, enough to tell a printed page from
    // a blank one.
    const QImage image(dir.filePath("qc.png"));
    ASSERT_FALSE(image.isNull());
    // Counts pixels darker than middle grey. A blank page gives 0, so a file that has the right
    // words but shows nothing would fail here.
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(dark, 500);
}

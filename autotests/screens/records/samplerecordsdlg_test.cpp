// The sample records screen with its sample, result and query dialogs, driven end to end
// through the automation interface as an operator would.
#include "support/driver.h"
#include "support/probe.h"

#include "domain/core/valuehelpers.h"
#include "domain/records/samplerecords.h"
#include "ids/app.h"
#include "ids/measure.h"
#include "ids/print.h"
#include "ids/records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drive;
using ::testing::ElementsAre;
using Rows = std::vector<std::vector<std::string>>;

namespace {

namespace sr = samplerecords;

// When prepared samples were tested, and how the list writes that date.
constexpr std::int64_t kPrepared = 1767603903; // 2026-01-05T09:05:03 UTC
// Formatted by listDate so expected rows follow the same rule as the list: month, day and year
// without leading zeros, the way 2026-03-07 becomes 3-7-2026 in the save test below.
const std::string kPreparedDate = listDate(kPrepared);

// The value goes into the JSON text as it stands, so it must hold no quote or backslash. The
// answer comes back for callers that want to check it; the screen itself has to be read again
// through topWindow.
QJsonObject setText(AutomationClient& c, int id, const std::string& value) {
    return send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(id) + ",\"text\":\"" + value + "\"}");
}
// The index counts from zero in the order items() reports, so 1 in a Male, Female box is Female
// and reaches the record as sex 1.
QJsonObject selectIndex(AutomationClient& c, int id, int index) {
    return send(c, "{\"op\":\"select\",\"id\":" + std::to_string(id) + ",\"index\":" + std::to_string(index) +
                       "}");
}
// Picks by the entry's text, which keeps a test independent of where the entry sits in the list.
// The text goes into the JSON unescaped, as in setText.
QJsonObject selectText(AutomationClient& c, int id, const std::string& item) {
    return send(c, "{\"op\":\"select\",\"id\":" + std::to_string(id) + ",\"text\":\"" + item + "\"}");
}
// Puts the focus on a known control first, so that a later check can tell that the program moved
// it.
QJsonObject focus(AutomationClient& c, int id) {
    return send(c, "{\"op\":\"focus\",\"id\":" + std::to_string(id) + "}");
}
// An answer without an "ok" field reads as false, so a malformed answer counts as a failure.
bool ok(const QJsonObject& answer) {
    return answer.value("ok").toBool();
}

// Reads a window snapshot taken earlier, not the live screen: after any command the caller needs a
// new topWindow before the rows can show the change. A control without a "rows" array gives an
// empty result instead of an error.
Rows rows(const QJsonObject& window, int id) {
    Rows out;
    for (const QJsonValue r : control(window, id).value("rows").toArray()) {
        std::vector<std::string> cells;
        for (const QJsonValue cell : r.toArray())
            cells.push_back(cell.toString().toStdString());
        out.push_back(cells);
    }
    return out;
}
// Takes one cell from each row. at() throws on a row that is too short, so a missing column ends
// in a failed test and not in a read past the end.
std::vector<std::string> column(const Rows& rs, std::size_t index) {
    std::vector<std::string> out;
    for (const auto& r : rs)
        out.push_back(r.at(index));
    return out;
}
// Title and width pairs in the order reported. Columns of width 0 are included, which is how the
// tests see the hidden index columns.
std::vector<std::pair<std::string, int>> columns(const QJsonObject& window, int id) {
    std::vector<std::pair<std::string, int>> out;
    for (const QJsonValue col : control(window, id).value("columns").toArray())
        out.emplace_back(col.toObject().value("title").toString().toStdString(),
                         col.toObject().value("width").toInt());
    return out;
}
std::vector<std::string> items(const QJsonObject& window, int id) {
    std::vector<std::string> out;
    for (const QJsonValue v : control(window, id).value("items").toArray())
        out.push_back(v.toString().toStdString());
    return out;
}
// No selection is reported as -1. A control that reports no index at all reads as 0, the same as
// its first entry.
int comboIndex(const QJsonObject& window, int id) {
    return control(window, id).value("index").toInt();
}
bool checked(const QJsonObject& window, int id) {
    return control(window, id).value("checked").toBool();
}
// Four numbers, compared by position: when the list grows in the By Test mode, entries 0 and 1
// stay put while 2 and 3 increase.
QJsonArray rect(const QJsonObject& window, int id) {
    return control(window, id).value("rect").toArray();
}
// A window that reports no dialog id gives -1, which keeps it apart from a dialog whose id is 0.
int dialogId(const QJsonObject& window) {
    return window.value("dialog").toInt(-1);
}
std::string caption(const QJsonObject& window) {
    return window.value("caption").toString().toStdString();
}

// The top window is a message box with that text; it is answered with OK.
void expectMessage(AutomationClient& c, const std::string& message) {
    // The box has to be read before it is answered, since the answer closes it. The checks are
    // EXPECT and not ASSERT so that OK is sent even when the text differs; a box left open would
    // stay on top and upset the steps that follow.
    const QJsonObject box = topWindow(c);
    EXPECT_EQ(box.value("class").toString().toStdString(), "MessageBox") << message;
    EXPECT_EQ(box.value("text").toString().toStdString(), message);
    answer(c, "OK");
}

// A record with the fixed test time in both date fields. Sex, age, the doctors and the department
// keep the defaults of SampleRecord unless the test sets them.
SampleRecord sample(const std::string& sn, const std::string& name = {}) {
    SampleRecord r;
    r.sampleSn = sn;
    r.patientName = name;
    r.testedDate = kPrepared;
    r.deliverDate = r.testedDate;
    return r;
}

// Builds names and numbers of an exact length for probing limits. The count must not be negative,
// because the cast would turn it into a huge size.
std::string letters(int count) {
    return std::string(static_cast<std::size_t>(count), 'a');
}

// Program started and the sample records screen opened from the main menu.
void openRecords(AutomationClient& c) {
    // The startup has to be finished before the main menu can take the click. The ASSERT below
    // leaves this helper alone: a caller still goes on with its own steps after a failure here.
    finishStartup(c);
    click(c, mainmenu::RecordButton);
    ASSERT_EQ(dialogId(topWindow(c)), dlg::SampleRecords);
}

// Returns a reference into the program's own table, so a record held this way shows later changes.
// A test that needs the old values must copy the record, as the save test does.
const SampleRecord& slot(AnalyzerApp& app, int index) {
    return app.state().samples.slot(index);
}

} // namespace

// Follows one record from a real measurement into the list, then reaches the list by two routes,
// from the test screen and from the main menu, and expects the same row both times.
TEST(SampleRecordsScreen, AGluSampleMeasuredOnTheTestScreenIsListedWithItsResult) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openTestScreen(c, 2);
        click(c, testrun::Aspirate);
        // The pause lets the cycle started by the click run out. The second aspiration and the
        // lookup of the stored sample both depend on the step before them being over.
        wait(c, 6000);
        click(c, testrun::Aspirate);
        wait(c, 6000);
        // find gives the slot index, or -1 when the number is absent. The first sample of an empty
        // table goes to slot 0, and the ASSERT guards the reads of slot 0 that follow.
        ASSERT_EQ(app.state().samples.find("1"), 0);
        // This sample carries the time of the measurement and not kPrepared, so the expected text
        // comes from the stored record. The check against a literal date then pins the format
        // itself.
        const std::string tested = listDate(slot(app, 0).testedDate);
        EXPECT_EQ(tested, "1-5-2026");

        ASSERT_TRUE(ok(click(c, testrun::PresentRecord)));
        QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::SampleRecords);
        EXPECT_EQ(text(w, header::Title), "Sample Records");
        // The first column has width 0 and carries the slot index, which ties a visible row to its
        // record. The "No." column is a plain row count.
        EXPECT_THAT(columns(w, sr::SampleList),
                    ElementsAre(std::pair{std::string("TrSamIndex"), 0}, std::pair{std::string("No."), 50},
                                std::pair{std::string("Sample SN"), 85}, std::pair{std::string("Name"), 118},
                                std::pair{std::string("Tested Date"), 100},
                                std::pair{std::string("Tested by"), 115},
                                std::pair{std::string("Ref. by"), 115}));
        // Read from the left: slot 0, row number 1, sample number "1", no name, the date, then two
        // empty doctor fields, since a measurement supplies neither.
        EXPECT_EQ(rows(w, sr::SampleList), (Rows{{"0", "1", "1", "", tested, "", ""}}));
        EXPECT_EQ(text(w, sr::Browse), "By Sample");
        EXPECT_THAT(items(w, sr::Sex), ElementsAre("Male", "Female"));
        // With no row selected, the buttons that act on a sample or a result are off. Query and
        // Add need no selection and stay on.
        for (int id :
             {sr::Preview, sr::Print, sr::Save, sr::DeleteSample, sr::AddTest, sr::EditTest, sr::DeleteTest})
            EXPECT_FALSE(enabled(w, id)) << id;
        for (int id : {sr::Query, sr::AddSample})
            EXPECT_TRUE(enabled(w, id)) << id;

        // Selecting the row fills the details, and the window is fetched again because the earlier
        // snapshot still describes the empty state.
        selectRows(c, sr::SampleList, "0");
        w = topWindow(c);
        // Two hidden columns carry the sample slot and the result entry, and the absorbance is
        // hidden as well. The narrow column without a title holds the L or H mark.
        EXPECT_THAT(columns(w, sr::ResultList),
                    ElementsAre(std::pair{std::string("TrSamIndex"), 0},
                                std::pair{std::string("TrPrjIndex"), 0}, std::pair{std::string("Test"), 80},
                                std::pair{std::string("Conc."), 80}, std::pair{std::string("Abs"), 0},
                                std::pair{std::string(""), 30}));
        // The concentration of 0.0 lies below the lower limit for GLU, hence the L.
        EXPECT_EQ(rows(w, sr::ResultList), (Rows{{"0", "0", "GLU", "0.0", "0.0", "L"}}));
        // The list shows the date alone, but the picker must carry the stored time down to the
        // second; otherwise a later save could lose the time of day.
        EXPECT_EQ(control(w, sr::TestedDate).value("value").toString(),
                  QDateTime::fromSecsSinceEpoch(slot(app, 0).testedDate).toString("yyyy-MM-ddTHH:mm:ss"));
        EXPECT_EQ(text(w, sr::Age), "0");
        // The record names no tester, so the box has no entry selected.
        EXPECT_EQ(comboIndex(w, sr::TestedBy), -1);
        for (int id : {sr::Preview, sr::Print, sr::Save, sr::DeleteSample, sr::AddTest})
            EXPECT_TRUE(enabled(w, id)) << id;
        // Editing a test needs a row in the result list too, and selecting the sample does not
        // select one.
        EXPECT_FALSE(enabled(w, sr::EditTest));

        // Back to the test screen, and the same sample from the main menu's RECORD.
        click(c, header::Return);
        // Return goes back to the screen that opened the records. Here that is the test screen,
        // and a second Return is needed to reach the main menu.
        EXPECT_EQ(dialogId(topWindow(c)), dlg::TestRun);
        click(c, header::Return);
        click(c, mainmenu::RecordButton);
        EXPECT_EQ(rows(topWindow(c), sr::SampleList), (Rows{{"0", "1", "1", "", tested, "", ""}}));
    });
}

// Checks that the row order follows the slots, what a selection of one or several rows enables,
// and that the list is rebuilt after the delete question whichever way it is answered.
TEST(SampleRecordsScreen, ListsByHighestSlotFirstAndDeleteRebuildsTheListOnOkAndOnCancel) {
    const auto prepare = [](AnalyzerApp& app) {
        SampleTable& t = app.state().samples;
        // The eight samples fill slots 0 to 7 in this order, so A is in 0, D in 3 and H in 7.
        // Deleting the other five leaves gaps, which makes slot index and row number differ.
        for (const char* sn : {"A", "B", "C", "D", "E", "F", "G", "H"})
            t.storeSample(sample(sn, std::string("Patient ") + sn));
        for (const char* sn : {"B", "C", "E", "F", "G"})
            t.deleteSample(sn);
        // Gives D a single result, so that its result list has a row to show and its slot has
        // something to wipe on deletion.
        t.storeResult("D", TestResult{"GLU", 1.0f});
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp& app, AutomationClient& c) {
            openRecords(c);
            QJsonObject w = topWindow(c);
            Rows listed = rows(w, sr::SampleList);
            // Slots run from high to low while the row numbers below run 1, 2, 3 from the top.
            // Code that takes a row number for a slot would fail here: row 0 is H in slot 7.
            EXPECT_THAT(column(listed, 0), ElementsAre("7", "3", "0"));
            EXPECT_THAT(column(listed, 1), ElementsAre("1", "2", "3"));
            EXPECT_THAT(column(listed, 2), ElementsAre("H", "D", "A"));

            // One sample shows its data; a second one clears the details.
            selectRows(c, sr::SampleList, "1");
            EXPECT_EQ(text(topWindow(c), sr::Name), "Patient D");
            EXPECT_EQ(rows(topWindow(c), sr::ResultList).size(), 1u);
            // Row positions count from zero, so this selects D and A.
            selectRows(c, sr::SampleList, "1,2");
            w = topWindow(c);
            EXPECT_EQ(text(w, sr::Name), "");
            // A cleared age is shown as "0" and not as an empty field, which would not read as a
            // number.
            EXPECT_EQ(text(w, sr::Age), "0");
            EXPECT_TRUE(rows(w, sr::ResultList).empty());
            // Delete and the two report buttons work on several samples at once. Adding a test and
            // saving need a single sample to act on, so they go off.
            for (int id : {sr::DeleteSample, sr::Preview, sr::Print})
                EXPECT_TRUE(enabled(w, id)) << id;
            for (int id : {sr::AddTest, sr::Save})
                EXPECT_FALSE(enabled(w, id)) << id;
            // Preview shows one report per selected sample, top row first.
            EXPECT_TRUE(ok(click(c, sr::Preview)));
            std::vector<std::string> previewed;
            // The previews come one after another: closing the first brings up the second. The
            // ASSERT stops the test if one is missing, since the texts read next would come from
            // some other window.
            for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview);
                const QJsonObject page = send(c, R"({"op":"page"})");
                // The third text on the page is the sample number line. An index past the end
                // gives an empty string, so a shorter page fails the comparison below without a
                // crash.
                previewed.push_back(
                    page.value("texts").toArray().at(2).toObject().value("text").toString().toStdString());
                click(c, 2);
            }
            // The expected order comes from the list snapshot taken before the previews: D first,
            // then A, matching rows 1 and 2.
            EXPECT_EQ(previewed, (std::vector<std::string>{"Sample SN: " + rows(w, sr::SampleList)[1][2],
                                                           "Sample SN: " + rows(w, sr::SampleList)[2][2]}));

            click(c, sr::DeleteSample);
            const QJsonObject box = topWindow(c);
            EXPECT_EQ(box.value("text").toString(), "Sure to delete it?");
            EXPECT_EQ(box.value("buttons").toArray(), (QJsonArray{"OK", "Cancel"}));
            answer(c, "Cancel");
            w = topWindow(c);
            // Cancel deletes nothing, yet the selection is gone and Delete is off. The same rows
            // without a selection show that the list was filled anew.
            EXPECT_EQ(rows(w, sr::SampleList), listed);
            EXPECT_TRUE(control(w, sr::SampleList).value("selected").toArray().isEmpty());
            EXPECT_FALSE(enabled(w, sr::DeleteSample));
            EXPECT_EQ(app.state().samples.find("D"), 3);

            // Rows 0 and 1 are H and D, which sit in slots 7 and 3. The selection must be turned
            // into slots through the hidden column before anything is deleted.
            selectRows(c, sr::SampleList, "0,1");
            click(c, sr::DeleteSample);
            answer(c, "OK");
            w = topWindow(c);
            // A keeps slot 0 but moves up from row number 3 to 1, since the numbering starts over
            // with each rebuild.
            EXPECT_EQ(rows(w, sr::SampleList), (Rows{{"0", "1", "A", "Patient A", kPreparedDate, "", ""}}));
            EXPECT_EQ(app.state().samples.find("D"), -1);
            EXPECT_EQ(app.state().samples.find("H"), -1);
            // The freed slot must be empty of results as well. Otherwise the next sample stored
            // there could show results that belonged to D.
            EXPECT_EQ(slot(app, 3).resultCount, 0);
            EXPECT_EQ(slot(app, 3).results[0].testName, "");
            EXPECT_FALSE(enabled(w, sr::DeleteSample));
        },
        prepare);
}

// Walks the checks of the Add dialog in the order they speak, then stores a sample at the edge of
// what is allowed and shows that Cancel leaves the table alone.
TEST(SampleRecordsScreen, AddSampleRefusesInOrderThenStoresANewSample) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openRecords(c);
        click(c, sr::AddSample);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::AddSample);
        EXPECT_EQ(caption(w), "Add Sample Test Result");
        EXPECT_THAT(items(w, addsample::Sex), ElementsAre("Male", "Female"));
        EXPECT_TRUE(items(w, addsample::TestedBy).empty());
        // Compared to the minute alone, because the clock may have moved on by some seconds since
        // the program started.
        EXPECT_TRUE(
            control(w, addsample::TestedDate).value("value").toString().startsWith("2026-01-05T09:05"));

        // The fields take more than the checks allow, so that the checks can speak.
        setText(c, addsample::Name, letters(45));
        // The fields cut the text at 40 and 20 characters, while the checks accept 30 and 15. The
        // gap is what lets the steps below enter 31 and 16 letters and reach the messages.
        setText(c, addsample::SampleSn, letters(25));
        w = topWindow(c);
        EXPECT_EQ(text(w, addsample::Name).size(), 40u);
        EXPECT_EQ(text(w, addsample::SampleSn).size(), 20u);

        struct Step {
            std::string sn, name, age, message;
        };
        // Each row mends the fault just reported and leaves later ones in place, which fixes the
        // order of the checks. Row 2 has both a name of 31 and a number of 16 letters, and the
        // name is reported first; row 3 shortens the name to 30, and then the number is refused.
        // The last row has an age that is no number at all.
        const Step steps[] = {
            {"   ", letters(31), "151", "Please Input Sample SN!"},
            {letters(16), letters(31), "151", "The name con't be more than 30 letters!"},
            {letters(16), letters(30), "151", "The sample SN con't be more than 30 letters!"},
            {letters(15), letters(30), "151", "Plese input the age!"},
            {letters(15), letters(30), "", "Please enter an integer."},
        };
        for (const Step& s : steps) {
            setText(c, addsample::SampleSn, s.sn);
            setText(c, addsample::Name, s.name);
            setText(c, addsample::Age, s.age);
            click(c, idc::Ok);
            expectMessage(c, s.message);
            // A refusal must leave the dialog open with the entries in it, or the next step would
            // have no fields to type into.
            EXPECT_EQ(dialogId(topWindow(c)), dlg::AddSample) << s.message;
        }
        // The age is made valid and given the focus on purpose. When the focus is found on the
        // sample number afterwards, the refusal must have moved it there.
        setText(c, addsample::SampleSn, "   ");
        setText(c, addsample::Age, "1");
        focus(c, addsample::Age);
        click(c, idc::Ok);
        expectMessage(c, "Please Input Sample SN!");
        EXPECT_EQ(topWindow(c).value("focus").toInt(), addsample::SampleSn);

        // With its spaces the number is 17 characters long and still passes, so the spaces are cut
        // before the length is checked. The row expected below shows the trimmed text stored.
        setText(c, addsample::SampleSn, " " + letters(15) + " ");
        setText(c, addsample::Name, " Ann ");
        setText(c, addsample::Age, "150");
        setText(c, addsample::BedNo, "7");
        click(c, idc::Ok);
        w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::SampleRecords);
        EXPECT_EQ(rows(w, sr::SampleList), (Rows{{"0", "1", letters(15), "Ann", "1-5-2026", "", ""}}));
        const SampleRecord& r = slot(app, 0);
        // No sex was chosen, and that is stored as -1, since 0 would mean the first entry.
        EXPECT_EQ(r.sex, -1);
        EXPECT_EQ(r.age, 150);
        EXPECT_EQ(r.bedNo, "7");
        EXPECT_EQ(r.testedBy, "");
        EXPECT_EQ(r.department, "");

        // Cancel stores nothing.
        click(c, sr::AddSample);
        // Even a valid number must not reach the table when the dialog is cancelled, so the list
        // still has its one row.
        setText(c, addsample::SampleSn, "X");
        click(c, idc::Cancel);
        EXPECT_EQ(rows(topWindow(c), sr::SampleList).size(), 1u);
    });
}

// A sample number already in the table updates that record in place: patient data are replaced,
// the slot and the results stay.
TEST(SampleRecordsScreen, AddSampleWithAnExistingSnReplacesThePatientDataAndKeepsTheResults) {
    const auto prepare = [](AnalyzerApp& app) {
        app.state().samples.storeSample(sample("1", "Old"));
        // The values after the test name are concentration, absorbance, upper limit, lower limit
        // and flag. The upper limit comes before the lower one.
        app.state().samples.storeResult("1", TestResult{"GLU", 0.0f, 0.0f, 6.11f, 3.89f, FlagLow});
        // The empty settings entries are there to be skipped: the dialog must offer ICU and Lab
        // alone, so positions in the box do not match positions in the settings.
        app.state().settings.departmentList = {"", "ICU", "", "Lab"};
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp& app, AutomationClient& c) {
            openRecords(c);
            click(c, sr::AddSample);
            EXPECT_THAT(items(topWindow(c), addsample::Department), ElementsAre("ICU", "Lab"));
            setText(c, addsample::SampleSn, "1");
            setText(c, addsample::Name, "New");
            selectIndex(c, addsample::Sex, 1);
            selectText(c, addsample::Department, "Lab");
            setText(c, addsample::Age, "40");
            click(c, idc::Ok);
            const QJsonObject w = topWindow(c);
            // One row, still in slot 0, shows that the existing record was reused and no second
            // one was added.
            EXPECT_EQ(rows(w, sr::SampleList), (Rows{{"0", "1", "1", "New", kPreparedDate, "", ""}}));
            const SampleRecord& r = slot(app, 0);
            EXPECT_EQ(r.sex, 1);
            EXPECT_EQ(r.age, 40);
            EXPECT_EQ(r.department, "Lab");
            EXPECT_EQ(r.resultCount, 1);
            EXPECT_EQ(r.results[0].testName, "GLU");
            // Lookups go by sample number, so the new patient name must not be found as one.
            EXPECT_EQ(app.state().samples.find("New"), -1);
            selectRows(c, sr::SampleList, "0");
            EXPECT_EQ(rows(topWindow(c), sr::ResultList), (Rows{{"0", "0", "GLU", "0.0", "0.0", "L"}}));
        },
        prepare);
}

// Fills each slot with the numbers from 1 up, so that no free slot is left for another sample. The
// refusal comes at the button, before any data can be typed.
TEST(SampleRecordsScreen, AddSampleOnAFullTableIsRefusedWithoutTheDialog) {
    const auto prepare = [](AnalyzerApp& app) {
        for (int i = 0; i < SampleTable::kSlotCount; ++i)
            app.state().samples.storeSample(sample(formatInteger(i + 1)));
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            openRecords(c);
            EXPECT_EQ(rows(topWindow(c), sr::SampleList).size(), 50u);
            click(c, sr::AddSample);
            expectMessage(c, "Max 50 records in this demo.");
            // With the message answered, the records screen is on top again, so no Add dialog was
            // opened behind it.
            EXPECT_EQ(dialogId(topWindow(c)), dlg::SampleRecords);
        },
        prepare);
}

// Takes one sample through adding, replacing, editing and deleting results, with the limits of GLU
// set to 3.5 and 6.1 so that values can be placed exactly on and just beyond them.
TEST(SampleRecordsScreen, ResultsAreFlaggedAtTheirLimitsAddedEditedAndDeleted) {
    const auto prepare = [](AnalyzerApp& app) { app.state().samples.storeSample(sample("S7")); };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp& app, AutomationClient& c) {
            finishStartup(c);
            // The limits have to be in place before the dialog is opened, as it takes them from
            // the test definition when the test is chosen. The change goes through probe::onUi
            // because the program is already running.
            probe::onUi(app.automation(), [&app] {
                TestDefinition& glu = app.state().tests.slot(app.state().tests.find("GLU"));
                glu.refLower = 3.5f;
                glu.refUpper = 6.1f;
            });
            click(c, mainmenu::RecordButton);
            selectRows(c, sr::SampleList, "0");
            click(c, sr::AddTest);
            QJsonObject w = topWindow(c);
            ASSERT_EQ(dialogId(w), dlg::AddResult);
            EXPECT_EQ(caption(w), "Add new test record");
            EXPECT_EQ(text(w, addresult::SampleSn), "S7");
            const std::vector<std::string> offered = items(w, addresult::TestName);
            ASSERT_FALSE(offered.empty());
            EXPECT_EQ(offered.front(), "CHOL");
            // ABS is held back from the choices, and no test is selected at the start, which is
            // why OK straight away is refused.
            EXPECT_EQ(std::count(offered.begin(), offered.end(), "ABS"), 0);
            EXPECT_EQ(comboIndex(w, addresult::TestName), -1);
            EXPECT_TRUE(enabled(w, addresult::TestName));
            click(c, idc::Ok);
            expectMessage(c, "Please select test!");
            EXPECT_EQ(topWindow(c).value("focus").toInt(), addresult::TestName);

            // The concentration is typed before the test is chosen. The choice fills in both
            // limits but must leave the typed value alone.
            setText(c, addresult::Concentration, "3.4");
            selectText(c, addresult::TestName, "GLU");
            w = topWindow(c);
            EXPECT_EQ(text(w, addresult::RefUpper), "6.1");
            EXPECT_EQ(text(w, addresult::RefLower), "3.5");
            EXPECT_EQ(text(w, addresult::Concentration), "3.4");
            click(c, idc::Ok);
            // 3.4 is below the lower limit of 3.5, so the row is marked L.
            EXPECT_EQ(rows(topWindow(c), sr::ResultList), (Rows{{"0", "0", "GLU", "3.4", "0.0", "L"}}));

            // The same test again replaces its result: still one row.
            for (const auto& [typed, mark] :
                 {std::pair{"6.1", ""}, std::pair{"6.2", "H"}, std::pair{"3.5", ""}}) {
                // The limits themselves count as normal: 6.1 and 3.5 get no mark, while 6.2 is
                // above the upper limit and gets H.
                click(c, sr::AddTest);
                selectText(c, addresult::TestName, "GLU");
                setText(c, addresult::Concentration, typed);
                // 0.25 lies halfway between two values at one decimal and is shown as 0.2, in the
                // list alone; the record is not rounded by it.
                setText(c, addresult::Absorbance, "0.25");
                click(c, idc::Ok);
                EXPECT_EQ(rows(topWindow(c), sr::ResultList), (Rows{{"0", "0", "GLU", typed, "0.2", mark}}))
                    << typed;
            }
            // GLU was added four times by now, and each time the existing entry was overwritten.
            EXPECT_EQ(slot(app, 0).resultCount, 1);

            // A second test goes to the bottom of the list.
            click(c, sr::AddTest);
            selectText(c, addresult::TestName, "TG");
            click(c, idc::Ok);
            EXPECT_THAT(column(rows(topWindow(c), sr::ResultList), 2), ElementsAre("GLU", "TG"));

            // Edit keeps the result's own test and limits.
            selectRows(c, sr::ResultList, "0");
            EXPECT_TRUE(enabled(topWindow(c), sr::EditTest));
            click(c, sr::EditTest);
            w = topWindow(c);
            EXPECT_EQ(caption(w), "Edit test record");
            // The test cannot be changed while editing, so an edit cannot move a value to another
            // test. The 3.5 expected below is the last value stored by the loop.
            EXPECT_FALSE(enabled(w, addresult::TestName));
            EXPECT_EQ(text(w, addresult::TestName), "GLU");
            EXPECT_EQ(text(w, addresult::Concentration), "3.5");
            EXPECT_EQ(text(w, addresult::RefUpper), "6.1");
            setText(c, addresult::Concentration, "7");
            click(c, idc::Ok);
            // 7 is above the upper limit of 6.1, so the mark is worked out again. The absorbance
            // was not touched and still shows 0.2.
            EXPECT_EQ(rows(topWindow(c), sr::ResultList).at(0),
                      (std::vector<std::string>{"0", "0", "GLU", "7.0", "0.2", "H"}));

            // No row is selected again here, so the edit must have left GLU selected for Delete to
            // act on.
            click(c, sr::DeleteTest);
            w = topWindow(c);
            EXPECT_THAT(column(rows(w, sr::ResultList), 2), ElementsAre("TG"));
            EXPECT_FALSE(enabled(w, sr::DeleteTest));
            // Deleting empties the entry where it is and does not move the others: GLU's entry 0
            // is blank and TG stays in entry 1. resultCount is therefore the number of entries in
            // use, not the end of the used range, and a loop up to it would miss TG.
            EXPECT_EQ(slot(app, 0).resultCount, 1);
            EXPECT_EQ(slot(app, 0).results[0].testName, "");
            EXPECT_EQ(slot(app, 0).results[1].testName, "TG");
        },
        prepare);
}

// Guards against digits lost on the way through the dialog's text fields, both for values just
// typed and for stored values that are opened and confirmed unchanged.
TEST(SampleRecordsScreen, ATypedConcentrationSurvivesTheResultDialog) {
    const auto prepare = [](AnalyzerApp& app) {
        app.state().samples.storeSample(sample("S1"));
        // Both values need more digits than the one decimal the result list shows, so text taken
        // from the list could not restore them.
        app.state().samples.storeResult("S1", TestResult{"GLU", 12345.68f, 0.0f, 6.1f, 3.5f, FlagHigh});
        app.state().samples.storeResult("S1", TestResult{"TG", 987654.3f, 0.0f, 1.7f, 0.4f, FlagHigh});
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp& app, AutomationClient& c) {
            openRecords(c);
            probe::onUi(app.automation(), [&app] {
                TestDefinition& k = app.state().tests.slot(app.state().tests.find("K"));
                k.refLower = 3.5f;
                k.refUpper = 5.7f;
            });
            selectRows(c, sr::SampleList, "0");
            // Typed before the test is chosen, a value keeps every digit through the choice.
            struct Typed {
                const char* text;
                const char* test;
                float stored;
                int flag;
            };
            // The pair for K tests the limit at the finest step a float allows: 5.7000003 is the
            // next float above 5.7 and must be High, while 5.7 equals the limit and gets no flag.
            // Rounding the typed text to fewer digits would make the two cases the same.
            for (const Typed& k :
                 {Typed{"1234.5678", "CHOL", 1234.5678f, FlagHigh},
                  Typed{"5.7000003", "K", 5.7000003f, FlagHigh}, Typed{"5.7", "K", 5.7f, FlagNone}}) {
                SCOPED_TRACE(k.text);
                click(c, sr::AddTest);
                setText(c, addresult::Concentration, k.text);
                selectText(c, addresult::TestName, k.test);
                EXPECT_EQ(text(topWindow(c), addresult::Concentration), k.text);
                click(c, idc::Ok);
                const SampleRecord& record = slot(app, 0);
                // The entry is looked up by test name, because its position depends on what was
                // stored before it.
                const TestResult& r = record.results[resultSlotOf(record, k.test)];
                // Compared exactly on purpose. EXPECT_FLOAT_EQ accepts values a few float steps
                // apart and could not tell 5.7 from 5.7000003.
                EXPECT_EQ(r.concentration, k.stored);
                EXPECT_EQ(r.flag, k.flag);
            }
            // Edit and OK with nothing changed keeps the stored values exactly.
            for (const auto& [test, shown, stored] :
                 {std::tuple{"GLU", "12345.68", 12345.68f}, std::tuple{"TG", "987654.3", 987654.3f}}) {
                SCOPED_TRACE(test);
                // The row is searched by name on each pass, since the order of rows is not the
                // order in which the results were prepared.
                const std::vector<std::string> tests = column(rows(topWindow(c), sr::ResultList), 2);
                const auto row = std::find(tests.begin(), tests.end(), test) - tests.begin();
                selectRows(c, sr::ResultList, std::to_string(row));
                click(c, sr::EditTest);
                EXPECT_EQ(text(topWindow(c), addresult::Concentration), shown);
                click(c, idc::Ok);
                const SampleRecord& record = slot(app, 0);
                // Confirming without a change writes the text back as a number, so the text shown
                // must have enough digits to give the identical float.
                EXPECT_EQ(record.results[resultSlotOf(record, test)].concentration, stored);
            }
        },
        prepare);
}

// Opens a result whose test name is the beginning of another one's, and checks that the edit
// touches the right entry and uses the limits stored with it.
TEST(SampleRecordsScreen, EditKeepsTheResultsOwnTestEvenOneTheTableNoLongerHolds) {
    const auto prepare = [](AnalyzerApp& app) {
        app.state().samples.storeSample(sample("S1"));
        // AL is a prefix of ALB. A box that selects by prefix could land on ALB, and the edit
        // would then go to the wrong result.
        app.state().samples.storeResult("S1", TestResult{"AL", 1.0f, 0.0f, 2.0f, 0.5f, FlagNone});
        app.state().samples.storeResult("S1", TestResult{"ALB", 40.0f, 0.0f, 55.0f, 35.0f, FlagNone});
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp& app, AutomationClient& c) {
            openRecords(c);
            selectRows(c, sr::SampleList, "0");
            // Rows: ALB (result slot 1) above AL (result slot 0).
            EXPECT_THAT(column(rows(topWindow(c), sr::ResultList), 2), ElementsAre("ALB", "AL"));
            // Row 1 is AL, which is result entry 0, so the row position must be translated through
            // the hidden column.
            selectRows(c, sr::ResultList, "1");
            click(c, sr::EditTest);
            const QJsonObject w = topWindow(c);
            EXPECT_EQ(caption(w), "Edit test record");
            EXPECT_EQ(text(w, addresult::TestName), "AL");
            // The limit is the one stored in the result and not one looked up in the test table.
            EXPECT_EQ(text(w, addresult::RefUpper), "2");
            setText(c, addresult::Concentration, "2.5");
            click(c, idc::Ok);
            // 2.5 is above AL's own upper limit of 2, so it is marked H. Against ALB's range of 35
            // to 55 it would have been low.
            EXPECT_EQ(rows(topWindow(c), sr::ResultList),
                      (Rows{{"0", "1", "ALB", "40.0", "0.0", ""}, {"0", "0", "AL", "2.5", "0.0", "H"}}));
            // The neighbour keeps its value and the count stays at two, so the edit neither hit
            // ALB nor added a third entry.
            EXPECT_FLOAT_EQ(slot(app, 0).results[1].concentration, 40.0f);
            EXPECT_EQ(slot(app, 0).resultCount, 2);
        },
        prepare);
}

TEST(SampleRecordsScreen, AResultThatFindsNoFreeEntryIsRefused) {
    const auto prepare = [](AnalyzerApp& app) {
        app.state().samples.storeSample(sample("S1"));
        // Takes up the 25 entries of the sample with T0 to T24. GLU is not among them, so it
        // cannot replace an existing result and needs a free entry.
        for (int i = 0; i < 25; ++i)
            app.state().samples.storeResult("S1", TestResult{"T" + formatInteger(i), 1.0f});
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp& app, AutomationClient& c) {
            openRecords(c);
            selectRows(c, sr::SampleList, "0");
            // Unlike a full sample table, a full sample still opens the dialog: a test already
            // present could be replaced, and that is known once a test is chosen.
            click(c, sr::AddTest);
            selectText(c, addresult::TestName, "GLU");
            click(c, idc::Ok);
            expectMessage(c, "Max 25 tests in one sample.");
            // The list is read from the top window, so this also shows that the dialog has closed
            // after the message.
            EXPECT_EQ(rows(topWindow(c), sr::ResultList).size(), 25u);
            EXPECT_EQ(slot(app, 0).resultCount, 25);
        },
        prepare);
}

// A refused save must leave the record as it was, with no field written ahead of the failed check.
TEST(SampleRecordsScreen, SaveChecksTheNameAndTheAgeAndARefusedSaveStoresNothing) {
    const auto prepare = [](AnalyzerApp& app) {
        SampleRecord r = sample("1", "Old");
        r.age = 7;
        r.testedBy = "Dr A";
        // Differs from "Dr Adams" in case and length, so selecting that entry takes a prefix match
        // that ignores case. "Dr A" above equals one entry and is also the beginning of another
        // one listed earlier.
        r.refBy = "dr ad";
        app.state().samples.storeSample(r);
        app.state().settings.testedByList = {"Dr Adams", "", "Dr A"};
        app.state().settings.refByList = {"Dr Adams"};
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp& app, AutomationClient& c) {
            openRecords(c);
            selectRows(c, sr::SampleList, "0");
            QJsonObject w = topWindow(c);
            EXPECT_EQ(text(w, sr::Name), "Old");
            EXPECT_EQ(text(w, sr::Age), "7");
            EXPECT_THAT(items(w, sr::TestedBy), ElementsAre("Dr Adams", "Dr A"));
            // The equal entry comes first; only without one does a prefix select.
            EXPECT_EQ(text(w, sr::TestedBy), "Dr A");
            EXPECT_EQ(text(w, sr::RefBy), "Dr Adams");

            // A copy and not a reference: a reference would follow the table, and the comparisons
            // below would hold whatever was stored.
            const SampleRecord before = slot(app, 0);
            struct Step {
                std::string name, age, message;
            };
            const Step refused[] = {
                {letters(31), "40", "The name con't be more than 30 letters!"},
                {"Ann", "151", "The age con't be more than 150!"},
                {"Ann", "", "Please enter an integer."},
            };
            for (const Step& s : refused) {
                setText(c, sr::Name, s.name);
                setText(c, sr::Age, s.age);
                // The bed number is valid and new in each refused attempt. If the save wrote
                // fields one by one before checking, it would show up here.
                setText(c, sr::BedNo, "9");
                click(c, sr::Save);
                expectMessage(c, s.message);
                const SampleRecord& r = slot(app, 0);
                EXPECT_EQ(r.patientName, before.patientName) << s.message;
                EXPECT_EQ(r.age, before.age) << s.message;
                EXPECT_EQ(r.bedNo, before.bedNo) << s.message;
                // The screen already displays "Dr Adams", but the record must keep "dr ad" until a
                // save succeeds.
                EXPECT_EQ(r.refBy, before.refBy) << s.message;
            }

            // The name has 32 characters with its spaces and passes once they are cut, at the
            // limit of 30. The bed number typed during the refused attempts is still in its field
            // and is saved along with it.
            setText(c, sr::Name, " " + letters(30) + " ");
            setText(c, sr::Age, "150");
            selectIndex(c, sr::Sex, 1);
            send(c, R"({"op":"set_date","id":1153,"value":"2026-03-07T10:00:00"})");
            click(c, sr::Save);
            w = topWindow(c);
            EXPECT_EQ(dialogId(w), dlg::SampleRecords);
            // The row shows the new name, the new date and the full doctor's name, so a successful
            // save also refreshes the list.
            EXPECT_EQ(rows(w, sr::SampleList),
                      (Rows{{"0", "1", "1", letters(30), "3-7-2026", "Dr A", "Dr Adams"}}));
            const SampleRecord& r = slot(app, 0);
            EXPECT_EQ(r.sampleSn, "1");
            EXPECT_EQ(r.patientName, letters(30));
            EXPECT_EQ(r.age, 150);
            EXPECT_EQ(r.sex, 1);
            EXPECT_EQ(r.bedNo, "9");
            EXPECT_EQ(r.testedBy, "Dr A");
            EXPECT_EQ(r.refBy, "Dr Adams");
            EXPECT_EQ(r.department, "");
        },
        prepare);
}

// Switches between the two browse modes and back, checking the layout, the columns and the visible
// controls at each step.
TEST(SampleRecordsScreen, ByTestGrowsTheListAndBackInBySampleItStaysEmptyUntilASampleIsAdded) {
    const auto prepare = [](AnalyzerApp& app) {
        app.state().samples.storeSample(sample("1", "Ann"));
        app.state().samples.storeSample(sample("2", "Bob"));
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            openRecords(c);
            selectRows(c, sr::SampleList, "0");
            QJsonObject w = topWindow(c);
            // Remembered before the first switch, as both the growth and the return to the old
            // size are measured against it.
            const QJsonArray bySample = rect(w, sr::SampleList);
            // An age that does not read keeps the mode.
            setText(c, sr::Age, "");
            // With a sample selected, leaving the mode reads the form, and an empty age cannot be
            // read. The box must then go back to entry 0, or it would name a mode the screen is
            // not in.
            selectIndex(c, sr::Browse, 1);
            expectMessage(c, "Please enter an integer.");
            w = topWindow(c);
            EXPECT_EQ(comboIndex(w, sr::Browse), 0);
            EXPECT_EQ(rect(w, sr::SampleList), bySample);
            EXPECT_TRUE(visible(w, sr::Name));
            // A readable age is needed before the switch can go through.
            setText(c, sr::Age, "0");
            selectIndex(c, sr::Browse, 1);
            w = topWindow(c);
            const QJsonArray byTest = rect(w, sr::SampleList);
            EXPECT_EQ(byTest.at(0), bySample.at(0));
            EXPECT_EQ(byTest.at(1), bySample.at(1));
            EXPECT_EQ(byTest.at(2).toInt(), bySample.at(2).toInt() + 220);
            EXPECT_EQ(byTest.at(3).toInt(), bySample.at(3).toInt() + 120);
            std::vector<std::string> titles;
            // Title and width are joined into one text, so a single comparison covers the order,
            // the names and the widths.
            for (const auto& [title, width] : columns(w, sr::SampleList))
                titles.push_back(title + ":" + formatInteger(width));
            EXPECT_THAT(titles,
                        ElementsAre("SamTr ID:0", "No.:60", "SampleSN:90", "Name:100", "Test:100", "Conc.:80",
                                    "Tested Date:100", "Tested by:100", "Ref. by:100", ":30", "Judge:0"));
            // The new mode starts without rows although two samples are stored, which is also why
            // Preview is visible but off.
            EXPECT_TRUE(rows(w, sr::SampleList).empty());
            for (int id :
                 {sr::Name, sr::NameLabel, sr::TestedDate, sr::PatientGroup, sr::ResultList, sr::Save,
                  sr::AddSample, sr::DeleteSample, sr::AddTest, sr::EditTest, sr::DeleteTest})
                EXPECT_FALSE(visible(w, id)) << id;
            for (int id : {sr::Query, sr::Preview, sr::Print, sr::Browse})
                EXPECT_TRUE(visible(w, id)) << id;
            EXPECT_FALSE(enabled(w, sr::Preview));
            EXPECT_TRUE(ok(click(c, sr::Query)));
            click(c, idc::Cancel);

            selectIndex(c, sr::Browse, 0);
            w = topWindow(c);
            EXPECT_EQ(rect(w, sr::SampleList), bySample);
            EXPECT_EQ(columns(w, sr::SampleList).size(), 7u);
            // Going back restores the size and the columns but does not load the rows again; the
            // two samples are still in the table.
            EXPECT_TRUE(rows(w, sr::SampleList).empty());
            EXPECT_EQ(text(w, sr::Name), "");
            for (int id : {sr::Name, sr::ResultList, sr::AddSample, sr::Save})
                EXPECT_TRUE(visible(w, id)) << id;
            for (int id : {sr::Save, sr::DeleteSample, sr::Preview, sr::AddTest})
                EXPECT_FALSE(enabled(w, id)) << id;

            click(c, sr::AddSample);
            setText(c, addsample::SampleSn, "3");
            click(c, idc::Ok);
            // Adding a sample rebuilds the list from the table, so the older two come back with
            // it. Sample 3 takes the next slot and is at the top.
            EXPECT_THAT(column(rows(topWindow(c), sr::SampleList), 2), ElementsAre("3", "2", "1"));
        },
        prepare);
}

// Runs the query dialog twice, once closed with OK and once with Cancel, and expects the same list
// after both.
TEST(SampleRecordsScreen, QueryLeavesTheListAsItWasAndDateFromSwitchesThePickers) {
    const auto prepare = [](AnalyzerApp& app) {
        app.state().samples.storeSample(sample("1", "Ann"));
        app.state().samples.storeSample(sample("2", "Bob"));
    };
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            openRecords(c);
            const Rows listed = rows(topWindow(c), sr::SampleList);
            for (int button : {idc::Ok, idc::Cancel}) {
                click(c, sr::Query);
                QJsonObject w = topWindow(c);
                ASSERT_EQ(dialogId(w), dlg::QueryCondition);
                EXPECT_EQ(caption(w), "Input Condition");
                // On opening, the box is unchecked while both pickers are usable. The link between
                // them starts with the first click: checked keeps them on, and unchecking turns
                // them off.
                EXPECT_FALSE(checked(w, query::DateFrom));
                EXPECT_TRUE(enabled(w, query::From));
                EXPECT_TRUE(enabled(w, query::To));
                EXPECT_EQ(text(w, query::TestName), "");
                const std::vector<std::string> offered = items(w, query::TestName);
                EXPECT_EQ(std::count(offered.begin(), offered.end(), "ABS"), 0);
                EXPECT_EQ(offered.size(), 20u);

                click(c, query::DateFrom);
                w = topWindow(c);
                EXPECT_TRUE(checked(w, query::DateFrom));
                EXPECT_TRUE(enabled(w, query::From));
                EXPECT_TRUE(enabled(w, query::To));
                click(c, query::DateFrom);
                w = topWindow(c);
                EXPECT_FALSE(checked(w, query::DateFrom));
                EXPECT_FALSE(enabled(w, query::From));
                EXPECT_FALSE(enabled(w, query::To));

                // These conditions fit sample 2 and not sample 1, so a list narrowed by them would
                // have one row where two are expected.
                setText(c, query::SampleSn, "2");
                setText(c, query::Name, "Bob");
                selectText(c, query::TestName, "GLU");
                click(c, query::Fuzzy);
                click(c, button);
                w = topWindow(c);
                EXPECT_EQ(dialogId(w), dlg::SampleRecords);
                // The whole list is compared with the one read before the dialog was first opened,
                // so a change in order or content would show as well as a missing row.
                EXPECT_EQ(rows(w, sr::SampleList), listed) << button;
            }
        },
        prepare);
}

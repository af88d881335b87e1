// The test parameter screen driven through the automation interface: what it shows for a
// new test, a default test and ABS, the test method rules, Save and its refusals, and what
// the test screen does with a test changed through "Para...".
#include "support/driver.h"

#include "ids/app.h"
#include "ids/common.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "ids/print.h"
#include "platform/dialog.h"
#include "support/probe.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drive;

namespace {

// Rows of the test list. They equal the table slots as long as no test has been deleted, so
// slot(2) and slot(18) below are the same two tests.
constexpr int kGluRow = 2;
constexpr int kPhosRow = 18;

// False also when the reply has no such key.
bool ok(const QJsonObject& answer) {
    return answer.value("ok").toBool();
}
// The value is not escaped for JSON, so double quotes and backslashes must be kept out of it.
QJsonObject setText(AutomationClient& c, int id, const std::string& value) {
    return send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(id) + ",\"text\":\"" + value + "\"}");
}
// Picks the item by its text, so a test does not depend on its place in the list. The text is put
// into the JSON unescaped.
QJsonObject choose(AutomationClient& c, int id, const std::string& item) {
    return send(c, "{\"op\":\"select\",\"id\":" + std::to_string(id) + ",\"text\":\"" + item + "\"}");
}
// An index of -1 means that no item is selected. A missing key would read as 0, the same as the
// first item.
int comboIndex(const QJsonObject& window, int id) {
    return control(window, id).value("index").toInt();
}
// Keeps the order of the list, which matters because the expected indexes below are counted in it.
std::vector<std::string> items(const QJsonObject& window, int id) {
    std::vector<std::string> out;
    for (const QJsonValue v : control(window, id).value("items").toArray())
        out.push_back(v.toString().toStdString());
    return out;
}
// Names from column 0, one for each occupied slot in slot order; free slots leave no blank row.
std::vector<std::string> testList(const QJsonObject& window) {
    std::vector<std::string> out;
    for (const QJsonValue row : control(window, selecttest::TestList).value("rows").toArray())
        out.push_back(row.toArray().at(0).toString().toStdString());
    return out;
}
// Left, top, width and height, in that order.
std::vector<int> rect(const QJsonObject& window, int id) {
    std::vector<int> out;
    for (const QJsonValue v : control(window, id).value("rect").toArray())
        out.push_back(v.toInt());
    return out;
}

// The message box on top, answered with OK; returns its text.
std::string dismissBox(AutomationClient& c) {
    // Read before the answer, because the box is gone afterwards.
    const QJsonObject box = topWindow(c);
    EXPECT_EQ(box.value("class").toString(), "MessageBox");
    answer(c, "OK");
    return box.value("text").toString().toStdString();
}

// Started program, Select Test open.
void openSelectTest(AutomationClient& c) {
    // The main menu must be ready before its button is clicked.
    finishStartup(c);
    click(c, mainmenu::TestButton);
}

// From Select Test: the test parameter screen on that row of the test list.
QJsonObject editRow(AutomationClient& c, int row) {
    // Edit works on the selected row, so the selection comes first. The returned JSON is a picture
    // of the screen as it opened; after any change the caller has to fetch it again.
    selectRows(c, selecttest::TestList, std::to_string(row));
    click(c, selecttest::Edit);
    return topWindow(c);
}

} // namespace

TEST(TestParamScreen, NewTestShowsTheBlankRecordWithNameEnabled) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openSelectTest(c);
        click(c, selecttest::New);
        const QJsonObject w = topWindow(c);
        // Stops the script here if another window is on top, as every check below would then fail
        // for the same reason.
        ASSERT_EQ(w.value("dialog").toInt(), dlg::TestParam);
        EXPECT_EQ(w.value("class").toString(), "TestParamDlg");
        EXPECT_EQ(text(w, header::Title), "Test Parameter");
        EXPECT_FALSE(enabled(w, header::Return));
        EXPECT_FALSE(enabled(w, header::Logo));

        EXPECT_EQ(items(w, testparam::PrimaryWavelength),
                  (std::vector<std::string>{"340", "405", "505", "546", "578", "620", "670"}));
        // The same seven wavelengths with "None" in front, so an index is one higher than in the
        // primary list: 405 is 1 there and 2 here.
        EXPECT_EQ(items(w, testparam::SecondaryWavelength),
                  (std::vector<std::string>{"None", "340", "405", "505", "546", "578", "620", "670"}));
        EXPECT_EQ(items(w, testparam::Temperature), (std::vector<std::string>{"R.T.", "25C", "30C", "37C"}));
        EXPECT_EQ(items(w, testparam::TestMethodList),
                  (std::vector<std::string>{"End-point", "Fixed-time", "Kinetics"}));
        EXPECT_EQ(items(w, testparam::BlankMethodList),
                  (std::vector<std::string>{"No blank", "Reagent blank", "Sample blank"}));
        // The order counts: "U/L" at index 10 stands before "U" at 11, which the tests on matching
        // and completing units depend on.
        EXPECT_EQ(
            items(w, testparam::Units),
            (std::vector<std::string>{"g/L", "g/dl", "mg/L", "ng/ml", "mg/dl", "ug/dl", "mmol/L", "umol/L",
                                      "mol/L", "nmol/L", "U/L", "U", "U/ml", "U/dl", "IU/L"}));

        // Decimal fields show one place even for zero ("0.0"), while whole-number fields show
        // plain digits ("0", "5", "500").
        const std::pair<int, const char*> shown[] = {{testparam::Name, ""},
                                                     {testparam::FullName, ""},
                                                     {testparam::Units, ""},
                                                     {testparam::ReagentBatchNo, ""},
                                                     {testparam::ReagentMaker, ""},
                                                     {testparam::PrimaryWavelength, "340"},
                                                     {testparam::SecondaryWavelength, "None"},
                                                     {testparam::RefUpper, "0.0"},
                                                     {testparam::RefLower, "0.0"},
                                                     {testparam::Temperature, "R.T."},
                                                     {testparam::TestMethodList, "End-point"},
                                                     {testparam::Factor, "0.0"},
                                                     {testparam::DelayTime, "5"},
                                                     {testparam::MeasuringTime, "0"},
                                                     {testparam::BlankMethodList, "No blank"},
                                                     {testparam::SampleVolume, "500"},
                                                     {testparam::ReagentVolume, "10"},
                                                     {testparam::AspirateVolume, "500"},
                                                     {testparam::LinearUpper, "0.0"},
                                                     {testparam::LinearLower, "0.0"},
                                                     {testparam::LinearError, "0.0"}};
        for (const auto& [id, value] : shown)
            EXPECT_EQ(text(w, id), value) << id;
        // The unit field can also hold text that is not in its list, so an empty unit is no
        // selection and not the first item.
        EXPECT_EQ(comboIndex(w, testparam::Units), -1);

        EXPECT_TRUE(enabled(w, testparam::Name));
        EXPECT_TRUE(enabled(w, testparam::SecondaryWavelength));
        // A new test starts as End-point, which uses neither a measuring time nor a linear error,
        // so both fields are locked.
        EXPECT_FALSE(enabled(w, testparam::MeasuringTime));
        EXPECT_FALSE(enabled(w, testparam::LinearError));
        // Read points belong to the layout for ABS, checked in a test of its own.
        EXPECT_FALSE(visible(w, testparam::ReadPoints));
        for (int id : {testparam::Preview, testparam::Print, testparam::QcPara, testparam::CalibPara, idc::Ok,
                       idc::Cancel})
            EXPECT_TRUE(visible(w, id) && enabled(w, id)) << id;
    });
}

TEST(TestParamScreen, TestMethodGovernsSecondaryWavelengthMeasuringTimeAndLinearError) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openSelectTest(c);
        click(c, selecttest::New);
        // A value other than "None" is needed here, or the reset by Kinetics could not be seen.
        choose(c, testparam::SecondaryWavelength, "405");
        // Nothing has been saved yet, so this text shows whether a change of method keeps what was
        // typed elsewhere.
        setText(c, testparam::FullName, "typed before");

        EXPECT_TRUE(ok(choose(c, testparam::TestMethodList, "Kinetics")));
        QJsonObject w = topWindow(c);
        // Kinetics opens the linear error and fills in 15, and it sets the secondary wavelength to
        // "None" and locks it.
        EXPECT_EQ(text(w, testparam::LinearError), "15");
        EXPECT_TRUE(enabled(w, testparam::LinearError));
        EXPECT_EQ(text(w, testparam::SecondaryWavelength), "None");
        EXPECT_FALSE(enabled(w, testparam::SecondaryWavelength));
        EXPECT_TRUE(enabled(w, testparam::MeasuringTime));
        EXPECT_TRUE(enabled(w, testparam::Name));
        EXPECT_EQ(text(w, testparam::FullName), "typed before");

        // Fixed-time still uses a measuring time, so the 12 must survive the change. The linear
        // error is emptied, not set to "0.0".
        setText(c, testparam::MeasuringTime, "12");
        choose(c, testparam::TestMethodList, "Fixed-time");
        w = topWindow(c);
        EXPECT_EQ(text(w, testparam::LinearError), "");
        EXPECT_FALSE(enabled(w, testparam::LinearError));
        EXPECT_EQ(text(w, testparam::MeasuringTime), "12");

        // Going through Kinetics once more fills the linear error again, so End-point has
        // something to clear.
        choose(c, testparam::TestMethodList, "Kinetics");
        choose(c, testparam::TestMethodList, "End-point");
        w = topWindow(c);
        EXPECT_EQ(text(w, testparam::LinearError), "");
        EXPECT_FALSE(enabled(w, testparam::LinearError));
        // End-point puts the measuring time back to 0, unlike Fixed-time, which kept the 12.
        EXPECT_EQ(text(w, testparam::MeasuringTime), "0");
        EXPECT_FALSE(enabled(w, testparam::MeasuringTime));
        // The field is open again but the earlier 405 does not come back; it has to be chosen
        // anew.
        EXPECT_EQ(text(w, testparam::SecondaryWavelength), "None");
        EXPECT_TRUE(enabled(w, testparam::SecondaryWavelength));
    });
}

TEST(TestParamScreen, SaveRoundsToWhatIsShownAndReadsIntegersAsTyped) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        // A reference to the live table, so each check below sees what the latest Save wrote.
        const TestTable& tests = app.state().tests;

        // Unchanged: 219.525 is shown as 219.5 and saved as shown.
        QJsonObject w = editRow(c, kGluRow);
        // The name is locked for an existing test.
        EXPECT_EQ(text(w, testparam::Factor), "219.5");
        EXPECT_FALSE(enabled(w, testparam::Name));
        click(c, idc::Ok);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::SelectTest);
        // Save reads the text of the fields. Opening a test and saving it untouched therefore
        // turns 219.525 into 219.5.
        EXPECT_EQ(tests.slot(2).factor, 219.5f);

        // 2.36 is stored as typed and shown with one decimal next time; "010" is octal.
        editRow(c, kGluRow);
        setText(c, testparam::Factor, "2.36");
        setText(c, testparam::SampleVolume, "010");
        // The field keeps the typed form; the octal reading to 8 happens at Save.
        EXPECT_EQ(text(topWindow(c), testparam::SampleVolume), "010");
        setText(c, testparam::ReagentVolume, "-5x");
        click(c, idc::Ok);
        EXPECT_EQ(tests.slot(2).factor, 2.36f);
        EXPECT_EQ(tests.slot(2).sampleVolume, 8);
        EXPECT_EQ(tests.slot(2).reagentVolume, 5); // digits only: "-" and "x" are not taken
        // Save updates the working copy together with the table.
        EXPECT_EQ(app.state().currentTest.factor, 2.36f);
        w = editRow(c, kGluRow);
        EXPECT_EQ(text(w, testparam::Factor), "2.4");
        EXPECT_EQ(text(w, testparam::SampleVolume), "8");
        // Cancel matters here: a Save would store the 2.4 now shown in place of 2.36.
        click(c, idc::Cancel);

        // PHOS's 450 nm is not offered: nothing is selected, and Save keeps 450.
        w = editRow(c, kPhosRow);
        // With no item selected the field is empty, so Save must tell "nothing chosen" from a
        // chosen wavelength, or the 450 would be lost.
        EXPECT_EQ(comboIndex(w, testparam::PrimaryWavelength), -1);
        EXPECT_EQ(text(w, testparam::PrimaryWavelength), "");
        click(c, idc::Ok);
        EXPECT_EQ(tests.slot(18).primaryWavelength, "450");
    });
}

TEST(TestParamScreen, UnitsSelectTheEqualItemBeforeAPrefixMatch) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        TestTable& tests = app.state().tests;
        // "U" is also the beginning of "U/L" at index 10. A search by prefix alone would stop
        // there instead of at the equal item, index 11.
        tests.slot(4).unit = "U";     // CL
        tests.slot(5).unit = "mEq/L"; // FE: no item begins with it
        QJsonObject w = editRow(c, 4);
        EXPECT_EQ(text(w, testparam::Units), "U");
        EXPECT_EQ(comboIndex(w, testparam::Units), 11);
        click(c, idc::Ok);
        EXPECT_EQ(tests.slot(4).unit, "U");

        w = editRow(c, 5);
        EXPECT_EQ(text(w, testparam::Units), "mEq/L");
        // No item fits, so none is selected, but the text itself is still shown.
        EXPECT_EQ(comboIndex(w, testparam::Units), -1);
        choose(c, testparam::TestMethodList, "Kinetics"); // the shown values are written again
        // Writing the fields again must not drop a unit that is missing from the list, nor swap it
        // for an item.
        EXPECT_EQ(text(topWindow(c), testparam::Units), "mEq/L");
        click(c, idc::Ok);
        EXPECT_EQ(tests.slot(5).unit, "mEq/L");

        w = editRow(c, 15); // GGT's "g/dL" is shown and saved as the list's "g/dl"
        // The match ignores case and the field takes the spelling of the item, so Save changes the
        // stored unit although the user touched nothing.
        EXPECT_EQ(text(w, testparam::Units), "g/dl");
        click(c, idc::Ok);
        EXPECT_EQ(tests.slot(15).unit, "g/dl");
    });
}

// Covers both places a new test can get: a gap left by a deletion, and the slot after the last
// one. On the way it meets the two refusals for the name.
TEST(TestParamScreen, NewTestsAreListedAtTheirSlotsAndANameIsTakenOnce) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        // Free the slot of CL (row 4).
        selectRows(c, selecttest::TestList, "4");
        click(c, selecttest::Delete);
        answer(c, "Yes");

        // Saved at once with an empty name, to reach the first refusal.
        click(c, selecttest::New);
        click(c, idc::Ok);
        EXPECT_EQ(dismissBox(c), "Please input test name!");
        setText(c, testparam::Name, "GLU");
        click(c, idc::Ok);
        EXPECT_EQ(dismissBox(c), "The test name already exists!");
        // A refused Save leaves the screen open, so the name can be corrected in place.
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::TestParam);
        setText(c, testparam::Name, "HDL");
        setText(c, testparam::Factor, "3.5");
        click(c, idc::Ok);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(w.value("dialog").toInt(), dlg::SelectTest);
        std::vector<std::string> list = testList(w);
        // 21 tests less CL plus HDL. HDL shows up at row 4 and not at the end because it took the
        // slot CL had left.
        ASSERT_EQ(list.size(), 21u);
        EXPECT_EQ(list[4], "HDL");
        EXPECT_EQ(app.state().tests.slot(4).factor, 3.5f);
        // After a new test is saved, Select Test comes back without a selection.
        EXPECT_EQ(text(w, selecttest::Selected), "");

        click(c, selecttest::New);
        setText(c, testparam::Name, "LDL");
        click(c, idc::Ok);
        list = testList(topWindow(c));
        // No gap is left this time, so LDL goes to slot 21, behind the default slots 0 to 20.
        ASSERT_EQ(list.size(), 22u);
        EXPECT_EQ(list[21], "LDL");
        // The refused attempt to reuse the name GLU did not move or replace the existing test.
        EXPECT_EQ(app.state().tests.find("GLU"), 2);
        EXPECT_EQ(app.state().tests.slot(21).name, "LDL");
    });
}

TEST(TestParamScreen, NewThenCancelLeavesNothingSelected) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        // GLU is selected beforehand to show that New drops the selection and that Cancel does not
        // bring it back.
        selectRows(c, selecttest::TestList, "2");
        click(c, selecttest::New);
        setText(c, testparam::Name, "TMP");
        click(c, idc::Cancel);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(w.value("dialog").toInt(), dlg::SelectTest);
        EXPECT_EQ(testList(w).size(), 21u);
        // The value -1 means not found: the name typed before Cancel reached no slot.
        EXPECT_EQ(app.state().tests.find("TMP"), -1);
        EXPECT_TRUE(control(w, selecttest::TestList).value("selected").toArray().isEmpty());
        // OK remains enabled although nothing is selected, so the click is accepted and the
        // message has to catch the empty choice.
        EXPECT_TRUE(enabled(w, 1));
        click(c, 1);
        EXPECT_EQ(dismissBox(c), "Please select test!");
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::SelectTest);
    });
}

TEST(TestParamScreen, TextFieldsTakeWhatFitsWhereTheyAreShown) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        click(c, selecttest::New);
        // Each text is longer than its field. What remains is 5 characters for the name, 20 for
        // the full name, 10 for the unit, 16 for the batch, 20 for the maker and 10 digits for the
        // volume.
        setText(c, testparam::Name, "ABCDEFGHIJ");
        setText(c, testparam::FullName, "Alanine aminotransferase (ALT)");
        setText(c, testparam::Units, "mmol/L per 24 h");
        setText(c, testparam::ReagentBatchNo, "LOT-2026-0001-0002-XYZ");
        setText(c, testparam::ReagentMaker, "Quorin Diagnostics Reagents Ltd.");
        setText(c, testparam::SampleVolume, "99999999999");
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, testparam::Name), "ABCDE");
        EXPECT_EQ(text(w, testparam::FullName), "Alanine aminotransfe");
        EXPECT_EQ(text(w, testparam::Units), "mmol/L per");
        EXPECT_EQ(text(w, testparam::ReagentBatchNo), "LOT-2026-0001-00");
        EXPECT_EQ(text(w, testparam::ReagentMaker), "Quorin Diagnostics R");
        EXPECT_EQ(text(w, testparam::SampleVolume), "9999999999");
        click(c, idc::Ok);
        // Slot 21 is the first free one behind the 21 default tests. The shortened texts are what
        // gets stored.
        EXPECT_EQ(app.state().tests.slot(21).name, "ABCDE");
        EXPECT_EQ(app.state().tests.slot(21).unit, "mmol/L per");
        // The ten nines left in the field, 9999999999, exceed the largest 32-bit int, 2147483647,
        // so the value is held at that limit instead of wrapping round.
        EXPECT_EQ(app.state().tests.slot(21).sampleVolume, 2147483647); // clamped
    });
}

TEST(TestParamScreen, AbsHasItsOwnLayout) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        const QJsonObject w = editRow(c, 0);
        ASSERT_EQ(w.value("dialog").toInt(), dlg::TestParam);
        // Below the name come two columns of three rows. Labels start at 48 and 398, their fields
        // at 250 and 600, and the rows lie 50 pixels apart from 200 on.
        const std::vector<std::pair<int, std::vector<int>>> placed{
            {testparam::NameLabel, {100, 120, 145, 26}},
            {testparam::Name, {250, 120, 110, 26}},
            {testparam::PrimaryLabel, {48, 200, 200, 26}},
            {testparam::PrimaryWavelength, {250, 200, 110, 26}},
            {testparam::TemperatureLabel, {48, 250, 200, 26}},
            {testparam::Temperature, {250, 250, 110, 26}},
            {testparam::MeasuringTimeLabel, {48, 300, 200, 26}},
            {testparam::MeasuringTime, {250, 300, 110, 26}},
            {testparam::BlankLabel, {398, 200, 200, 26}},
            {testparam::BlankMethodList, {600, 200, 110, 26}},
            {testparam::ReadPointsLabel, {398, 250, 200, 26}},
            {testparam::ReadPoints, {600, 250, 110, 26}},
            {testparam::AspirateLabel, {398, 300, 200, 26}},
            {testparam::AspirateVolume, {600, 300, 110, 26}},
        };
        for (const auto& [id, r] : placed) {
            EXPECT_TRUE(visible(w, id)) << id;
            EXPECT_EQ(rect(w, id), r) << id;
        }
        // ABS reuses the measuring time control as its read time, under another label. It is
        // enabled here, unlike in the blank record.
        EXPECT_EQ(text(w, testparam::MeasuringTimeLabel), "Read Time(S):");
        EXPECT_EQ(text(w, testparam::MeasuringTime), "10");
        EXPECT_TRUE(enabled(w, testparam::MeasuringTime));
        EXPECT_FALSE(enabled(w, testparam::Name));
        EXPECT_EQ(text(w, testparam::ReadPoints), "10");

        // Everything else is hidden, the header, frame, Save and Cancel aside.
        std::vector<int> shown;
        for (const QJsonValue v : w.value("controls").toArray())
            if (v.toObject().value("visible").toBool())
                shown.push_back(v.toObject().value("id").toInt());
        std::vector<int> expected{header::Logo, header::Title,    header::Thermometer, header::ClockButton,
                                  header::Lamp, header::Keyboard, header::Return,      header::Temperature,
                                  header::Time, header::Rule,     testparam::Group,    idc::Ok,
                                  idc::Cancel};
        // The placed controls are added from the table above, so a control added there is also
        // expected to be visible.
        for (const auto& [id, r] : placed)
            expected.push_back(id);
        // The order is ignored but the sets must agree both ways: one stray visible control fails
        // the test just as a missing one does.
        EXPECT_THAT(shown, ::testing::UnorderedElementsAreArray(expected));

        setText(c, testparam::MeasuringTime, "20");
        setText(c, testparam::ReadPoints, "30");
        click(c, idc::Ok);
        const TestDefinition& abs = app.state().tests.slot(0);
        EXPECT_EQ(abs.measuringTime, 20);
        EXPECT_EQ(abs.readPoints, 30);
        EXPECT_EQ(abs.name, "ABS");
        // The visible volume was left alone and the unit has no visible field in this layout. Save
        // must carry both through unchanged.
        EXPECT_EQ(abs.aspirateVolume, 500);
        EXPECT_EQ(abs.unit, "");
    });
}

// Changes the blank method in the middle of a run. The run, already waiting for Sample1, has to go
// back to water, take the reagent blank and only then return to the samples.
TEST(TestParamScreen, ParaWithAReagentBlankRunsTheBlankBeforeTheSamples) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openTestScreen(c, kGluRow);
        click(c, testrun::Aspirate);
        // The measurement takes until 2000 + 4000 = 6000, so this stops in the middle of it, where
        // "Para..." must be locked.
        wait(c, 2000);
        // A cancelled Para... leaves the run where it was.
        EXPECT_FALSE(enabled(topWindow(c), testrun::Para));
        wait(c, 4000);
        EXPECT_EQ(text(topWindow(c), testrun::Prompt), "Please aspirate Sample1");
        click(c, testrun::Para);
        click(c, idc::Cancel);
        // After Cancel the prompt is the same as before, so the water measurement does not have to
        // be repeated.
        EXPECT_EQ(text(topWindow(c), testrun::Prompt), "Please aspirate Sample1");

        click(c, testrun::Para);
        EXPECT_EQ(text(topWindow(c), testparam::Name), "GLU");
        choose(c, testparam::BlankMethodList, "Reagent blank");
        click(c, idc::Ok);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(w.value("dialog").toInt(), dlg::TestRun);
        EXPECT_EQ(text(w, testrun::BlankValue), "Reagent blank");
        // Saving with the new blank method sends the run back to its first step, although water
        // had already been measured.
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate distilled water!");
        // OK on the parameter screen writes to the table even when it was opened from the test
        // screen.
        EXPECT_EQ(app.state().tests.slot(2).blankMethod, ReagentBlank);

        // Two measurements follow, water and then the reagent blank; before the change, water
        // alone led to Sample1.
        click(c, testrun::Aspirate);
        wait(c, 6000);
        EXPECT_EQ(text(topWindow(c), testrun::Prompt), "Please aspirate Reagent blank!");
        click(c, testrun::Aspirate);
        wait(c, 6000);
        w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample1");
        EXPECT_EQ(text(w, testrun::SampleSn), "1");
        // Neither the water nor the blanks may count as a sample: number 1 is still to be
        // measured, and the sample table is still empty.
        EXPECT_EQ(app.state().samples.find("1"), -1);
        EXPECT_EQ(app.state().samples.firstFree(), 0);
    });
}

TEST(TestParamScreen, ParaWithASecondaryWavelengthPausesBeforeEachDonePrompt) {
    // Declared outside because both lambdas below write to or capture it and it is compared after
    // the program has ended.
    std::vector<std::pair<std::string, int>> pauses;
    runWithDriver(
        virtualOptions(),
        [&pauses](AnalyzerApp& app, AutomationClient& c) {
            finishStartup(c);
            openTestScreen(c, kGluRow);
            // Done before the first aspiration, so each measurement in this run uses the second
            // wavelength.
            click(c, testrun::Para);
            choose(c, testparam::SecondaryWavelength, "405");
            click(c, idc::Ok);
            QJsonObject w = topWindow(c);
            // The run picks up the saved change at once: both wavelength rows appear, 620 from the
            // test and 405 as just chosen.
            EXPECT_TRUE(visible(w, testrun::FirstRowLabel));
            EXPECT_TRUE(visible(w, testrun::FirstRowValue));
            EXPECT_EQ(text(w, testrun::FirstRowLabel), "Wavelength: ");
            EXPECT_EQ(text(w, testrun::FirstRowValue), "620");
            EXPECT_EQ(text(w, testrun::SecondRowLabel), "Secondary: ");
            EXPECT_EQ(text(w, testrun::SecondRowValue), "405");
            EXPECT_EQ(app.state().currentTest.secondaryWavelength, "405");

            // Each of the two aspirations below, water and Sample1, ends in one pause, which
            // accounts for the two entries expected at the end.
            click(c, testrun::Aspirate);
            wait(c, 6000);
            EXPECT_EQ(text(topWindow(c), testrun::Prompt), "Please aspirate Sample1");
            click(c, testrun::Aspirate);
            wait(c, 6000);
            EXPECT_EQ(text(topWindow(c), testrun::Prompt), "Please aspirate Sample2");
        },
        [&pauses](AnalyzerApp& app) {
            // The test screen's pauses only (start-up makes its own).
            app.ui().pauseObserver = [&pauses](Dialog& d, int ms) {
                // Filtering by dialog keeps pauses of other screens out of the count. The prompt
                // is read during the pause, so the record holds the text the user sees while
                // waiting.
                if (d.dialogTemplate().id == dlg::TestRun)
                    pauses.emplace_back(d.text(testrun::Prompt), ms);
            };
        });
    // The exact list checks the number of pauses too: a third one, or a missing one, fails.
    EXPECT_EQ(pauses, (std::vector<std::pair<std::string, int>>{{"Secondary Wavelength Test", 2000},
                                                                {"Secondary Wavelength Test", 2000}}));
}

// Tells apart three places where a value can be: the text in a field, the working copy
// currentTest, and the table slot. The smaller dialogs and Preview get as far as the working copy;
// Save on the parameter screen reaches the table.
TEST(TestParamScreen, QcCalibrationAndPreviewReachTheTableOnlyWithSave) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        const TestTable& tests = app.state().tests;
        editRow(c, kGluRow);
        // At this point the 9 exists in the field alone; Preview is what later puts it into the
        // working copy.
        setText(c, testparam::Factor, "9");

        click(c, testparam::CalibPara); // Calib. Para
        ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::CalibParam);
        setText(c, calibparam::Repeat, "3");
        // OK in the calibration dialog writes the working copy, so the repeat count is 3 there
        // while the table still has 1.
        click(c, 1);
        click(c, testparam::QcPara); // QC Para
        ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::QcParam);
        setText(c, qcparam::Mean1, "80");
        click(c, 1);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(w.value("dialog").toInt(), dlg::TestParam);
        // Opening and closing the two dialogs must not refill the fields from the working copy,
        // which would wipe out the unsaved 9.
        EXPECT_EQ(text(w, testparam::Factor), "9"); // what was typed stays
        EXPECT_EQ(app.state().currentTest.repeatTimes, 3);
        EXPECT_EQ(tests.slot(2).repeatTimes, 1);
        click(c, testparam::Preview); // Preview copies the shown values into the working copy only
        EXPECT_EQ(app.state().currentTest.factor, 9.0f);
        // The table still has the full 219.525, not even rounded, because nothing has been saved.
        EXPECT_EQ(tests.slot(2).factor, 219.525f);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview) << "the report's preview";
        click(c, 2);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::TestParam);

        // Cancel leaves the table alone; the working copy keeps what the dialogs wrote.
        click(c, idc::Cancel);
        EXPECT_EQ(tests.slot(2).repeatTimes, 1);
        EXPECT_EQ(tests.slot(2).qcMaterials[0].meanValue, 75.0f);
        // Cancel does not roll the working copy back; the 80 stays there until a test is loaded
        // again.
        EXPECT_EQ(app.state().currentTest.qcMaterials[0].meanValue, 80.0f);

        // Choosing the row again loads the working copy afresh from the table, which discards the
        // 3, the 80 and the 9 of the cancelled round.
        editRow(c, kGluRow);
        click(c, testparam::CalibPara);
        // The new values, 2 and 81, differ from the first round's 3 and 80, so anything left over
        // from it would be noticed.
        setText(c, calibparam::Repeat, "2");
        click(c, 1);
        click(c, testparam::QcPara);
        setText(c, qcparam::Mean1, "81");
        click(c, 1);
        click(c, idc::Ok);
        EXPECT_EQ(tests.slot(2).repeatTimes, 2);
        EXPECT_EQ(tests.slot(2).qcMaterials[0].meanValue, 81.0f);
        // Neither 9 nor 219.525: the field was filled from the table again, and Save stored it as
        // shown, with one decimal.
        EXPECT_EQ(tests.slot(2).factor, 219.5f);
    });
}

TEST(TestParamScreen, ATypedUnitIsNotCompleted) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        click(c, selecttest::New);
        setText(c, testparam::Name, "NEW");
        // The cast gives null if the top window is not a Dialog, and the check below then ends the
        // script before the pointer is used.
        auto* screen = dynamic_cast<Dialog*>(app.ui().windows.top());
        ASSERT_NE(screen, nullptr);
        // Qt widgets may be touched on the GUI thread alone, so the typing is handed over to it
        // instead of being done in the script.
        probe::onUi(screen, [screen] {
            QLineEdit* edit = screen->combo(testparam::Units)->lineEdit();
            edit->setFocus();
            // Real key strokes are sent because completion reacts to typing. The single letter is
            // the critical case: "U/L" comes before "U" in the list and would be the likely
            // completion.
            QTest::keyClicks(edit, "U");
        });
        EXPECT_EQ(text(topWindow(c), testparam::Units), "U");
        click(c, idc::Ok);
        // The stored unit is the letter as typed, with nothing added by the list.
        EXPECT_EQ(app.state().tests.slot(21).unit, "U");
    });
}

TEST(TestParamScreen, DecimalFieldsTakeTheLongestNumberTheyShow) {
    // The largest float, written with one decimal and its sign, is 42 characters: typing
    // stops there, and a value typed with an exponent shows again in full after a Save.
    const std::string largest = "-340282346638528859811704183484516925440.0";
    runWithDriver(virtualOptions(), [&largest](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        editRow(c, kGluRow);
        // Three digits too many: the field already holds its 42 characters after the text of
        // largest, so "123" is cut off.
        setText(c, testparam::RefUpper, largest + "123");
        // This short form names the same float as the long text. It tests the way back: 13
        // characters typed, 42 needed to show the value.
        setText(c, testparam::Factor, "-3.4028235e38");
        EXPECT_EQ(text(topWindow(c), testparam::RefUpper), largest);
        click(c, idc::Ok);
        EXPECT_EQ(app.state().tests.slot(2).factor, -3.4028235e38f);
        // Opened again so that both fields are filled from stored floats. The long text and the
        // exponent form must come out the same, with no digit lost at the end.
        const QJsonObject w = editRow(c, kGluRow);
        EXPECT_EQ(text(w, testparam::Factor), largest);
        EXPECT_EQ(text(w, testparam::RefUpper), largest);
        click(c, idc::Cancel);
    });
}

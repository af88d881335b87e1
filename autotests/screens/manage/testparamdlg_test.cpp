// The test parameter screen driven through the automation interface: what it shows for a
// new test, a default test and ABS, the test method rules, Save and its refusals, and what
// the test screen does with a test changed through "Para...".
#include "support/driver.h"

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

// Select Test.
constexpr int kTestList = 1217;
constexpr int kNew = 1003;
constexpr int kEdit = 1002;
constexpr int kDelete = 1004;

// Test Parameter.
constexpr int kTestParamDialog = 135;
constexpr int kName = 1029;
constexpr int kFullName = 1037;
constexpr int kUnits = 1030;
constexpr int kBatchNo = 1040;
constexpr int kMaker = 1038;
constexpr int kPrimary = 1031;
constexpr int kSecondary = 1033;
constexpr int kRefUpper = 1034;
constexpr int kRefLower = 1035;
constexpr int kTemperature = 1039;
constexpr int kMethod = 1055;
constexpr int kFactor = 1036;
constexpr int kDelay = 1041;
constexpr int kMeasuringTime = 1042;
constexpr int kBlank = 1056;
constexpr int kReadPoints = 1043;
constexpr int kSampleVol = 1046;
constexpr int kReagentVol = 1047;
constexpr int kAspirateVol = 1048;
constexpr int kLinearity = 1049;
constexpr int kLowerLimit = 1050;
constexpr int kLinearError = 1051;
constexpr int kSave = 1;
constexpr int kCancel = 2;

// Test screen.
constexpr int kPara = 1087;
constexpr int kAspirate = 1224;
constexpr int kPrompt = 1135;

constexpr int kGluRow = 2;
constexpr int kPhosRow = 18;

bool ok(const QJsonObject& answer) {
    return answer.value("ok").toBool();
}
QJsonObject setText(AutomationClient& c, int id, const std::string& value) {
    return send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(id) + ",\"text\":\"" + value + "\"}");
}
QJsonObject choose(AutomationClient& c, int id, const std::string& item) {
    return send(c, "{\"op\":\"select\",\"id\":" + std::to_string(id) + ",\"text\":\"" + item + "\"}");
}
int comboIndex(const QJsonObject& window, int id) {
    return control(window, id).value("index").toInt();
}
std::vector<std::string> items(const QJsonObject& window, int id) {
    std::vector<std::string> out;
    for (const QJsonValue v : control(window, id).value("items").toArray())
        out.push_back(v.toString().toStdString());
    return out;
}
std::vector<std::string> testList(const QJsonObject& window) {
    std::vector<std::string> out;
    for (const QJsonValue row : control(window, kTestList).value("rows").toArray())
        out.push_back(row.toArray().at(0).toString().toStdString());
    return out;
}
std::vector<int> rect(const QJsonObject& window, int id) {
    std::vector<int> out;
    for (const QJsonValue v : control(window, id).value("rect").toArray())
        out.push_back(v.toInt());
    return out;
}

// The message box on top, answered with OK; returns its text.
std::string dismissBox(AutomationClient& c) {
    const QJsonObject box = topWindow(c);
    EXPECT_EQ(box.value("class").toString(), "MessageBox");
    answer(c, "OK");
    return box.value("text").toString().toStdString();
}

// Started program, Select Test open.
void openSelectTest(AutomationClient& c) {
    finishStartup(c);
    click(c, 1083);
}

// From Select Test: the test parameter screen on that row of the test list.
QJsonObject editRow(AutomationClient& c, int row) {
    selectRows(c, kTestList, std::to_string(row));
    click(c, kEdit);
    return topWindow(c);
}

} // namespace

TEST(TestParamScreen, NewTestShowsTheBlankRecordWithNameEnabled) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openSelectTest(c);
        click(c, kNew);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(w.value("dialog").toInt(), kTestParamDialog);
        EXPECT_EQ(w.value("class").toString(), "TestParamDlg");
        EXPECT_EQ(text(w, 1015), "Test Parameter");
        EXPECT_FALSE(enabled(w, 1011));
        EXPECT_FALSE(enabled(w, 1012));

        EXPECT_EQ(items(w, kPrimary),
                  (std::vector<std::string>{"340", "405", "505", "546", "578", "620", "670"}));
        EXPECT_EQ(items(w, kSecondary),
                  (std::vector<std::string>{"None", "340", "405", "505", "546", "578", "620", "670"}));
        EXPECT_EQ(items(w, kTemperature), (std::vector<std::string>{"R.T.", "25C", "30C", "37C"}));
        EXPECT_EQ(items(w, kMethod), (std::vector<std::string>{"End-point", "Fixed-time", "Kinetics"}));
        EXPECT_EQ(items(w, kBlank), (std::vector<std::string>{"No blank", "Reagent blank", "Sample blank"}));
        EXPECT_EQ(items(w, kUnits), (std::vector<std::string>{"g/L", "g/dl", "mg/L", "ng/ml", "mg/dl",
                                                              "ug/dl", "mmol/L", "umol/L", "mol/L", "nmol/L",
                                                              "U/L", "U", "U/ml", "U/dl", "IU/L"}));

        const std::pair<int, const char*> shown[] = {
            {kName, ""},          {kFullName, ""},        {kUnits, ""},           {kBatchNo, ""},
            {kMaker, ""},         {kPrimary, "340"},      {kSecondary, "None"},   {kRefUpper, "0.0"},
            {kRefLower, "0.0"},   {kTemperature, "R.T."}, {kMethod, "End-point"}, {kFactor, "0.0"},
            {kDelay, "5"},        {kMeasuringTime, "0"},  {kBlank, "No blank"},   {kSampleVol, "500"},
            {kReagentVol, "10"},  {kAspirateVol, "500"},  {kLinearity, "0.0"},    {kLowerLimit, "0.0"},
            {kLinearError, "0.0"}};
        for (const auto& [id, value] : shown)
            EXPECT_EQ(text(w, id), value) << id;
        EXPECT_EQ(comboIndex(w, kUnits), -1);

        EXPECT_TRUE(enabled(w, kName));
        EXPECT_TRUE(enabled(w, kSecondary));
        EXPECT_FALSE(enabled(w, kMeasuringTime));
        EXPECT_FALSE(enabled(w, kLinearError));
        EXPECT_FALSE(visible(w, kReadPoints));
        for (int id : {1089, 1108, 1090, 1021, kSave, kCancel})
            EXPECT_TRUE(visible(w, id) && enabled(w, id)) << id;
    });
}

TEST(TestParamScreen, TestMethodGovernsSecondaryWavelengthMeasuringTimeAndLinearError) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openSelectTest(c);
        click(c, kNew);
        choose(c, kSecondary, "405");
        setText(c, kFullName, "typed before");

        EXPECT_TRUE(ok(choose(c, kMethod, "Kinetics")));
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, kLinearError), "15");
        EXPECT_TRUE(enabled(w, kLinearError));
        EXPECT_EQ(text(w, kSecondary), "None");
        EXPECT_FALSE(enabled(w, kSecondary));
        EXPECT_TRUE(enabled(w, kMeasuringTime));
        EXPECT_TRUE(enabled(w, kName));
        EXPECT_EQ(text(w, kFullName), "typed before");

        setText(c, kMeasuringTime, "12");
        choose(c, kMethod, "Fixed-time");
        w = topWindow(c);
        EXPECT_EQ(text(w, kLinearError), "");
        EXPECT_FALSE(enabled(w, kLinearError));
        EXPECT_EQ(text(w, kMeasuringTime), "12");

        choose(c, kMethod, "Kinetics");
        choose(c, kMethod, "End-point");
        w = topWindow(c);
        EXPECT_EQ(text(w, kLinearError), "");
        EXPECT_FALSE(enabled(w, kLinearError));
        EXPECT_EQ(text(w, kMeasuringTime), "0");
        EXPECT_FALSE(enabled(w, kMeasuringTime));
        EXPECT_EQ(text(w, kSecondary), "None");
        EXPECT_TRUE(enabled(w, kSecondary));
    });
}

TEST(TestParamScreen, SaveRoundsToWhatIsShownAndReadsIntegersAsTyped) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        const TestTable& tests = app.state().tests;

        // Unchanged: 219.525 is shown as 219.5 and saved as shown.
        QJsonObject w = editRow(c, kGluRow);
        EXPECT_EQ(text(w, kFactor), "219.5");
        EXPECT_FALSE(enabled(w, kName));
        click(c, kSave);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), 129);
        EXPECT_EQ(tests.slot(2).factor, 219.5f);

        // 2.36 is stored as typed and shown with one decimal next time; "010" is octal.
        editRow(c, kGluRow);
        setText(c, kFactor, "2.36");
        setText(c, kSampleVol, "010");
        EXPECT_EQ(text(topWindow(c), kSampleVol), "010");
        setText(c, kReagentVol, "-5x");
        click(c, kSave);
        EXPECT_EQ(tests.slot(2).factor, 2.36f);
        EXPECT_EQ(tests.slot(2).sampleVolume, 8);
        EXPECT_EQ(tests.slot(2).reagentVolume, 5); // digits only: "-" and "x" are not taken
        EXPECT_EQ(app.state().currentTest.factor, 2.36f);
        w = editRow(c, kGluRow);
        EXPECT_EQ(text(w, kFactor), "2.4");
        EXPECT_EQ(text(w, kSampleVol), "8");
        click(c, kCancel);

        // PHOS's 450 nm is not offered: nothing is selected, and Save keeps 450.
        w = editRow(c, kPhosRow);
        EXPECT_EQ(comboIndex(w, kPrimary), -1);
        EXPECT_EQ(text(w, kPrimary), "");
        click(c, kSave);
        EXPECT_EQ(tests.slot(18).primaryWavelength, "450");
    });
}

TEST(TestParamScreen, UnitsSelectTheEqualItemBeforeAPrefixMatch) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        TestTable& tests = app.state().tests;
        tests.slot(4).unit = "U";     // CL
        tests.slot(5).unit = "mEq/L"; // FE: no item begins with it
        QJsonObject w = editRow(c, 4);
        EXPECT_EQ(text(w, kUnits), "U");
        EXPECT_EQ(comboIndex(w, kUnits), 11);
        click(c, kSave);
        EXPECT_EQ(tests.slot(4).unit, "U");

        w = editRow(c, 5);
        EXPECT_EQ(text(w, kUnits), "mEq/L");
        EXPECT_EQ(comboIndex(w, kUnits), -1);
        choose(c, kMethod, "Kinetics"); // the shown values are written again
        EXPECT_EQ(text(topWindow(c), kUnits), "mEq/L");
        click(c, kSave);
        EXPECT_EQ(tests.slot(5).unit, "mEq/L");

        w = editRow(c, 15); // GGT's "g/dL" is shown and saved as the list's "g/dl"
        EXPECT_EQ(text(w, kUnits), "g/dl");
        click(c, kSave);
        EXPECT_EQ(tests.slot(15).unit, "g/dl");
    });
}

TEST(TestParamScreen, NewTestsAreListedAtTheirSlotsAndANameIsTakenOnce) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        // Free the slot of CL (row 4).
        selectRows(c, kTestList, "4");
        click(c, kDelete);
        answer(c, "Yes");

        click(c, kNew);
        click(c, kSave);
        EXPECT_EQ(dismissBox(c), "Please input test name!");
        setText(c, kName, "GLU");
        click(c, kSave);
        EXPECT_EQ(dismissBox(c), "The test name already exists!");
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), kTestParamDialog);
        setText(c, kName, "HDL");
        setText(c, kFactor, "3.5");
        click(c, kSave);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(w.value("dialog").toInt(), 129);
        std::vector<std::string> list = testList(w);
        ASSERT_EQ(list.size(), 21u);
        EXPECT_EQ(list[4], "HDL");
        EXPECT_EQ(app.state().tests.slot(4).factor, 3.5f);
        EXPECT_EQ(text(w, 1014), "");

        click(c, kNew);
        setText(c, kName, "LDL");
        click(c, kSave);
        list = testList(topWindow(c));
        ASSERT_EQ(list.size(), 22u);
        EXPECT_EQ(list[21], "LDL");
        EXPECT_EQ(app.state().tests.find("GLU"), 2);
        EXPECT_EQ(app.state().tests.slot(21).name, "LDL");
    });
}

TEST(TestParamScreen, NewThenCancelLeavesNothingSelected) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        selectRows(c, kTestList, "2");
        click(c, kNew);
        setText(c, kName, "TMP");
        click(c, kCancel);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(w.value("dialog").toInt(), 129);
        EXPECT_EQ(testList(w).size(), 21u);
        EXPECT_EQ(app.state().tests.find("TMP"), -1);
        EXPECT_TRUE(control(w, kTestList).value("selected").toArray().isEmpty());
        EXPECT_TRUE(enabled(w, 1));
        click(c, 1);
        EXPECT_EQ(dismissBox(c), "Please select test!");
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), 129);
    });
}

TEST(TestParamScreen, TextFieldsTakeWhatFitsWhereTheyAreShown) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        click(c, kNew);
        setText(c, kName, "ABCDEFGHIJ");
        setText(c, kFullName, "Alanine aminotransferase (ALT)");
        setText(c, kUnits, "mmol/L per 24 h");
        setText(c, kBatchNo, "LOT-2026-0001-0002-XYZ");
        setText(c, kMaker, "Quorin Diagnostics Reagents Ltd.");
        setText(c, kSampleVol, "99999999999");
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, kName), "ABCDE");
        EXPECT_EQ(text(w, kFullName), "Alanine aminotransfe");
        EXPECT_EQ(text(w, kUnits), "mmol/L per");
        EXPECT_EQ(text(w, kBatchNo), "LOT-2026-0001-00");
        EXPECT_EQ(text(w, kMaker), "Quorin Diagnostics R");
        EXPECT_EQ(text(w, kSampleVol), "9999999999");
        click(c, kSave);
        EXPECT_EQ(app.state().tests.slot(21).name, "ABCDE");
        EXPECT_EQ(app.state().tests.slot(21).unit, "mmol/L per");
        EXPECT_EQ(app.state().tests.slot(21).sampleVolume, 2147483647); // clamped
    });
}

TEST(TestParamScreen, AbsHasItsOwnLayout) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        const QJsonObject w = editRow(c, 0);
        ASSERT_EQ(w.value("dialog").toInt(), kTestParamDialog);
        const std::vector<std::pair<int, std::vector<int>>> placed{
            {1141, {100, 120, 145, 26}}, {kName, {250, 120, 110, 26}},
            {1230, {48, 200, 200, 26}},  {kPrimary, {250, 200, 110, 26}},
            {1231, {48, 250, 200, 26}},  {kTemperature, {250, 250, 110, 26}},
            {1070, {48, 300, 200, 26}},  {kMeasuringTime, {250, 300, 110, 26}},
            {1071, {398, 200, 200, 26}}, {kBlank, {600, 200, 110, 26}},
            {1232, {398, 250, 200, 26}}, {kReadPoints, {600, 250, 110, 26}},
            {1075, {398, 300, 200, 26}}, {kAspirateVol, {600, 300, 110, 26}},
        };
        for (const auto& [id, r] : placed) {
            EXPECT_TRUE(visible(w, id)) << id;
            EXPECT_EQ(rect(w, id), r) << id;
        }
        EXPECT_EQ(text(w, 1070), "Read Time(S):");
        EXPECT_EQ(text(w, kMeasuringTime), "10");
        EXPECT_TRUE(enabled(w, kMeasuringTime));
        EXPECT_FALSE(enabled(w, kName));
        EXPECT_EQ(text(w, kReadPoints), "10");

        // Everything else is hidden, the header, frame, Save and Cancel aside.
        std::vector<int> shown;
        for (const QJsonValue v : w.value("controls").toArray())
            if (v.toObject().value("visible").toBool())
                shown.push_back(v.toObject().value("id").toInt());
        std::vector<int> expected{1012, 1015, 1010, 1009, 1008, 1007, 1011, 1016, 1017, 1079, 1233, 1, 2};
        for (const auto& [id, r] : placed)
            expected.push_back(id);
        EXPECT_THAT(shown, ::testing::UnorderedElementsAreArray(expected));

        setText(c, kMeasuringTime, "20");
        setText(c, kReadPoints, "30");
        click(c, kSave);
        const TestDefinition& abs = app.state().tests.slot(0);
        EXPECT_EQ(abs.measuringTime, 20);
        EXPECT_EQ(abs.readPoints, 30);
        EXPECT_EQ(abs.name, "ABS");
        EXPECT_EQ(abs.aspirateVolume, 500);
        EXPECT_EQ(abs.unit, "");
    });
}

TEST(TestParamScreen, ParaWithAReagentBlankRunsTheBlankBeforeTheSamples) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openTestScreen(c, kGluRow);
        click(c, kAspirate);
        wait(c, 2000);
        // A cancelled Para... leaves the run where it was.
        EXPECT_FALSE(enabled(topWindow(c), kPara));
        wait(c, 4000);
        EXPECT_EQ(text(topWindow(c), kPrompt), "Please aspirate Sample1");
        click(c, kPara);
        click(c, kCancel);
        EXPECT_EQ(text(topWindow(c), kPrompt), "Please aspirate Sample1");

        click(c, kPara);
        EXPECT_EQ(text(topWindow(c), kName), "GLU");
        choose(c, kBlank, "Reagent blank");
        click(c, kSave);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(w.value("dialog").toInt(), 159);
        EXPECT_EQ(text(w, 1071), "Reagent blank");
        EXPECT_EQ(text(w, kPrompt), "Please aspirate distilled water!");
        EXPECT_EQ(app.state().tests.slot(2).blankMethod, ReagentBlank);

        click(c, kAspirate);
        wait(c, 6000);
        EXPECT_EQ(text(topWindow(c), kPrompt), "Please aspirate Reagent blank!");
        click(c, kAspirate);
        wait(c, 6000);
        w = topWindow(c);
        EXPECT_EQ(text(w, kPrompt), "Please aspirate Sample1");
        EXPECT_EQ(text(w, 1133), "1");
        EXPECT_EQ(app.state().samples.find("1"), -1);
        EXPECT_EQ(app.state().samples.firstFree(), 0);
    });
}

TEST(TestParamScreen, ParaWithASecondaryWavelengthPausesBeforeEachDonePrompt) {
    std::vector<std::pair<std::string, int>> pauses;
    runWithDriver(
        virtualOptions(),
        [&pauses](AnalyzerApp& app, AutomationClient& c) {
            finishStartup(c);
            openTestScreen(c, kGluRow);
            click(c, kPara);
            choose(c, kSecondary, "405");
            click(c, kSave);
            QJsonObject w = topWindow(c);
            EXPECT_TRUE(visible(w, 1013));
            EXPECT_TRUE(visible(w, 1148));
            EXPECT_EQ(text(w, 1013), "Wavelength: ");
            EXPECT_EQ(text(w, 1148), "620");
            EXPECT_EQ(text(w, 1014), "Secondary: ");
            EXPECT_EQ(text(w, 1143), "405");
            EXPECT_EQ(app.state().currentTest.secondaryWavelength, "405");

            click(c, kAspirate);
            wait(c, 6000);
            EXPECT_EQ(text(topWindow(c), kPrompt), "Please aspirate Sample1");
            click(c, kAspirate);
            wait(c, 6000);
            EXPECT_EQ(text(topWindow(c), kPrompt), "Please aspirate Sample2");
        },
        [&pauses](AnalyzerApp& app) {
            // The test screen's pauses only (start-up makes its own).
            app.ui().pauseObserver = [&pauses](Dialog& d, int ms) {
                if (d.dialogTemplate().id == 159)
                    pauses.emplace_back(d.text(kPrompt), ms);
            };
        });
    EXPECT_EQ(pauses, (std::vector<std::pair<std::string, int>>{{"Secondary Wavelength Test", 2000},
                                                                {"Secondary Wavelength Test", 2000}}));
}

TEST(TestParamScreen, QcCalibrationAndPreviewReachTheTableOnlyWithSave) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        const TestTable& tests = app.state().tests;
        editRow(c, kGluRow);
        setText(c, kFactor, "9");

        click(c, 1021); // Calib. Para
        ASSERT_EQ(topWindow(c).value("dialog").toInt(), 143);
        setText(c, 1082, "3");
        click(c, 1);
        click(c, 1090); // QC Para
        ASSERT_EQ(topWindow(c).value("dialog").toInt(), 162);
        setText(c, 1218, "80");
        click(c, 1);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(w.value("dialog").toInt(), kTestParamDialog);
        EXPECT_EQ(text(w, kFactor), "9"); // what was typed stays
        EXPECT_EQ(app.state().currentTest.repeatTimes, 3);
        EXPECT_EQ(tests.slot(2).repeatTimes, 1);
        click(c, 1089); // Preview copies the shown values into the working copy only
        EXPECT_EQ(app.state().currentTest.factor, 9.0f);
        EXPECT_EQ(tests.slot(2).factor, 219.525f);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), 163) << "the report's preview";
        click(c, 2);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), kTestParamDialog);

        // Cancel leaves the table alone; the working copy keeps what the dialogs wrote.
        click(c, kCancel);
        EXPECT_EQ(tests.slot(2).repeatTimes, 1);
        EXPECT_EQ(tests.slot(2).qcMaterials[0].meanValue, 75.0f);
        EXPECT_EQ(app.state().currentTest.qcMaterials[0].meanValue, 80.0f);

        editRow(c, kGluRow);
        click(c, 1021);
        setText(c, 1082, "2");
        click(c, 1);
        click(c, 1090);
        setText(c, 1218, "81");
        click(c, 1);
        click(c, kSave);
        EXPECT_EQ(tests.slot(2).repeatTimes, 2);
        EXPECT_EQ(tests.slot(2).qcMaterials[0].meanValue, 81.0f);
        EXPECT_EQ(tests.slot(2).factor, 219.5f);
    });
}

TEST(TestParamScreen, ATypedUnitIsNotCompleted) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        click(c, kNew);
        setText(c, kName, "NEW");
        auto* screen = dynamic_cast<Dialog*>(app.ui().windows.top());
        ASSERT_NE(screen, nullptr);
        probe::onUi(screen, [screen] {
            QLineEdit* edit = screen->combo(kUnits)->lineEdit();
            edit->setFocus();
            QTest::keyClicks(edit, "U");
        });
        EXPECT_EQ(text(topWindow(c), kUnits), "U");
        click(c, kSave);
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
        setText(c, kRefUpper, largest + "123");
        setText(c, kFactor, "-3.4028235e38");
        EXPECT_EQ(text(topWindow(c), kRefUpper), largest);
        click(c, kSave);
        EXPECT_EQ(app.state().tests.slot(2).factor, -3.4028235e38f);
        const QJsonObject w = editRow(c, kGluRow);
        EXPECT_EQ(text(w, kFactor), largest);
        EXPECT_EQ(text(w, kRefUpper), largest);
        click(c, kCancel);
    });
}

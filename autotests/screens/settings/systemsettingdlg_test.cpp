// The System Setting screen driven through the automation interface: the general settings
// with Edit, Save and Cancel, the user level, the program's clock, the value lists and the
// two maintenance panels.
#include "domain/core/systemsettings.h"
#include "settingsdriver.h"
#include "screens/settings/systemsettingdlg.h"

#include <gtest/gtest.h>

using namespace settingsdrive;

namespace {

constexpr int kSystemSetting = 152;
constexpr int kItemValue = 183;
constexpr int kHospital = 1118;
constexpr int kSn = 1119;
constexpr int kLamp = 1121;
constexpr int kPrinter = 1130;
constexpr int kPrintInSeries = 1045;
constexpr int kAstm = 1312;
constexpr int kRs232 = 1293;
constexpr int kRj45 = 1294;
constexpr int kFlowcell = 1245;
constexpr int kCuvette = 1246;
constexpr int kPositionCheck = 1265;
constexpr int kEdit = 1086;
constexpr int kSave = 1087;
constexpr int kCancel = 1088;
constexpr int kPrinterSet = 1094;
constexpr int kScreenCalibration = 1084;
constexpr int kIpSetting = 1083;
constexpr int kInstrumentMaintenance = 1085;
constexpr int kDataMaintenance = 1081;
constexpr int kFactorySetting = 1254;
constexpr int kCommTest = 1255;
constexpr int kPicker = 1131;
constexpr int kTimeEdit = 1089;
constexpr int kTimeSave = 1090;
constexpr int kTimeCancel = 1091;
constexpr int kParameter = 1123;
constexpr int kValues = 1124;
constexpr int kAddValue = 1092;
constexpr int kEditValue = 1126;
constexpr int kDeleteValue = 1093;
constexpr int kReturn = 1011;
constexpr int kHeaderTime = 1017;
constexpr int kItemTitle = 1152;
constexpr int kItemName = 1153;
constexpr int kItemAbbreviationLabel = 1154;
constexpr int kItemAbbreviation = 1155;

constexpr int kGeneralFields[] = {kHospital,      kSn,    kLamp,   kPrinter,   kPrintInSeries,
                                  kAstm,          kRs232, kRj45,   kFlowcell,  kCuvette,
                                  kPositionCheck, kSave,  kCancel, kPrinterSet};
constexpr int kEditedAtEveryLevel[] = {kHospital, kLamp,    kPrinter, kSave,          kCancel,
                                       kFlowcell, kCuvette, kAstm,    kPositionCheck, kRs232};
constexpr int kServiceButtons[] = {kCommTest, kFactorySetting, kScreenCalibration, kIpSetting, kRj45};

using Script = std::function<void(SystemSettingDlg&, AutomationClient&)>;

// Runs the screen on settings, driven by script; returns how its run ended.
int run(probe::Services& s, SystemSettings& settings, const Script& script) {
    SystemSettingDlg dialog(s.ui, settings);
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&result](int r) { result = r; });
    probe::runDriven(s, dialog, [&](AutomationClient& c) { script(dialog, c); });
    return result;
}
int run(SystemSettings& settings, const Script& script) {
    probe::Services s;
    return run(s, settings, script);
}

void expectStartValues(const QJsonObject& w) {
    EXPECT_EQ(dialogId(w), kSystemSetting);
    EXPECT_EQ(text(w, 1015), "System Setting");
    EXPECT_EQ(text(w, kHospital), "");
    EXPECT_EQ(text(w, kSn), "123456789");
    EXPECT_EQ(text(w, kLamp), "1800");
    EXPECT_EQ(control(w, kPrinter).value("items").toArray(),
              (QJsonArray{"Internal printer", "External printer"}));
    EXPECT_EQ(control(w, kPrinter).value("index").toInt(), 0);
    EXPECT_FALSE(checked(w, kPrintInSeries));
    EXPECT_TRUE(checked(w, kAstm));
    EXPECT_TRUE(checked(w, kRs232));
    EXPECT_FALSE(checked(w, kRj45));
    EXPECT_FALSE(checked(w, kFlowcell));
    EXPECT_TRUE(checked(w, kCuvette));
    EXPECT_TRUE(checked(w, kPositionCheck));
    for (int id : kGeneralFields)
        EXPECT_FALSE(enabled(w, id)) << id;
    for (int id : {kPicker, kTimeSave, kTimeCancel, kEditValue, kDeleteValue})
        EXPECT_FALSE(enabled(w, id)) << id;
    for (int id : {kEdit, kTimeEdit, kParameter, kValues, kAddValue, kInstrumentMaintenance, kDataMaintenance,
                   kReturn})
        EXPECT_TRUE(enabled(w, id)) << id;
}

// The caption of the window on top (the item dialog's caption is set by its opener).
std::string topCaption(AutomationClient& c) {
    return topWindow(c).value("caption").toString().toStdString();
}

// Add or Edit Value, then the texts typed and OK in the item dialog.
void typeValue(AutomationClient& c, const std::string& name, const std::string& abbreviation) {
    setText(c, kItemName, name);
    setText(c, kItemAbbreviation, abbreviation);
    click(c, 1);
}

} // namespace

TEST(SystemSettingScreen, OpensWithTheStartValuesDisabledUntilEdit) {
    SystemSettings settings;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        const QJsonObject w = topWindow(c);
        expectStartValues(w);
        for (int id : kServiceButtons)
            EXPECT_FALSE(visible(w, id)) << id;
        EXPECT_TRUE(visible(w, kInstrumentMaintenance));
        EXPECT_TRUE(visible(w, kDataMaintenance));
        EXPECT_EQ(control(w, kParameter).value("items").toArray(),
                  (QJsonArray{"Tested by", "Ref. by", "Dept."}));
        EXPECT_EQ(control(w, kParameter).value("index").toInt(), 0);
        const QJsonArray columns = control(w, kValues).value("columns").toArray();
        ASSERT_EQ(columns.size(), 3);
        EXPECT_EQ(columns[0].toObject().value("title").toString(), "Index");
        EXPECT_EQ(columns[0].toObject().value("width").toInt(), 0);
        EXPECT_EQ(columns[1].toObject().value("title").toString(), "abbr.");
        EXPECT_EQ(columns[2].toObject().value("title").toString(), "Name");
        EXPECT_NEAR(columns[2].toObject().value("width").toInt(),
                    3 * columns[1].toObject().value("width").toInt(), 3);
        EXPECT_TRUE(rows(w, kValues).empty());
        EXPECT_EQ(control(w, kPicker).value("text").toString().size(), 19); // MM-dd-yyyy HH:mm:ss

        click(c, kEdit);
        const QJsonObject e = topWindow(c);
        for (int id : kEditedAtEveryLevel)
            EXPECT_TRUE(enabled(e, id)) << id;
        for (int id : {kSn, kRj45, kPrintInSeries, kPrinterSet})
            EXPECT_FALSE(enabled(e, id)) << id;
    });
}

TEST(SystemSettingScreen, UserLevelDecidesTheServiceButtonsAndTheSn) {
    struct Case {
        int level;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {1, {}},
        {3, {kCommTest}},
        {4, {kCommTest, kFactorySetting, kScreenCalibration, kIpSetting, kRj45}},
    };
    for (const Case& k : cases) {
        SystemSettings settings;
        settings.userLevel = k.level;
        run(settings, [&k](SystemSettingDlg&, AutomationClient& c) {
            const QJsonObject w = topWindow(c);
            for (int id : kServiceButtons) {
                const bool expected = std::find(k.shown.begin(), k.shown.end(), id) != k.shown.end();
                EXPECT_EQ(visible(w, id), expected) << "level " << k.level << " id " << id;
            }
            click(c, kEdit);
            EXPECT_EQ(enabled(topWindow(c), kSn), k.level == 4) << k.level;
        });
    }
}

TEST(SystemSettingScreen, Rj45StaysDisabledWhileAstmModeIsChecked) {
    SystemSettings settings;
    settings.networkOptionsShown = 1;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        EXPECT_TRUE(visible(topWindow(c), kRj45));
        click(c, kEdit);
        EXPECT_FALSE(enabled(topWindow(c), kRj45));
        EXPECT_FALSE(ok(click(c, kRj45)));

        click(c, kAstm); // cleared: RJ45 may be chosen
        EXPECT_TRUE(enabled(topWindow(c), kRj45));
        click(c, kRj45);
        click(c, kAstm); // checked again: back to RS232
        const QJsonObject w = topWindow(c);
        EXPECT_FALSE(enabled(w, kRj45));
        EXPECT_TRUE(checked(w, kRs232));
    });
}

TEST(SystemSettingScreen, PrinterExtrasOnlyWithTheExternalPrinter) {
    SystemSettings settings;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, kEdit);
        for (int index : {1, 0, 1}) {
            selectIndex(c, kPrinter, index);
            const QJsonObject w = topWindow(c);
            EXPECT_EQ(enabled(w, kPrintInSeries), index == 1) << index;
            EXPECT_EQ(enabled(w, kPrinterSet), index == 1) << index;
        }
        // Saved with the external printer, a new Edit offers the extras at once.
        click(c, kPrintInSeries);
        click(c, kSave);
        EXPECT_FALSE(enabled(topWindow(c), kPrintInSeries));
        click(c, kEdit);
        EXPECT_TRUE(enabled(topWindow(c), kPrintInSeries));
        EXPECT_TRUE(enabled(topWindow(c), kPrinterSet));
    });
    EXPECT_EQ(settings.printerKind, 1);
    EXPECT_EQ(settings.printInSeries, 1);
}

TEST(SystemSettingScreen, SaveChecksInOrderAtTheirBoundaries) {
    SystemSettings settings;
    settings.userLevel = 4;
    run(settings, [&settings](SystemSettingDlg&, AutomationClient& c) {
        const std::string name50(50, 'H');
        struct Case {
            int field;
            std::string value;
            std::string refusal;
        };
        const Case cases[] = {
            {kLamp, "1799", "The lamp idle shut off time can't be less than 1800!"},
            {kLamp, "1800", ""},
            {kSn, "   ", "Please input the instrument SN!"},
            {kSn, "ABCDEFGHIJKLMNOP", "The instrument SN can't be more than 15 symbols!"},
            {kSn, "  ABCDEFGHIJKLMNO  ", ""},
            {kHospital, name50 + "H", "The hospital name can't be more than 50 letters!"},
            {kHospital, "  " + name50 + "  ", ""},
        };
        for (const Case& k : cases) {
            click(c, kEdit);
            setText(c, k.field, k.value);
            EXPECT_EQ(text(topWindow(c), k.field), k.value) << "the field takes more than its limit";
            click(c, kSave);
            EXPECT_EQ(answerBox(c), k.refusal) << k.value;
            const QJsonObject w = topWindow(c);
            EXPECT_EQ(w.value("focus").toInt(), k.refusal.empty() ? kEdit : k.field) << k.value;
            EXPECT_EQ(enabled(w, kSave), !k.refusal.empty()) << k.value;
            if (!k.refusal.empty())
                click(c, kCancel);
        }
        EXPECT_EQ(settings.hospitalName, name50);

        // An empty lamp time is not a number: the framework's prompt, nothing else.
        click(c, kEdit);
        setText(c, kLamp, "");
        click(c, kSave);
        EXPECT_NE(answerBox(c), "");
        EXPECT_EQ(answerBox(c), "");
        EXPECT_TRUE(enabled(topWindow(c), kSave));
    });
}

TEST(SystemSettingScreen, CancelShowsTheValuesAgain) {
    SystemSettings settings;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, kEdit);
        setText(c, kHospital, "Typed");
        setText(c, kLamp, "2400");
        click(c, kFlowcell);
        click(c, kCancel);
        const QJsonObject w = topWindow(c);
        expectStartValues(w);
        EXPECT_EQ(w.value("focus").toInt(), kEdit);
    });
    EXPECT_EQ(settings.hospitalName, "");
}

TEST(SystemSettingScreen, ReopeningShowsTheStartValuesWhileTheSavedOnesStay) {
    SystemSettings settings;
    const int result = run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, kEdit);
        setText(c, kHospital, " City Hospital ");
        setText(c, kLamp, "3600");
        selectIndex(c, kPrinter, 1);
        click(c, kSave);
        EXPECT_EQ(answerBox(c), "");
        EXPECT_TRUE(ok(click(c, kReturn)));
        EXPECT_TRUE(state(c).value("windows").toArray().isEmpty());
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(settings.hospitalName, "City Hospital");
    EXPECT_EQ(settings.printerKind, 1);

    run(settings, [](SystemSettingDlg&, AutomationClient& c) { expectStartValues(topWindow(c)); });
    EXPECT_EQ(settings.hospitalName, "City Hospital");
    EXPECT_EQ(settings.printerKind, 1);

    // Edit and Save on the start values store them.
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, kEdit);
        click(c, kSave);
    });
    EXPECT_EQ(settings.hospitalName, "");
    EXPECT_EQ(settings.printerKind, 0);
}

TEST(SystemSettingScreen, SavedTimeMovesTheProgramClockAndCancelFollowsItAgain) {
    probe::Services s;
    SystemSettings settings;
    run(s, settings, [&s](SystemSettingDlg&, AutomationClient& c) {
        wait(c, 200);
        QJsonObject all = state(c);
        EXPECT_EQ(control(top(all), kPicker).value("value"), all.value("time"));

        click(c, kTimeEdit);
        for (int id : {kPicker, kTimeSave, kTimeCancel})
            EXPECT_TRUE(enabled(topWindow(c), id)) << id;
        EXPECT_TRUE(ok(setDate(c, kPicker, "2027-03-04T10:20:30")));
        wait(c, 1000); // the picker is left alone while it is edited
        EXPECT_EQ(control(topWindow(c), kPicker).value("value").toString(), "2027-03-04T10:20:30");
        click(c, kTimeSave);
        all = state(c);
        EXPECT_EQ(all.value("time").toString(), "2027-03-04T10:20:30");
        EXPECT_EQ(text(top(all), kHeaderTime), "10:20:30");
        EXPECT_FALSE(enabled(top(all), kPicker));
        EXPECT_EQ(top(all).value("focus").toInt(), kTimeEdit);
        wait(c, 2000);
        all = state(c);
        EXPECT_EQ(all.value("time").toString(), "2027-03-04T10:20:32");
        EXPECT_EQ(text(top(all), kHeaderTime), "10:20:32");
        EXPECT_EQ(control(top(all), kPicker).value("value").toString(), "2027-03-04T10:20:32");

        click(c, kTimeEdit);
        setDate(c, kPicker, "2030-01-01T00:00:00");
        click(c, kTimeCancel);
        wait(c, 200);
        all = state(c);
        EXPECT_EQ(all.value("time").toString(), "2027-03-04T10:20:32");
        EXPECT_EQ(control(top(all), kPicker).value("value"), all.value("time"));
        EXPECT_FALSE(enabled(top(all), kTimeSave));
    });
    // Later screens and stored dates read the same clock.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(s.clock.nowSeconds()).toString("yyyy-MM-ddTHH:mm:ss"),
              "2027-03-04T10:20:32");
}

TEST(SystemSettingScreen, TheTimesSaveStopsAtAFieldTheFrameworkRefuses) {
    probe::Services s;
    SystemSettings settings;
    run(s, settings, [](SystemSettingDlg&, AutomationClient& c) {
        const std::string before = state(c).value("time").toString().toStdString();
        click(c, kEdit);
        setText(c, kLamp, "");
        click(c, kSave);
        EXPECT_EQ(answerBox(c), "Please enter an integer.");
        click(c, kTimeEdit);
        setDate(c, kPicker, "2030-06-01T12:00:00");
        click(c, kTimeSave);
        EXPECT_EQ(answerBox(c), "Please enter an integer.");
        const QJsonObject all = state(c);
        EXPECT_EQ(all.value("time").toString().toStdString(), before);
        EXPECT_TRUE(enabled(top(all), kTimeSave)) << "the time stays in editing";
        EXPECT_EQ(top(all).value("focus").toInt(), kLamp);

        // With the field mended the same Save sets the clock.
        setText(c, kLamp, "1800");
        click(c, kTimeSave);
        EXPECT_EQ(answerBox(c), "");
        EXPECT_EQ(state(c).value("time").toString(), "2030-06-01T12:00:00");
    });
}

TEST(SystemSettingScreen, ListCommandsReadTheTypingWhileARowChoiceReplacesIt) {
    using Command = std::function<void(AutomationClient&)>;
    const std::pair<const char*, Command> commands[] = {
        {"Add Value, item dialog cancelled",
         [](AutomationClient& c) {
             click(c, kAddValue);
             click(c, 2);
         }},
        {"Edit Value, item dialog cancelled",
         [](AutomationClient& c) {
             click(c, kEditValue);
             click(c, 2);
         }},
        {"Delete Value answered No",
         [](AutomationClient& c) {
             click(c, kDeleteValue);
             EXPECT_EQ(answerBox(c, "No"), "Sure to delete it?");
         }},
        {"parameter change", [](AutomationClient& c) { selectIndex(c, kParameter, 2); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        SystemSettings settings;
        settings.testedByList[0] = "Dr. Wu";
        run(settings, [&command](SystemSettingDlg&, AutomationClient& c) {
            click(c, kEdit);
            selectRows(c, kValues, "0");
            setText(c, kHospital, "Kept");
            command(c);
            ASSERT_EQ(dialogId(topWindow(c)), kSystemSetting);
            click(c, kCancel);
            EXPECT_EQ(text(topWindow(c), kHospital), "Kept");
        });
        EXPECT_EQ(settings.hospitalName, "") << "only Save stores";
    }

    // A row chosen shows the values as last read again; nothing stored changes.
    SystemSettings settings;
    settings.testedByList[0] = "Dr. Wu";
    settings.testedByList[1] = "Dr. Li";
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, kEdit);
        setText(c, kHospital, "Typed");
        setText(c, kLamp, "2400");
        selectRows(c, kValues, "1");
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, kHospital), "");
        EXPECT_EQ(text(w, kLamp), "1800");
        EXPECT_TRUE(enabled(w, kHospital)) << "editing goes on";

        // What a command read is what a later row choice shows.
        setText(c, kHospital, "Read");
        click(c, kAddValue);
        click(c, 2);
        setText(c, kHospital, "Later");
        selectRows(c, kValues, "0");
        w = topWindow(c);
        EXPECT_EQ(text(w, kHospital), "Read");
        EXPECT_TRUE(enabled(w, kEditValue));
    });
    EXPECT_EQ(settings.hospitalName, "");
}

TEST(SystemSettingScreen, AddEditAndDeleteChangeTheStoredList) {
    SystemSettings settings;
    run(settings, [&settings](SystemSettingDlg&, AutomationClient& c) {
        click(c, kAddValue);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), kItemValue);
        EXPECT_EQ(topCaption(c), "Add doctor");
        EXPECT_EQ(text(w, kItemTitle), "Doctor's name");
        EXPECT_EQ(text(w, kItemAbbreviationLabel), "abbr.");
        EXPECT_EQ(text(w, 1107), "");
        EXPECT_EQ(text(w, kItemName), "");
        EXPECT_EQ(w.value("focus").toInt(), kItemName);

        // Each refusal opens the dialog again with the trimmed texts.
        const std::string name31(31, 'n');
        struct Refused {
            std::string name, abbreviation, message;
        };
        for (const Refused& k :
             {Refused{"   ", "WU", "Please input the name!"},
              Refused{" " + name31 + " ", "WU", "The name can't be more than 30 letters!"},
              Refused{"Dr. Wu", " ABCDEFGHIJK ", "The abbreviation length can't be more than 10!"}}) {
            typeValue(c, k.name, k.abbreviation);
            EXPECT_EQ(answerBox(c), k.message);
            w = topWindow(c);
            ASSERT_EQ(dialogId(w), kItemValue) << k.message;
            EXPECT_EQ(text(w, kItemName), k.name == "   " ? "" : (k.name[0] == ' ' ? name31 : k.name));
            EXPECT_EQ(text(w, kItemAbbreviation), k.abbreviation == "WU" ? "WU" : "ABCDEFGHIJK");
        }
        typeValue(c, "  Dr. Wu ", " WU ");
        w = topWindow(c);
        ASSERT_EQ(dialogId(w), kSystemSetting);
        EXPECT_EQ(rows(w, kValues), (std::vector<std::vector<std::string>>{{"0", "WU", "Dr. Wu"}}));
        EXPECT_EQ(settings.testedByList[0], "Dr. Wu");
        EXPECT_EQ(settings.testedByList.abbreviations[0], "WU");

        click(c, kAddValue);
        typeValue(c, "Dr. Li", "");
        // Cancel in the dialog adds nothing.
        click(c, kAddValue);
        click(c, 2);
        EXPECT_EQ(usedEntries(settings.testedByList), (std::vector<std::string>{"Dr. Wu", "Dr. Li"}));

        EXPECT_FALSE(enabled(topWindow(c), kEditValue));
        selectRows(c, kValues, "0");
        EXPECT_TRUE(enabled(topWindow(c), kEditValue));
        EXPECT_TRUE(enabled(topWindow(c), kDeleteValue));
        click(c, kEditValue);
        w = topWindow(c);
        EXPECT_EQ(topCaption(c), "Edit doctor's name");
        EXPECT_EQ(text(w, kItemName), "Dr. Wu");
        EXPECT_EQ(text(w, kItemAbbreviation), "WU");
        typeValue(c, "", "W");
        EXPECT_EQ(answerBox(c), "Please input the name!");
        typeValue(c, "Dr. Wang", "WA");
        EXPECT_EQ(rows(topWindow(c), kValues),
                  (std::vector<std::vector<std::string>>{{"0", "WA", "Dr. Wang"}, {"0", "", "Dr. Li"}}));
        EXPECT_EQ(settings.testedByList.abbreviations[0], "WA");

        selectRows(c, kValues, "0");
        click(c, kDeleteValue);
        EXPECT_EQ(answerBox(c, "No"), "Sure to delete it?");
        EXPECT_EQ(rows(topWindow(c), kValues).size(), 2u);
        click(c, kDeleteValue);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to delete it?");
        w = topWindow(c);
        EXPECT_EQ(rows(w, kValues), (std::vector<std::vector<std::string>>{{"0", "", "Dr. Li"}}));
        EXPECT_FALSE(enabled(w, kDeleteValue));
        EXPECT_EQ(usedEntries(settings.testedByList), std::vector<std::string>{"Dr. Li"});
    });
    EXPECT_TRUE(usedEntries(settings.refByList).empty());
}

TEST(SystemSettingScreen, ParameterChangeShowsTheOtherList) {
    SystemSettings settings;
    settings.departmentList[0] = "Laboratory";
    settings.departmentList.abbreviations[0] = "LAB";
    run(settings, [&settings](SystemSettingDlg&, AutomationClient& c) {
        click(c, kAddValue);
        typeValue(c, "Dr. Wu", "");
        selectRows(c, kValues, "0");
        selectIndex(c, kParameter, 2);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(rows(w, kValues), (std::vector<std::vector<std::string>>{{"0", "LAB", "Laboratory"}}));
        EXPECT_FALSE(enabled(w, kEditValue));
        click(c, kAddValue);
        EXPECT_EQ(topCaption(c), "Add department");
        EXPECT_EQ(text(topWindow(c), kItemTitle), "Dept.");
        typeValue(c, "ICU", "");
        selectIndex(c, kParameter, 1);
        EXPECT_TRUE(rows(topWindow(c), kValues).empty());
        selectIndex(c, kParameter, 0);
        EXPECT_EQ(rows(topWindow(c), kValues), (std::vector<std::vector<std::string>>{{"0", "", "Dr. Wu"}}));
    });
    EXPECT_EQ(usedEntries(settings.departmentList), (std::vector<std::string>{"Laboratory", "ICU"}));
}

TEST(SystemSettingScreen, TheEleventhValueIsRefused) {
    SystemSettings settings;
    for (std::size_t i = 0; i < 9; ++i)
        settings.refByList[i] = "Dr. " + std::to_string(i);
    run(settings, [&settings](SystemSettingDlg&, AutomationClient& c) {
        selectIndex(c, kParameter, 1);
        click(c, kAddValue);
        typeValue(c, "Dr. Ten", "T");
        EXPECT_EQ(rows(topWindow(c), kValues).size(), 10u);
        click(c, kAddValue);
        EXPECT_EQ(answerBox(c), "Max 10 values in this list.");
        EXPECT_EQ(dialogId(topWindow(c)), kSystemSetting);
        EXPECT_EQ(settings.refByList[9], "Dr. Ten");
        // The clock runs on after the refusal.
        const std::string before = text(topWindow(c), kHeaderTime);
        wait(c, 1000);
        EXPECT_NE(text(topWindow(c), kHeaderTime), before);
    });
}

TEST(SystemSettingScreen, OpensBothMaintenancePanels) {
    SystemSettings settings;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, kInstrumentMaintenance);
        EXPECT_EQ(dialogId(topWindow(c)), 189);
        click(c, 2);
        click(c, kDataMaintenance);
        EXPECT_EQ(dialogId(topWindow(c)), 187);
        send(c, R"({"op":"close"})");
        EXPECT_EQ(dialogId(topWindow(c)), kSystemSetting);
    });
}

TEST(SystemSettingScreen, ButtonsTheUserLevelHidesRefuseAClick) {
    for (int level : {1, 4}) {
        SystemSettings settings;
        settings.userLevel = level;
        run(settings, [level](SystemSettingDlg&, AutomationClient& c) {
            for (int id : {kFactorySetting, kCommTest, kIpSetting, kScreenCalibration}) {
                const QJsonObject answer = click(c, id);
                EXPECT_EQ(ok(answer), level == 4) << "level " << level << " id " << id;
                if (level != 4) {
                    EXPECT_TRUE(answer.value("error").toString().contains("hidden")) << id;
                }
            }
        });
    }
}

TEST(SystemSettingScreen, TheSystemTimeTakesOnlyDatesTheProgramKeeps) {
    probe::Services s;
    SystemSettings settings;
    run(s, settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, kTimeEdit);
        for (const char* outside :
             {"0001-01-01T00:00:00", "1999-12-31T23:59:59", "2036-01-01T00:00:00", "9999-12-31T23:59:59"}) {
            const QJsonObject answer = setDate(c, kPicker, outside);
            EXPECT_FALSE(ok(answer)) << outside;
            EXPECT_EQ(answer.value("error").toString(),
                      "date-time picker 1131 takes 2000-01-01T00:00:00 to 2035-12-31T23:59:59");
        }
        EXPECT_TRUE(ok(setDate(c, kPicker, "2035-12-31T23:59:59")));
        click(c, kTimeSave);
        wait(c, 1000);
        // The picker shows the clock past the dates it offers.
        const QJsonObject all = state(c);
        EXPECT_EQ(all.value("time").toString(), "2036-01-01T00:00:00");
        EXPECT_EQ(text(top(all), kHeaderTime), "00:00:00");
        EXPECT_EQ(control(top(all), kPicker).value("value").toString(), "2036-01-01T00:00:00");
        click(c, kTimeEdit);
        EXPECT_FALSE(ok(setDate(c, kPicker, "2036-01-01T00:00:01")));
    });
}

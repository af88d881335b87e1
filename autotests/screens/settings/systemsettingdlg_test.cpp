// The System Setting screen driven through the automation interface: the general settings
// with Edit, Save and Cancel, the user level, the program's clock, the value lists and the
// two maintenance panels.
#include "domain/core/systemsettings.h"
#include "ids/common.h"
#include "ids/settings.h"
#include "screens/settings/systemsettingdlg.h"
#include "settingsdriver.h"

#include <gtest/gtest.h>

using namespace settingsdrive;

namespace {

// expectStartValues wants these disabled, both on opening and after Cancel, which is why Save and
// Cancel stand among the fields.
constexpr int kGeneralFields[] = {
    systemsetting::HospitalName, systemsetting::InstrumentSn,  systemsetting::LampIdleTime,
    systemsetting::Printer,      systemsetting::PrintInSeries, systemsetting::AstmMode,
    systemsetting::Rs232,        systemsetting::Rj45,          systemsetting::Flowcell,
    systemsetting::Cuvette,      systemsetting::PositionCheck, systemsetting::Save,
    systemsetting::Cancel,       systemsetting::PrinterSet};
// Ten of the fourteen general fields. The other four need more than Edit: InstrumentSn a user
// level, Rj45 a cleared AstmMode, PrintInSeries and PrinterSet the external printer.
constexpr int kEditedAtEveryLevel[] = {systemsetting::HospitalName,  systemsetting::LampIdleTime,
                                       systemsetting::Printer,       systemsetting::Save,
                                       systemsetting::Cancel,        systemsetting::Flowcell,
                                       systemsetting::Cuvette,       systemsetting::AstmMode,
                                       systemsetting::PositionCheck, systemsetting::Rs232};
// Tested for visibility rather than for being enabled. Rj45 is a field as well, so it also stands
// in kGeneralFields.
constexpr int kServiceButtons[] = {systemsetting::CommTest, systemsetting::FactorySetting,
                                   systemsetting::ScreenCalibration, systemsetting::IpSetting,
                                   systemsetting::Rj45};

using Script = std::function<void(SystemSettingDlg&, AutomationClient&)>;

// Runs the screen on settings, driven by script; returns how its run ended.
int run(probe::Services& s, SystemSettings& settings, const Script& script) {
    // The dialog lives for this one run while settings belongs to the caller, so a test can
    // inspect what was stored afterwards or open the screen again on the same settings.
    SystemSettingDlg dialog(s.ui, settings);
    // Stays -1 if the dialog never reports finished, which keeps that case apart from a run that
    // ended with IDCANCEL.
    int result = -1;
    QObject::connect(&dialog, &QDialog::finished, [&result](int r) { result = r; });
    probe::runDriven(s, dialog, [&](AutomationClient& c) { script(dialog, c); });
    return result;
}
// For tests that need nothing from the services once the run is over. Those that read the clock
// afterwards make their own Services and call the other overload.
int run(SystemSettings& settings, const Script& script) {
    probe::Services s;
    return run(s, settings, script);
}

// These are the screen's fixed start values, not a copy of the stored settings: the reopening test
// saves "City Hospital" and still expects an empty name here. It also serves after Cancel, so it
// holds only for a screen on which no list command has read changed fields and no row is selected.
void expectStartValues(const QJsonObject& w) {
    EXPECT_EQ(dialogId(w), dlg::SystemSetting);
    EXPECT_EQ(text(w, header::Title), "System Setting");
    EXPECT_EQ(text(w, systemsetting::HospitalName), "");
    EXPECT_EQ(text(w, systemsetting::InstrumentSn), "123456789");
    EXPECT_EQ(text(w, systemsetting::LampIdleTime), "1800");
    EXPECT_EQ(control(w, systemsetting::Printer).value("items").toArray(),
              (QJsonArray{"Internal printer", "External printer"}));
    EXPECT_EQ(control(w, systemsetting::Printer).value("index").toInt(), 0);
    EXPECT_FALSE(checked(w, systemsetting::PrintInSeries));
    EXPECT_TRUE(checked(w, systemsetting::AstmMode));
    EXPECT_TRUE(checked(w, systemsetting::Rs232));
    EXPECT_FALSE(checked(w, systemsetting::Rj45));
    EXPECT_FALSE(checked(w, systemsetting::Flowcell));
    EXPECT_TRUE(checked(w, systemsetting::Cuvette));
    EXPECT_TRUE(checked(w, systemsetting::PositionCheck));
    for (int id : kGeneralFields)
        EXPECT_FALSE(enabled(w, id)) << id;
    // The time has its own Edit, Save and Cancel, separate from the general ones. EditValue and
    // DeleteValue are disabled here because no row of the value list is chosen.
    for (int id : {systemsetting::Picker, systemsetting::TimeSave, systemsetting::TimeCancel,
                   systemsetting::EditValue, systemsetting::DeleteValue})
        EXPECT_FALSE(enabled(w, id)) << id;
    for (int id : {systemsetting::Edit, systemsetting::TimeEdit, systemsetting::Parameter,
                   systemsetting::Values, systemsetting::AddValue, systemsetting::InstrumentMaintenance,
                   systemsetting::DataMaintenance, header::Return})
        EXPECT_TRUE(enabled(w, id)) << id;
}

// The caption of the window on top (the item dialog's caption is set by its opener).
std::string topCaption(AutomationClient& c) {
    return topWindow(c).value("caption").toString().toStdString();
}

// Add or Edit Value, then the texts typed and OK in the item dialog.
void typeValue(AutomationClient& c, const std::string& name, const std::string& abbreviation) {
    // Both texts replace what the dialog shows, so editing an entry needs both given again, and ""
    // clears one. A refused text leaves a message box on top, so the caller checks for that or for
    // the changed list.
    setText(c, itemvalue::Name, name);
    setText(c, itemvalue::Abbreviation, abbreviation);
    click(c, 1);
}

} // namespace

// Default settings stand for the lowest rights: the service buttons are hidden and the serial
// number stays locked even after Edit.
TEST(SystemSettingScreen, OpensWithTheStartValuesDisabledUntilEdit) {
    SystemSettings settings;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        const QJsonObject w = topWindow(c);
        expectStartValues(w);
        for (int id : kServiceButtons)
            EXPECT_FALSE(visible(w, id)) << id;
        EXPECT_TRUE(visible(w, systemsetting::InstrumentMaintenance));
        EXPECT_TRUE(visible(w, systemsetting::DataMaintenance));
        EXPECT_EQ(control(w, systemsetting::Parameter).value("items").toArray(),
                  (QJsonArray{"Tested by", "Ref. by", "Dept."}));
        EXPECT_EQ(control(w, systemsetting::Parameter).value("index").toInt(), 0);
        const QJsonArray columns = control(w, systemsetting::Values).value("columns").toArray();
        ASSERT_EQ(columns.size(), 3);
        EXPECT_EQ(columns[0].toObject().value("title").toString(), "Index");
        // Zero width hides the Index column from the user, yet its cell is still reported, so the
        // rows compared in the list tests have three cells and begin with "0".
        EXPECT_EQ(columns[0].toObject().value("width").toInt(), 0);
        EXPECT_EQ(columns[1].toObject().value("title").toString(), "abbr.");
        EXPECT_EQ(columns[2].toObject().value("title").toString(), "Name");
        // Widths are whole pixels. A fraction lost from the abbreviation column counts three times
        // in the product, hence the slack of 3.
        EXPECT_NEAR(columns[2].toObject().value("width").toInt(),
                    3 * columns[1].toObject().value("width").toInt(), 3);
        EXPECT_TRUE(rows(w, systemsetting::Values).empty());
        // The text follows the running clock, so its length is compared instead: 10 characters of
        // date, a blank and 8 of time.
        EXPECT_EQ(control(w, systemsetting::Picker).value("text").toString().size(),
                  19); // MM-dd-yyyy HH:mm:ss

        click(c, systemsetting::Edit);
        const QJsonObject e = topWindow(c);
        for (int id : kEditedAtEveryLevel)
            EXPECT_TRUE(enabled(e, id)) << id;
        // Edit alone does not open these: the level is too low for the serial number, ASTM mode is
        // checked, and the internal printer is chosen.
        for (int id : {systemsetting::InstrumentSn, systemsetting::Rj45, systemsetting::PrintInSeries,
                       systemsetting::PrinterSet})
            EXPECT_FALSE(enabled(e, id)) << id;
    });
}

// Level 3 adds the communication test alone; level 4 adds the rest and opens the serial number for
// editing.
TEST(SystemSettingScreen, UserLevelDecidesTheServiceButtonsAndTheSn) {
    struct Case {
        int level;
        std::vector<int> shown;
    };
    const Case cases[] = {
        {1, {}},
        {3, {systemsetting::CommTest}},
        {4,
         {systemsetting::CommTest, systemsetting::FactorySetting, systemsetting::ScreenCalibration,
          systemsetting::IpSetting, systemsetting::Rj45}},
    };
    for (const Case& k : cases) {
        // Fresh settings for each level, so nothing from one case can carry over to the next.
        SystemSettings settings;
        settings.userLevel = k.level;
        run(settings, [&k](SystemSettingDlg&, AutomationClient& c) {
            const QJsonObject w = topWindow(c);
            for (int id : kServiceButtons) {
                // Hidden buttons are checked as well as shown ones, so a button that appears at
                // too low a level fails the test too.
                const bool expected = std::find(k.shown.begin(), k.shown.end(), id) != k.shown.end();
                EXPECT_EQ(visible(w, id), expected) << "level " << k.level << " id " << id;
            }
            click(c, systemsetting::Edit);
            // Asked after Edit, because before it the serial number is disabled at every level and
            // the check would tell nothing.
            EXPECT_EQ(enabled(topWindow(c), systemsetting::InstrumentSn), k.level == 4) << k.level;
        });
    }
}

TEST(SystemSettingScreen, Rj45StaysDisabledWhileAstmModeIsChecked) {
    SystemSettings settings;
    // Shows RJ45 without raising the user level, which keeps the test on the link between ASTM
    // mode and the connection.
    settings.networkOptionsShown = 1;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        EXPECT_TRUE(visible(topWindow(c), systemsetting::Rj45));
        click(c, systemsetting::Edit);
        EXPECT_FALSE(enabled(topWindow(c), systemsetting::Rj45));
        // The click on a disabled control is answered with ok false, so the choice stays on RS232.
        EXPECT_FALSE(ok(click(c, systemsetting::Rj45)));

        click(c, systemsetting::AstmMode); // cleared: RJ45 may be chosen
        EXPECT_TRUE(enabled(topWindow(c), systemsetting::Rj45));
        click(c, systemsetting::Rj45);
        click(c, systemsetting::AstmMode); // checked again: back to RS232
        const QJsonObject w = topWindow(c);
        EXPECT_FALSE(enabled(w, systemsetting::Rj45));
        // RJ45 was chosen just before. Checking ASTM mode must move the choice as well as disable
        // the control, or a disabled option would remain the chosen one.
        EXPECT_TRUE(checked(w, systemsetting::Rs232));
    });
}

TEST(SystemSettingScreen, PrinterExtrasOnlyWithTheExternalPrinter) {
    SystemSettings settings;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, systemsetting::Edit);
        // Going 1, 0, 1 shows the extras switching on, off and on again, and ends on the external
        // printer, which the Save below has to store.
        for (int index : {1, 0, 1}) {
            selectIndex(c, systemsetting::Printer, index);
            const QJsonObject w = topWindow(c);
            EXPECT_EQ(enabled(w, systemsetting::PrintInSeries), index == 1) << index;
            EXPECT_EQ(enabled(w, systemsetting::PrinterSet), index == 1) << index;
        }
        // Saved with the external printer, a new Edit offers the extras at once.
        click(c, systemsetting::PrintInSeries);
        click(c, systemsetting::Save);
        // Save ends editing, so the extras are disabled together with the other fields even though
        // the external printer remains chosen.
        EXPECT_FALSE(enabled(topWindow(c), systemsetting::PrintInSeries));
        click(c, systemsetting::Edit);
        EXPECT_TRUE(enabled(topWindow(c), systemsetting::PrintInSeries));
        EXPECT_TRUE(enabled(topWindow(c), systemsetting::PrinterSet));
    });
    // The series box began unchecked, so the single click on it is stored as 1.
    EXPECT_EQ(settings.printerKind, 1);
    EXPECT_EQ(settings.printInSeries, 1);
}

// One screen runs through all cases, so an accepted value stays in place for the following ones.
// Each case changes one field, which leaves that field as the only possible reason for a refusal.
TEST(SystemSettingScreen, SaveChecksInOrderAtTheirBoundaries) {
    SystemSettings settings;
    // The serial number can be typed into at level 4; at a lower level its cases could not be set
    // up.
    settings.userLevel = 4;
    run(settings, [&settings](SystemSettingDlg&, AutomationClient& c) {
        const std::string name50(50, 'H');
        struct Case {
            int field;
            std::string value;
            std::string refusal;
        };
        // Limits apply to the trimmed text. The 16 letters up to P are refused, while 15 letters
        // with two blanks on either side, 19 characters typed, pass. Likewise 51 letters of a
        // hospital name are refused and 50 with four blanks around them are accepted. A serial
        // number of blanks alone counts as empty.
        const Case cases[] = {
            {systemsetting::LampIdleTime, "1799", "The lamp idle shut off time can't be less than 1800!"},
            {systemsetting::LampIdleTime, "1800", ""},
            {systemsetting::InstrumentSn, "   ", "Please input the instrument SN!"},
            {systemsetting::InstrumentSn, "ABCDEFGHIJKLMNOP",
             "The instrument SN can't be more than 15 symbols!"},
            {systemsetting::InstrumentSn, "  ABCDEFGHIJKLMNO  ", ""},
            {systemsetting::HospitalName, name50 + "H", "The hospital name can't be more than 50 letters!"},
            {systemsetting::HospitalName, "  " + name50 + "  ", ""},
        };
        for (const Case& k : cases) {
            click(c, systemsetting::Edit);
            setText(c, k.field, k.value);
            // The field must hold the overlong text unshortened. If typing stopped at the limit,
            // the check made by Save could not be reached.
            EXPECT_EQ(text(topWindow(c), k.field), k.value) << "the field takes more than its limit";
            click(c, systemsetting::Save);
            // answerBox gives "" when no message is open, so an empty refusal also proves that
            // Save raised no message.
            EXPECT_EQ(answerBox(c), k.refusal) << k.value;
            const QJsonObject w = topWindow(c);
            // A refusal puts the focus on the field to correct; a successful Save hands it back to
            // Edit.
            EXPECT_EQ(w.value("focus").toInt(), k.refusal.empty() ? systemsetting::Edit : k.field) << k.value;
            EXPECT_EQ(enabled(w, systemsetting::Save), !k.refusal.empty()) << k.value;
            // A refused Save leaves editing on, so Cancel has to end it before the next case can
            // click Edit. After a success editing has ended already.
            if (!k.refusal.empty())
                click(c, systemsetting::Cancel);
        }
        // The four blanks typed around the name are gone from the stored value.
        EXPECT_EQ(settings.hospitalName, name50);

        // An empty lamp time is not a number: the framework's prompt, nothing else.
        click(c, systemsetting::Edit);
        setText(c, systemsetting::LampIdleTime, "");
        click(c, systemsetting::Save);
        // The first call takes the prompt away and the second finds nothing on top, so exactly one
        // message came up. Editing is still on afterwards.
        EXPECT_NE(answerBox(c), "");
        EXPECT_EQ(answerBox(c), "");
        EXPECT_TRUE(enabled(topWindow(c), systemsetting::Save));
    });
}

// No list command runs between typing and Cancel, so the values last read are still the start
// values. The list command test shows how that changes once a command has read the fields.
TEST(SystemSettingScreen, CancelShowsTheValuesAgain) {
    SystemSettings settings;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, systemsetting::Edit);
        setText(c, systemsetting::HospitalName, "Typed");
        setText(c, systemsetting::LampIdleTime, "2400");
        // Moves the choice away from the cuvette, so expectStartValues also proves that Cancel
        // restores the choice and not just the texts.
        click(c, systemsetting::Flowcell);
        click(c, systemsetting::Cancel);
        const QJsonObject w = topWindow(c);
        expectStartValues(w);
        EXPECT_EQ(w.value("focus").toInt(), systemsetting::Edit);
    });
    // Nothing was saved, so the typed name must not have reached the settings either.
    EXPECT_EQ(settings.hospitalName, "");
}

// Three runs share one settings object: the first saves, the second only opens the screen, the
// third saves what the screen shows.
TEST(SystemSettingScreen, ReopeningShowsTheStartValuesWhileTheSavedOnesStay) {
    SystemSettings settings;
    const int result = run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, systemsetting::Edit);
        setText(c, systemsetting::HospitalName, " City Hospital ");
        setText(c, systemsetting::LampIdleTime, "3600");
        selectIndex(c, systemsetting::Printer, 1);
        click(c, systemsetting::Save);
        // No message means that Save went through; otherwise the screen could be left with nothing
        // stored.
        EXPECT_EQ(answerBox(c), "");
        EXPECT_TRUE(ok(click(c, header::Return)));
        EXPECT_TRUE(state(c).value("windows").toArray().isEmpty());
    });
    // Return ends the screen with the cancel result, yet the values stay stored, because Save had
    // written them before. A caller can't tell from the result whether something was saved.
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(settings.hospitalName, "City Hospital");
    EXPECT_EQ(settings.printerKind, 1);

    run(settings, [](SystemSettingDlg&, AutomationClient& c) { expectStartValues(topWindow(c)); });
    // Opening the screen shows an empty name and printer 0, but merely showing them must not write
    // them back.
    EXPECT_EQ(settings.hospitalName, "City Hospital");
    EXPECT_EQ(settings.printerKind, 1);

    // Edit and Save on the start values store them.
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, systemsetting::Edit);
        click(c, systemsetting::Save);
    });
    // The screen does not load the stored values, so a Save without any typing puts "" over "City
    // Hospital" and printer 0 over 1.
    EXPECT_EQ(settings.hospitalName, "");
    EXPECT_EQ(settings.printerKind, 0);
}

TEST(SystemSettingScreen, SavedTimeMovesTheProgramClockAndCancelFollowsItAgain) {
    // Kept outside the run because the clock is read once more after the screen has closed.
    probe::Services s;
    SystemSettings settings;
    run(s, settings, [&s](SystemSettingDlg&, AutomationClient& c) {
        // Gives the picker time to follow the clock before the two are compared.
        wait(c, 200);
        QJsonObject all = state(c);
        // Both values come from the same state answer, so the clock can't move on between reading
        // one and the other.
        EXPECT_EQ(control(top(all), systemsetting::Picker).value("value"), all.value("time"));

        click(c, systemsetting::TimeEdit);
        for (int id : {systemsetting::Picker, systemsetting::TimeSave, systemsetting::TimeCancel})
            EXPECT_TRUE(enabled(topWindow(c), id)) << id;
        EXPECT_TRUE(ok(setDate(c, systemsetting::Picker, "2027-03-04T10:20:30")));
        wait(c, 1000); // the picker is left alone while it is edited
        // A whole second has passed, so a picker still tied to the clock would have lost the typed
        // time by now.
        EXPECT_EQ(control(topWindow(c), systemsetting::Picker).value("value").toString(),
                  "2027-03-04T10:20:30");
        click(c, systemsetting::TimeSave);
        all = state(c);
        // The second spent waiting during editing is not added: the clock starts from the picker's
        // value at the moment of Save.
        EXPECT_EQ(all.value("time").toString(), "2027-03-04T10:20:30");
        EXPECT_EQ(text(top(all), header::Time), "10:20:30");
        EXPECT_FALSE(enabled(top(all), systemsetting::Picker));
        EXPECT_EQ(top(all).value("focus").toInt(), systemsetting::TimeEdit);
        wait(c, 2000);
        all = state(c);
        // Two seconds of waiting take 10:20:30 to 10:20:32, in the clock, the header and the
        // picker alike, so the picker follows again once editing ends.
        EXPECT_EQ(all.value("time").toString(), "2027-03-04T10:20:32");
        EXPECT_EQ(text(top(all), header::Time), "10:20:32");
        EXPECT_EQ(control(top(all), systemsetting::Picker).value("value").toString(), "2027-03-04T10:20:32");

        click(c, systemsetting::TimeEdit);
        setDate(c, systemsetting::Picker, "2030-01-01T00:00:00");
        click(c, systemsetting::TimeCancel);
        // Long enough for the picker to catch up, yet short enough to stay within the same second,
        // so 10:20:32 is still expected.
        wait(c, 200);
        all = state(c);
        EXPECT_EQ(all.value("time").toString(), "2027-03-04T10:20:32");
        // The 2030 date typed before Cancel is dropped, and the picker shows the running clock
        // again.
        EXPECT_EQ(control(top(all), systemsetting::Picker).value("value"), all.value("time"));
        EXPECT_FALSE(enabled(top(all), systemsetting::TimeSave));
    });
    // Later screens and stored dates read the same clock.
    EXPECT_EQ(QDateTime::fromSecsSinceEpoch(s.clock.nowSeconds()).toString("yyyy-MM-ddTHH:mm:ss"),
              "2027-03-04T10:20:32");
}

// The time's Save reads the other fields of the screen too, so an empty lamp time stops it
// although the picker holds a valid date.
TEST(SystemSettingScreen, TheTimesSaveStopsAtAFieldTheFrameworkRefuses) {
    probe::Services s;
    SystemSettings settings;
    run(s, settings, [](SystemSettingDlg&, AutomationClient& c) {
        // Kept for an exact comparison later: nothing waits in between, so the clock should show
        // the same second.
        const std::string before = state(c).value("time").toString().toStdString();
        click(c, systemsetting::Edit);
        setText(c, systemsetting::LampIdleTime, "");
        click(c, systemsetting::Save);
        // The refusal leaves the general settings in editing with the lamp time still empty, which
        // is the state the time's Save then meets.
        EXPECT_EQ(answerBox(c), "Please enter an integer.");
        click(c, systemsetting::TimeEdit);
        setDate(c, systemsetting::Picker, "2030-06-01T12:00:00");
        click(c, systemsetting::TimeSave);
        EXPECT_EQ(answerBox(c), "Please enter an integer.");
        const QJsonObject all = state(c);
        // The picker's date must not reach the clock when the fields could not be read.
        EXPECT_EQ(all.value("time").toString().toStdString(), before);
        EXPECT_TRUE(enabled(top(all), systemsetting::TimeSave)) << "the time stays in editing";
        // The focus goes to the field that stopped the Save, not to the picker whose button was
        // pressed.
        EXPECT_EQ(top(all).value("focus").toInt(), systemsetting::LampIdleTime);

        // With the field mended the same Save sets the clock.
        setText(c, systemsetting::LampIdleTime, "1800");
        click(c, systemsetting::TimeSave);
        EXPECT_EQ(answerBox(c), "");
        EXPECT_EQ(state(c).value("time").toString(), "2030-06-01T12:00:00");
    });
}

// The screen keeps the values it last read from its fields. Add, Edit and Delete Value and a
// parameter change read the fields into them, even when the command is then called off. Choosing a
// row and Cancel go the other way and write them over the fields. The settings change in neither
// direction.
TEST(SystemSettingScreen, ListCommandsReadTheTypingWhileARowChoiceReplacesIt) {
    using Command = std::function<void(AutomationClient&)>;
    // Each command ends with the System Setting screen on top again, with its dialog or box
    // already dismissed, because the loop goes straight on to Cancel.
    const std::pair<const char*, Command> commands[] = {
        {"Add Value, item dialog cancelled",
         [](AutomationClient& c) {
             click(c, systemsetting::AddValue);
             click(c, 2);
         }},
        {"Edit Value, item dialog cancelled",
         [](AutomationClient& c) {
             click(c, systemsetting::EditValue);
             click(c, 2);
         }},
        {"Delete Value answered No",
         [](AutomationClient& c) {
             click(c, systemsetting::DeleteValue);
             EXPECT_EQ(answerBox(c, "No"), "Sure to delete it?");
         }},
        {"parameter change", [](AutomationClient& c) { selectIndex(c, systemsetting::Parameter, 2); }},
    };
    for (const auto& [name, command] : commands) {
        SCOPED_TRACE(name);
        SystemSettings settings;
        // One entry gives the list a row to choose; without it Edit Value and Delete Value would
        // stay disabled.
        settings.testedByList[0] = "Dr. Wu";
        run(settings, [&command](SystemSettingDlg&, AutomationClient& c) {
            click(c, systemsetting::Edit);
            // Chosen before the name is typed, since choosing a row afterwards would overwrite the
            // typing.
            selectRows(c, systemsetting::Values, "0");
            setText(c, systemsetting::HospitalName, "Kept");
            command(c);
            // ASSERT leaves the lambda here, so a dialog left open by the command is reported at
            // this point and not as a misplaced Cancel.
            ASSERT_EQ(dialogId(topWindow(c)), dlg::SystemSetting);
            click(c, systemsetting::Cancel);
            // In the plain Cancel test the typed name vanishes. Here the command had read "Kept"
            // before, so Cancel brings back that text and not the empty start value.
            EXPECT_EQ(text(topWindow(c), systemsetting::HospitalName), "Kept");
        });
        EXPECT_EQ(settings.hospitalName, "") << "only Save stores";
    }

    // A row chosen shows the values as last read again; nothing stored changes.
    SystemSettings settings;
    settings.testedByList[0] = "Dr. Wu";
    settings.testedByList[1] = "Dr. Li";
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, systemsetting::Edit);
        setText(c, systemsetting::HospitalName, "Typed");
        setText(c, systemsetting::LampIdleTime, "2400");
        // No command has read the fields since the typing, so the row choice puts back the empty
        // name and 1800.
        selectRows(c, systemsetting::Values, "1");
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, systemsetting::HospitalName), "");
        EXPECT_EQ(text(w, systemsetting::LampIdleTime), "1800");
        EXPECT_TRUE(enabled(w, systemsetting::HospitalName)) << "editing goes on";

        // What a command read is what a later row choice shows.
        setText(c, systemsetting::HospitalName, "Read");
        click(c, systemsetting::AddValue);
        click(c, 2);
        setText(c, systemsetting::HospitalName, "Later");
        selectRows(c, systemsetting::Values, "0");
        w = topWindow(c);
        EXPECT_EQ(text(w, systemsetting::HospitalName), "Read");
        EXPECT_TRUE(enabled(w, systemsetting::EditValue));
    });
    // Neither the reading by a command nor the showing by a row choice amounts to a Save.
    EXPECT_EQ(settings.hospitalName, "");
}

// Runs without clicking Edit: list changes are stored as soon as the item dialog is accepted and
// do not wait for Save.
TEST(SystemSettingScreen, AddEditAndDeleteChangeTheStoredList) {
    SystemSettings settings;
    run(settings, [&settings](SystemSettingDlg&, AutomationClient& c) {
        click(c, systemsetting::AddValue);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::ItemValue);
        EXPECT_EQ(topCaption(c), "Add doctor");
        EXPECT_EQ(text(w, itemvalue::Title), "Doctor's name");
        EXPECT_EQ(text(w, itemvalue::AbbreviationLabel), "abbr.");
        EXPECT_EQ(text(w, itemvalue::Prompt), "");
        EXPECT_EQ(text(w, itemvalue::Name), "");
        EXPECT_EQ(w.value("focus").toInt(), itemvalue::Name);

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
            ASSERT_EQ(dialogId(w), dlg::ItemValue) << k.message;
            // Blanks alone come back as "", the 31 letters lose the blank on either side, and "Dr.
            // Wu" is unchanged because its abbreviation was what got refused.
            EXPECT_EQ(text(w, itemvalue::Name), k.name == "   " ? "" : (k.name[0] == ' ' ? name31 : k.name));
            EXPECT_EQ(text(w, itemvalue::Abbreviation), k.abbreviation == "WU" ? "WU" : "ABCDEFGHIJK");
        }
        // The dialog is still open from the last refusal, so no new Add Value is needed. Both
        // texts are stored trimmed.
        typeValue(c, "  Dr. Wu ", " WU ");
        w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::SystemSetting);
        EXPECT_EQ(rows(w, systemsetting::Values),
                  (std::vector<std::vector<std::string>>{{"0", "WU", "Dr. Wu"}}));
        EXPECT_EQ(settings.testedByList[0], "Dr. Wu");
        EXPECT_EQ(settings.testedByList.abbreviations[0], "WU");

        click(c, systemsetting::AddValue);
        // An abbreviation may be left empty; a name may not.
        typeValue(c, "Dr. Li", "");
        // Cancel in the dialog adds nothing.
        click(c, systemsetting::AddValue);
        click(c, 2);
        // Two entries after three openings: the cancelled one left neither a value nor an empty
        // place between them.
        EXPECT_EQ(usedEntries(settings.testedByList), (std::vector<std::string>{"Dr. Wu", "Dr. Li"}));

        // Adding values leaves no row chosen, so Edit Value has to wait for the choice made next.
        EXPECT_FALSE(enabled(topWindow(c), systemsetting::EditValue));
        selectRows(c, systemsetting::Values, "0");
        EXPECT_TRUE(enabled(topWindow(c), systemsetting::EditValue));
        EXPECT_TRUE(enabled(topWindow(c), systemsetting::DeleteValue));
        click(c, systemsetting::EditValue);
        w = topWindow(c);
        EXPECT_EQ(topCaption(c), "Edit doctor's name");
        EXPECT_EQ(text(w, itemvalue::Name), "Dr. Wu");
        EXPECT_EQ(text(w, itemvalue::Abbreviation), "WU");
        // Editing applies the same check as adding. The dialog returns after the refusal, so the
        // second typeValue writes into it without another click on Edit Value.
        typeValue(c, "", "W");
        EXPECT_EQ(answerBox(c), "Please input the name!");
        typeValue(c, "Dr. Wang", "WA");
        // The entry is replaced in its place and "Dr. Li" stays second. The first cell is "0" in
        // both rows, so it can't serve to tell them apart.
        EXPECT_EQ(rows(topWindow(c), systemsetting::Values),
                  (std::vector<std::vector<std::string>>{{"0", "WA", "Dr. Wang"}, {"0", "", "Dr. Li"}}));
        EXPECT_EQ(settings.testedByList.abbreviations[0], "WA");

        selectRows(c, systemsetting::Values, "0");
        click(c, systemsetting::DeleteValue);
        EXPECT_EQ(answerBox(c, "No"), "Sure to delete it?");
        EXPECT_EQ(rows(topWindow(c), systemsetting::Values).size(), 2u);
        // The row is still chosen after the answer No, so Delete Value works again without
        // selecting it anew.
        click(c, systemsetting::DeleteValue);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to delete it?");
        w = topWindow(c);
        // "Dr. Li" is now the single entry, and the selection went with the deleted row.
        EXPECT_EQ(rows(w, systemsetting::Values),
                  (std::vector<std::vector<std::string>>{{"0", "", "Dr. Li"}}));
        EXPECT_FALSE(enabled(w, systemsetting::DeleteValue));
        EXPECT_EQ(usedEntries(settings.testedByList), std::vector<std::string>{"Dr. Li"});
    });
    // The parameter stood at "Tested by" throughout, so the neighbouring list must have stayed
    // empty.
    EXPECT_TRUE(usedEntries(settings.refByList).empty());
}

TEST(SystemSettingScreen, ParameterChangeShowsTheOtherList) {
    SystemSettings settings;
    settings.departmentList[0] = "Laboratory";
    settings.departmentList.abbreviations[0] = "LAB";
    run(settings, [&settings](SystemSettingDlg&, AutomationClient& c) {
        click(c, systemsetting::AddValue);
        typeValue(c, "Dr. Wu", "");
        // Choosing a row first gives the later check its meaning: Edit Value is enabled here and
        // must be disabled by the change of list.
        selectRows(c, systemsetting::Values, "0");
        // Index 2 is "Dept.", following the order of the items: "Tested by" is 0 and "Ref. by" is
        // 1.
        selectIndex(c, systemsetting::Parameter, 2);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(rows(w, systemsetting::Values),
                  (std::vector<std::vector<std::string>>{{"0", "LAB", "Laboratory"}}));
        EXPECT_FALSE(enabled(w, systemsetting::EditValue));
        click(c, systemsetting::AddValue);
        // The item dialog takes its caption and title from the chosen parameter, so they differ
        // from those for a doctor.
        EXPECT_EQ(topCaption(c), "Add department");
        EXPECT_EQ(text(topWindow(c), itemvalue::Title), "Dept.");
        typeValue(c, "ICU", "");
        selectIndex(c, systemsetting::Parameter, 1);
        EXPECT_TRUE(rows(topWindow(c), systemsetting::Values).empty());
        // Back on the first list, the value added before the changes is still there, and "ICU" has
        // not slipped into it.
        selectIndex(c, systemsetting::Parameter, 0);
        EXPECT_EQ(rows(topWindow(c), systemsetting::Values),
                  (std::vector<std::vector<std::string>>{{"0", "", "Dr. Wu"}}));
    });
    // The new department goes behind the entry that was there before the screen opened.
    EXPECT_EQ(usedEntries(settings.departmentList), (std::vector<std::string>{"Laboratory", "ICU"}));
}

TEST(SystemSettingScreen, TheEleventhValueIsRefused) {
    SystemSettings settings;
    // Fills places 0 to 8 and leaves place 9 free, so one more value fits and the next is refused.
    for (std::size_t i = 0; i < 9; ++i)
        settings.refByList[i] = "Dr. " + std::to_string(i);
    run(settings, [&settings](SystemSettingDlg&, AutomationClient& c) {
        selectIndex(c, systemsetting::Parameter, 1);
        click(c, systemsetting::AddValue);
        typeValue(c, "Dr. Ten", "T");
        EXPECT_EQ(rows(topWindow(c), systemsetting::Values).size(), 10u);
        click(c, systemsetting::AddValue);
        // The message comes at once, in place of the item dialog, so the user types nothing that
        // would then be refused.
        EXPECT_EQ(answerBox(c), "Max 10 values in this list.");
        EXPECT_EQ(dialogId(topWindow(c)), dlg::SystemSetting);
        EXPECT_EQ(settings.refByList[9], "Dr. Ten");
        // The clock runs on after the refusal.
        const std::string before = text(topWindow(c), header::Time);
        wait(c, 1000);
        EXPECT_NE(text(topWindow(c), header::Time), before);
    });
}

TEST(SystemSettingScreen, OpensBothMaintenancePanels) {
    SystemSettings settings;
    run(settings, [](SystemSettingDlg&, AutomationClient& c) {
        click(c, systemsetting::InstrumentMaintenance);
        EXPECT_EQ(dialogId(topWindow(c)), 189);
        // The first panel has to be left before the next click, as DataMaintenance belongs to the
        // screen beneath it.
        click(c, 2);
        click(c, systemsetting::DataMaintenance);
        EXPECT_EQ(dialogId(topWindow(c)), 187);
        // Closes the window itself and not through one of its buttons; that too must lead back to
        // the System Setting screen.
        send(c, R"({"op":"close"})");
        EXPECT_EQ(dialogId(topWindow(c)), dlg::SystemSetting);
    });
}

// Complements the visibility test: a button that is not shown must not react to a request carrying
// its id either.
TEST(SystemSettingScreen, ButtonsTheUserLevelHidesRefuseAClick) {
    for (int level : {1, 4}) {
        SystemSettings settings;
        settings.userLevel = level;
        run(settings, [level](SystemSettingDlg&, AutomationClient& c) {
            for (int id : {systemsetting::FactorySetting, systemsetting::CommTest, systemsetting::IpSetting,
                           systemsetting::ScreenCalibration}) {
                const QJsonObject answer = click(c, id);
                EXPECT_EQ(ok(answer), level == 4) << "level " << level << " id " << id;
                if (level != 4) {
                    // The error has to name hiding as the reason, so a click refused on some other
                    // ground does not pass.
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
        click(c, systemsetting::TimeEdit);
        // The middle two lie one second outside either end of the range; the outer two are far
        // beyond it.
        for (const char* outside :
             {"0001-01-01T00:00:00", "1999-12-31T23:59:59", "2036-01-01T00:00:00", "9999-12-31T23:59:59"}) {
            const QJsonObject answer = setDate(c, systemsetting::Picker, outside);
            EXPECT_FALSE(ok(answer)) << outside;
            EXPECT_EQ(answer.value("error").toString(),
                      "date-time picker 1131 takes 2000-01-01T00:00:00 to 2035-12-31T23:59:59");
        }
        // The last second accepted. Saved and followed by one second of waiting, it takes the
        // clock to 2036, a date that could not have been entered.
        EXPECT_TRUE(ok(setDate(c, systemsetting::Picker, "2035-12-31T23:59:59")));
        click(c, systemsetting::TimeSave);
        wait(c, 1000);
        // The picker shows the clock past the dates it offers.
        const QJsonObject all = state(c);
        EXPECT_EQ(all.value("time").toString(), "2036-01-01T00:00:00");
        EXPECT_EQ(text(top(all), header::Time), "00:00:00");
        EXPECT_EQ(control(top(all), systemsetting::Picker).value("value").toString(), "2036-01-01T00:00:00");
        click(c, systemsetting::TimeEdit);
        // Showing a date in 2036 does not widen the range: a value typed for that year is still
        // refused.
        EXPECT_FALSE(ok(setDate(c, systemsetting::Picker, "2036-01-01T00:00:01")));
    });
}

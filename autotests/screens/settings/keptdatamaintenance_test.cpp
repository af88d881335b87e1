// Data maintenance and System Setting when the program keeps its data: each operation calls
// the kept data, a success message follows only a success, a failure says what failed, and
// the general values of the last Save are where the next opening starts.
#include "domain/settings/maintenance.h"
#include "ids/settings.h"
#include "screens/settings/datamaintenancedlg.h"
#include "screens/settings/systemsettingdlg.h"
#include "settingsdriver.h"

#include <gtest/gtest.h>

#include <map>

using namespace settingsdrive;

namespace {

// Kept data that record what was asked and fail as told.
struct FakeData final : DataMaintenance {
    std::map<std::string, std::string> failures; // by operation
    std::vector<std::string> calls;
    std::vector<std::int64_t> days;
    std::function<void()> imported; // what a successful import changes

    // Records the operation before looking up its failure, so failed attempts appear in the calls
    // too. An empty result means success. The count test keeps the lookup from adding an entry for
    // an operation that has no failure.
    std::string call(const std::string& op) {
        calls.push_back(op);
        return failures.count(op) ? failures[op] : std::string();
    }
    std::string backup() override { return call("backup"); }
    std::string chooseNewestBackup() override { return call("choose"); }
    std::string importChosenBackup() override {
        std::string failure = call("import");
        // The change is applied after a successful import alone, and the test for a set function
        // is needed because calling an empty std::function throws.
        if (failure.empty() && imported)
            imported();
        return failure;
    }
    std::string deleteSamplesBefore(std::int64_t day) override {
        // The day is recorded before the outcome is known, so it can be checked even when the
        // deletion is told to fail.
        days.push_back(day);
        return call("samples");
    }
    std::string deleteQcResultsBefore(std::int64_t day) override {
        days.push_back(day);
        return call("qc");
    }
};

// Starts the option and answers every box (Yes and OK), returning the texts in order.
std::vector<std::string> runOption(AutomationClient& c, int option) {
    click(c, option);
    click(c, datamaint::Start);
    std::vector<std::string> texts;
    // Takes the top window again after each answer, because one answer can bring up the next box.
    // The loop ends when a window other than a message box is on top.
    for (QJsonObject box = topWindow(c); isMessageBox(box); box = topWindow(c)) {
        texts.push_back(box.value("text").toString().toStdString());
        // Chooses the button from the text. "Sure to import the data?" has the prefix and no
        // "records", so it gets Yes; "Sure to delete sample records?" gets OK, as do the result
        // messages, which lack the prefix.
        answer(c, texts.back().rfind("Sure to ", 0) == 0 && texts.back().find("records") == std::string::npos
                      ? "Yes"
                      : "OK");
    }
    return texts;
}

} // namespace

TEST(KeptDataMaintenance, SuccessOnlyOnSuccessAndFailuresSayWhatFailed) {
    using Texts = std::vector<std::string>;
    using Calls = std::vector<std::string>;
    const Texts deleteAsks = {"Sure to delete the data?", "Sure to delete sample records?"};
    struct Case {
        int option;
        std::map<std::string, std::string> failures;
        Texts texts;
        Calls calls;
    };
    // An import chooses the backup first, then makes a new one, then imports, and a failure at any
    // step ends it there. With "disk full" for the backup, the calls stop at choose and backup. A
    // failed sample deletion, in contrast, does not stop the QC question or the QC deletion. The
    // failure text is the reason between a fixed beginning and an exclamation mark.
    const Case cases[] = {
        {datamaint::Backup, {}, {"Sure to backup the data?", "Backup database file succeed!"}, {"backup"}},
        {datamaint::Backup,
         {{"backup", "disk full"}},
         {"Sure to backup the data?", "Backup failed: disk full!"},
         {"backup"}},
        {datamaint::Import,
         {},
         {"Sure to import the data?", "Backup database file succeed!", "Import database file succeed!"},
         {"choose", "backup", "import"}},
        {datamaint::Import,
         {{"choose", "no backup found"}},
         {"Sure to import the data?", "Import failed: no backup found!"},
         {"choose"}},
        {datamaint::Import,
         {{"backup", "disk full"}},
         {"Sure to import the data?", "Backup failed: disk full!"},
         {"choose", "backup"}},
        {datamaint::Import,
         {{"import", "the backup is damaged"}},
         {"Sure to import the data?", "Backup database file succeed!",
          "Import failed: the backup is damaged!"},
         {"choose", "backup", "import"}},
        {datamaint::Delete,
         {{"samples", "disk full"}},
         {"Sure to delete the data?", "Sure to delete sample records?",
          "Delete sample records failed: disk full!", "Sure to delete QC records?",
          "Delete QC records succeed!"},
         {"samples", "qc"}},
    };
    for (const Case& k : cases) {
        probe::Services s;
        FakeData data;
        data.failures = k.failures;
        DataMaintenanceDlg dialog(s.ui, &data);
        probe::runDriven(s, dialog, [&](AutomationClient& c) {
            // The date field is hidden until the delete option is chosen, so the option is clicked
            // before the date is set. runOption clicks it again, and the date must survive that
            // second click.
            if (k.option == datamaint::Delete) {
                click(c, datamaint::Delete);
                EXPECT_TRUE(ok(setDate(c, datamaint::Date, "2026-01-03T12:00:00")));
            }
            EXPECT_EQ(runOption(c, k.option), k.texts);
            EXPECT_EQ(text(topWindow(c), datamaint::Status), "");
        });
        EXPECT_EQ(data.calls, k.calls);
        // Both sides are reduced to the start of the local day, so the check holds whatever time
        // of day the dialog passes along. For backup and import the list is empty and the loop
        // checks nothing.
        for (std::int64_t day : data.days)
            EXPECT_EQ(startOfLocalDay(day),
                      startOfLocalDay(QDateTime(QDate(2026, 1, 3), QTime(12, 0)).toSecsSinceEpoch()));
    }
}

TEST(KeptDataMaintenance, SystemSettingStartsFromTheGeneralValuesOfTheLastSave) {
    probe::Services s;
    SystemSettings settings;
    GeneralSettings kept;
    kept.instrumentSn = "A-77";
    kept.lampIdleTime = 2400;
    kept.hospitalName = "Kept Hospital";
    // Each call opens a new dialog on the same settings object, so the openings differ in the
    // general values they are given. The null argument means there are no kept data to maintain.
    auto open = [&](GeneralSettings* general, const std::function<void(AutomationClient&)>& script) {
        SystemSettingDlg dialog(s.ui, settings, nullptr, general);
        probe::runDriven(s, dialog, script);
    };
    open(&kept, [](AutomationClient& c) {
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, systemsetting::HospitalName), "Kept Hospital");
        EXPECT_EQ(text(w, systemsetting::InstrumentSn), "A-77");
        EXPECT_EQ(text(w, systemsetting::LampIdleTime), "2400");
        click(c, systemsetting::Edit);
        // The spaces around the name are there to be trimmed: the checks after the dialog expect
        // "New Name" both in the kept values and in the settings.
        setText(c, systemsetting::HospitalName, "  New Name  ");
        setText(c, systemsetting::LampIdleTime, "3600");
        click(c, systemsetting::Save);
        EXPECT_FALSE(isMessageBox(topWindow(c)));
    });
    EXPECT_EQ(kept.hospitalName, "New Name");
    EXPECT_EQ(kept.lampIdleTime, 3600);
    EXPECT_EQ(settings.hospitalName, "New Name");
    // Without kept data every opening starts from the fixed values, as it always did.
    open(nullptr, [](AutomationClient& c) {
        EXPECT_EQ(text(topWindow(c), systemsetting::HospitalName), "");
        EXPECT_EQ(text(topWindow(c), systemsetting::LampIdleTime), "1800");
    });
}

TEST(KeptDataMaintenance, SystemSettingShowsWhatAnImportBroughtBack) {
    probe::Services s;
    SystemSettings settings;
    GeneralSettings kept;
    FakeData data;
    // Stands for the effect of an import by changing the very objects the open dialog was built
    // on. They are captured by reference and must outlive it.
    data.imported = [&] {
        settings.testedByList.names[0] = "Imported";
        settings.testedByList.abbreviations[0] = "IM";
        kept.hospitalName = "From The Backup";
    };
    SystemSettingDlg dialog(s.ui, settings, &data, &kept);
    probe::runDriven(s, dialog, [&](AutomationClient& c) {
        EXPECT_TRUE(rows(topWindow(c), systemsetting::Values).empty());
        click(c, systemsetting::DataMaintenance);
        runOption(c, datamaint::Import);
        // The close goes to the data maintenance dialog on top, which leaves System Setting as the
        // top window for the checks below. Its fields must show the new values without being
        // reopened.
        EXPECT_TRUE(ok(send(c, R"({"op":"close"})")));
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, systemsetting::HospitalName), "From The Backup");
        const auto values = rows(w, systemsetting::Values);
        // An assertion that stops the script here is needed because the next line indexes the
        // first row.
        ASSERT_EQ(values.size(), 1u);
        EXPECT_EQ(values[0].at(2), "Imported");
    });
}

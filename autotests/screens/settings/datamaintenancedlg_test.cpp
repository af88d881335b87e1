// Data maintenance driven through the automation interface: the options and their controls,
// the confirmations, pauses, status texts and messages of the four operations.
#include "ids/settings.h"
#include "screens/settings/datamaintenancedlg.h"
#include "settingsdriver.h"

#include <gtest/gtest.h>

using namespace settingsdrive;

namespace {

// The transmission option shows and hides these as one group. The date label and date field are
// left out because they follow the delete option.
constexpr int kStatusControls[] = {datamaint::Progress, datamaint::StatusLabel, datamaint::Status,
                                   datamaint::TotalLabel, datamaint::Total};

// Runs a script against a freshly built panel and records the pauses the dialog asks for. The
// observer captures this, so a PanelRun must stay where it was built.
struct PanelRun {
    probe::Services s;
    std::vector<int> pauses;
    PanelRun() {
        s.ui.pauseObserver = [this](Dialog&, int ms) { pauses.push_back(ms); };
    }
    // The dialog lives for this call, while the recorded pauses belong to the PanelRun, so a test
    // can check them after the script has ended. A second call on the same object would append to
    // the list, since nothing here clears it.
    void operator()(const std::function<void(AutomationClient&)>& script) {
        DataMaintenanceDlg dialog(s.ui);
        probe::runDriven(s, dialog, script);
    }
};

} // namespace

TEST(DataMaintenanceScreen, EachOptionShowsItsControls) {
    PanelRun run;
    run([](AutomationClient& c) {
        QJsonObject w = topWindow(c);
        EXPECT_EQ(w.value("caption").toString(), "Data Maintenance");
        for (int id : {datamaint::Backup, datamaint::Import, datamaint::Delete, datamaint::Transmission})
            EXPECT_FALSE(checked(w, id)) << id;
        for (int id : {datamaint::DateLabel, datamaint::Date, datamaint::Progress, datamaint::StatusLabel,
                       datamaint::Status, datamaint::TotalLabel, datamaint::Total})
            EXPECT_FALSE(visible(w, id)) << id;
        EXPECT_EQ(text(w, datamaint::Start), "Start");
        EXPECT_EQ(text(w, datamaint::DateLabel), "Delete the data prior to the date:");
        // The date field starts at the time the automation state reports, so the expected value is
        // read from there instead of being written as a fixed date.
        EXPECT_EQ(control(w, datamaint::Date).value("value").toString(), state(c).value("time").toString());
        struct Case {
            int option;
            bool date, status;
        };
        // The order matters: going from delete to transmission swaps the date controls for the
        // status controls, backup then hides both groups, and the second delete shows that the
        // date controls come back after having been hidden.
        for (const Case& k :
             {Case{datamaint::Delete, true, false}, Case{datamaint::Transmission, false, true},
              Case{datamaint::Backup, false, false}, Case{datamaint::Delete, true, false},
              Case{datamaint::Import, false, false}}) {
            click(c, k.option);
            w = topWindow(c);
            EXPECT_EQ(visible(w, datamaint::DateLabel), k.date) << k.option;
            EXPECT_EQ(visible(w, datamaint::Date), k.date) << k.option;
            for (int id : kStatusControls)
                EXPECT_EQ(visible(w, id), k.status) << k.option << " " << id;
        }
    });
}

TEST(DataMaintenanceScreen, StartWithoutAnOptionDoesNothing) {
    PanelRun run;
    run([](AutomationClient& c) {
        EXPECT_TRUE(ok(click(c, datamaint::Start)));
        const QJsonObject w = topWindow(c);
        // The dialog is still the top window, which also shows that no confirmation was opened.
        EXPECT_EQ(dialogId(w), dlg::DataMaintenance);
        EXPECT_EQ(text(w, datamaint::Start), "Start");
        EXPECT_EQ(text(w, datamaint::Status), "");
    });
    EXPECT_TRUE(run.pauses.empty());
}

TEST(DataMaintenanceScreen, BackupWaitsThreeSecondsBeforeItsMessage) {
    PanelRun run;
    run([&run](AutomationClient& c) {
        click(c, datamaint::Backup);
        click(c, datamaint::Start);
        EXPECT_EQ(answerBox(c, "No"), "Sure to backup the data?");
        // No must end the operation before its pause starts. The list is read inside the script
        // because the Yes below adds an entry.
        EXPECT_TRUE(run.pauses.empty());

        const std::int64_t before = run.s.clock.elapsedMs();
        click(c, datamaint::Start);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to backup the data?");
        // One snapshot is taken while the success box is open. The box is the top window and the
        // panel is the first in the list, so the message and the status line behind it are checked
        // at the same moment.
        const QJsonObject w = state(c);
        EXPECT_EQ(run.s.clock.elapsedMs() - before, 3000);
        EXPECT_EQ(top(w).value("text").toString(), "Backup database file succeed!");
        // The working text stands in the status line during the wait.
        const QJsonObject screen = w.value("windows").toArray().first().toObject();
        EXPECT_EQ(text(screen, datamaint::Status), "Backup...this need a few minute,Please wait!");
        EXPECT_TRUE(visible(screen, datamaint::Status));
        answerBox(c);
        EXPECT_EQ(text(topWindow(c), datamaint::Status), "");
        EXPECT_FALSE(visible(topWindow(c), datamaint::Status));
    });
    // Two starts but one pause: the start answered with No contributed nothing.
    EXPECT_EQ(run.pauses, std::vector<int>{3000});
}

TEST(DataMaintenanceScreen, ImportShowsBothMessagesInOrder) {
    PanelRun run;
    run([](AutomationClient& c) {
        click(c, datamaint::Import);
        click(c, datamaint::Start);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to import the data?");
        EXPECT_EQ(answerBox(c), "Backup database file succeed!");
        EXPECT_EQ(answerBox(c), "Import database file succeed!");
        // No third box is expected; the answer helper gives an empty text when there is none.
        EXPECT_EQ(answerBox(c), "");
        EXPECT_EQ(text(topWindow(c), datamaint::Status), "");
    });
    // The import waits twice: 3000 ms as for a backup on its own, then 100 ms.
    EXPECT_EQ(run.pauses, (std::vector<int>{3000, 100}));
}

TEST(DataMaintenanceScreen, DeleteAsksAboutSamplesAndQcIndependently) {
    struct Case {
        const char* samples;
        const char* qc;
        std::vector<std::string> messages;
    };
    // These are the four combinations of the two answers. Cancel for the samples must not skip the
    // QC question, and the messages stand in the order their boxes appear.
    const Case cases[] = {
        {"OK", "Cancel", {"Delete sample records succeed!"}},
        {"Cancel", "OK", {"Delete QC records succeed!"}},
        {"OK", "OK", {"Delete sample records succeed!", "Delete QC records succeed!"}},
        {"Cancel", "Cancel", {}},
    };
    for (const Case& k : cases) {
        PanelRun run;
        run([&k](AutomationClient& c) {
            click(c, datamaint::Delete);
            click(c, datamaint::Start);
            EXPECT_EQ(answerBox(c, "Yes"), "Sure to delete the data?");
            std::vector<std::string> shown;
            EXPECT_EQ(answerBox(c, k.samples), "Sure to delete sample records?");
            // The success box follows OK alone. Reading a box after Cancel would answer the QC
            // question here and leave the check below without it.
            if (std::string(k.samples) == "OK")
                shown.push_back(answerBox(c));
            EXPECT_EQ(answerBox(c, k.qc), "Sure to delete QC records?");
            if (std::string(k.qc) == "OK")
                shown.push_back(answerBox(c));
            EXPECT_EQ(shown, k.messages) << k.samples << " " << k.qc;
            EXPECT_FALSE(isMessageBox(topWindow(c)));
            EXPECT_EQ(text(topWindow(c), datamaint::Status), "");
        });
        EXPECT_TRUE(run.pauses.empty());
    }
    // No to the first question ends the operation before the samples and QC questions, and the
    // date field stays in view.
    PanelRun run;
    run([](AutomationClient& c) {
        click(c, datamaint::Delete);
        click(c, datamaint::Start);
        EXPECT_EQ(answerBox(c, "No"), "Sure to delete the data?");
        EXPECT_FALSE(isMessageBox(topWindow(c)));
        EXPECT_TRUE(visible(topWindow(c), datamaint::Date));
    });
}

TEST(DataMaintenanceScreen, TransmissionTogglesStartAndStop) {
    PanelRun run;
    run([](AutomationClient& c) {
        click(c, datamaint::Transmission);
        click(c, datamaint::Start);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, datamaint::Start), "Stop");
        EXPECT_EQ(text(w, datamaint::Status), "Wait!");
        EXPECT_EQ(text(w, datamaint::Total), "0");
        EXPECT_EQ(control(w, datamaint::Progress).value("value").toInt(), 0);
        for (int id : {datamaint::Backup, datamaint::Import, datamaint::Delete})
            EXPECT_FALSE(enabled(w, id)) << id;
        EXPECT_TRUE(checked(w, datamaint::Transmission));

        // The same button now stops the transmission and asks first. No leaves it running, as the
        // caption Stop shows; Yes restores the caption and unlocks the other three options.
        click(c, datamaint::Start);
        EXPECT_EQ(answerBox(c, "No"), "Sure to stop transmitting the data?");
        EXPECT_EQ(text(topWindow(c), datamaint::Start), "Stop");

        click(c, datamaint::Start);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to stop transmitting the data?");
        w = topWindow(c);
        EXPECT_EQ(text(w, datamaint::Start), "Start");
        EXPECT_EQ(text(w, datamaint::Status), "Transmission suspend!");
        EXPECT_EQ(text(w, datamaint::Total), "0");
        for (int id : {datamaint::Backup, datamaint::Import, datamaint::Delete})
            EXPECT_TRUE(enabled(w, id)) << id;
        EXPECT_EQ(control(w, datamaint::Progress).value("value").toInt(), 0);
        // Closing during a transmission simply closes.
        click(c, datamaint::Start);
        // A single close empties the window list, so the stop question must not appear on this
        // path.
        EXPECT_TRUE(ok(send(c, R"({"op":"close"})")));
        EXPECT_TRUE(state(c).value("windows").toArray().isEmpty());
    });
}

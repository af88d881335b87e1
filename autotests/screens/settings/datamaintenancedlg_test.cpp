// Data maintenance driven through the automation interface: the options and their controls,
// the confirmations, pauses, status texts and messages of the four operations.
#include "screens/settings/datamaintenancedlg.h"
#include "settingsdriver.h"

#include <gtest/gtest.h>

using namespace settingsdrive;

namespace {

constexpr int kBackup = 1271;
constexpr int kImport = 1272;
constexpr int kDelete = 1273;
constexpr int kTransmission = 1274;
constexpr int kStart = 1081;
constexpr int kDateLabel = 1001;
constexpr int kDate = 1188;
constexpr int kProgress = 1277;
constexpr int kStatusLabel = 1286;
constexpr int kStatus = 1284;
constexpr int kTotalLabel = 1287;
constexpr int kTotal = 1285;
constexpr int kStatusControls[] = {kProgress, kStatusLabel, kStatus, kTotalLabel, kTotal};

struct PanelRun {
    probe::Services s;
    std::vector<int> pauses;
    PanelRun() {
        s.ui.pauseObserver = [this](Dialog&, int ms) { pauses.push_back(ms); };
    }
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
        for (int id : {kBackup, kImport, kDelete, kTransmission})
            EXPECT_FALSE(checked(w, id)) << id;
        for (int id : {kDateLabel, kDate, kProgress, kStatusLabel, kStatus, kTotalLabel, kTotal})
            EXPECT_FALSE(visible(w, id)) << id;
        EXPECT_EQ(text(w, kStart), "Start");
        EXPECT_EQ(text(w, kDateLabel), "Delete the data prior to the date:");
        EXPECT_EQ(control(w, kDate).value("value").toString(), state(c).value("time").toString());
        struct Case {
            int option;
            bool date, status;
        };
        for (const Case& k :
             {Case{kDelete, true, false}, Case{kTransmission, false, true}, Case{kBackup, false, false},
              Case{kDelete, true, false}, Case{kImport, false, false}}) {
            click(c, k.option);
            w = topWindow(c);
            EXPECT_EQ(visible(w, kDateLabel), k.date) << k.option;
            EXPECT_EQ(visible(w, kDate), k.date) << k.option;
            for (int id : kStatusControls)
                EXPECT_EQ(visible(w, id), k.status) << k.option << " " << id;
        }
    });
}

TEST(DataMaintenanceScreen, StartWithoutAnOptionDoesNothing) {
    PanelRun run;
    run([](AutomationClient& c) {
        EXPECT_TRUE(ok(click(c, kStart)));
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(dialogId(w), 187);
        EXPECT_EQ(text(w, kStart), "Start");
        EXPECT_EQ(text(w, kStatus), "");
    });
    EXPECT_TRUE(run.pauses.empty());
}

TEST(DataMaintenanceScreen, BackupWaitsThreeSecondsBeforeItsMessage) {
    PanelRun run;
    run([&run](AutomationClient& c) {
        click(c, kBackup);
        click(c, kStart);
        EXPECT_EQ(answerBox(c, "No"), "Sure to backup the data?");
        EXPECT_TRUE(run.pauses.empty());

        const std::int64_t before = run.s.clock.elapsedMs();
        click(c, kStart);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to backup the data?");
        const QJsonObject w = state(c);
        EXPECT_EQ(run.s.clock.elapsedMs() - before, 3000);
        EXPECT_EQ(top(w).value("text").toString(), "Backup database file succeed!");
        // The working text stands in the status line during the wait.
        const QJsonObject screen = w.value("windows").toArray().first().toObject();
        EXPECT_EQ(text(screen, kStatus), "Backup...this need a few minute,Please wait!");
        EXPECT_TRUE(visible(screen, kStatus));
        answerBox(c);
        EXPECT_EQ(text(topWindow(c), kStatus), "");
        EXPECT_FALSE(visible(topWindow(c), kStatus));
    });
    EXPECT_EQ(run.pauses, std::vector<int>{3000});
}

TEST(DataMaintenanceScreen, ImportShowsBothMessagesInOrder) {
    PanelRun run;
    run([](AutomationClient& c) {
        click(c, kImport);
        click(c, kStart);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to import the data?");
        EXPECT_EQ(answerBox(c), "Backup database file succeed!");
        EXPECT_EQ(answerBox(c), "Import database file succeed!");
        EXPECT_EQ(answerBox(c), "");
        EXPECT_EQ(text(topWindow(c), kStatus), "");
    });
    EXPECT_EQ(run.pauses, (std::vector<int>{3000, 100}));
}

TEST(DataMaintenanceScreen, DeleteAsksAboutSamplesAndQcIndependently) {
    struct Case {
        const char* samples;
        const char* qc;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"OK", "Cancel", {"Delete sample records succeed!"}},
        {"Cancel", "OK", {"Delete QC records succeed!"}},
        {"OK", "OK", {"Delete sample records succeed!", "Delete QC records succeed!"}},
        {"Cancel", "Cancel", {}},
    };
    for (const Case& k : cases) {
        PanelRun run;
        run([&k](AutomationClient& c) {
            click(c, kDelete);
            click(c, kStart);
            EXPECT_EQ(answerBox(c, "Yes"), "Sure to delete the data?");
            std::vector<std::string> shown;
            EXPECT_EQ(answerBox(c, k.samples), "Sure to delete sample records?");
            if (std::string(k.samples) == "OK")
                shown.push_back(answerBox(c));
            EXPECT_EQ(answerBox(c, k.qc), "Sure to delete QC records?");
            if (std::string(k.qc) == "OK")
                shown.push_back(answerBox(c));
            EXPECT_EQ(shown, k.messages) << k.samples << " " << k.qc;
            EXPECT_FALSE(isMessageBox(topWindow(c)));
            EXPECT_EQ(text(topWindow(c), kStatus), "");
        });
        EXPECT_TRUE(run.pauses.empty());
    }
    PanelRun run;
    run([](AutomationClient& c) {
        click(c, kDelete);
        click(c, kStart);
        EXPECT_EQ(answerBox(c, "No"), "Sure to delete the data?");
        EXPECT_FALSE(isMessageBox(topWindow(c)));
        EXPECT_TRUE(visible(topWindow(c), kDate));
    });
}

TEST(DataMaintenanceScreen, TransmissionTogglesStartAndStop) {
    PanelRun run;
    run([](AutomationClient& c) {
        click(c, kTransmission);
        click(c, kStart);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, kStart), "Stop");
        EXPECT_EQ(text(w, kStatus), "Wait!");
        EXPECT_EQ(text(w, kTotal), "0");
        EXPECT_EQ(control(w, kProgress).value("value").toInt(), 0);
        for (int id : {kBackup, kImport, kDelete})
            EXPECT_FALSE(enabled(w, id)) << id;
        EXPECT_TRUE(checked(w, kTransmission));

        click(c, kStart);
        EXPECT_EQ(answerBox(c, "No"), "Sure to stop transmitting the data?");
        EXPECT_EQ(text(topWindow(c), kStart), "Stop");

        click(c, kStart);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to stop transmitting the data?");
        w = topWindow(c);
        EXPECT_EQ(text(w, kStart), "Start");
        EXPECT_EQ(text(w, kStatus), "Transmission suspend!");
        EXPECT_EQ(text(w, kTotal), "0");
        for (int id : {kBackup, kImport, kDelete})
            EXPECT_TRUE(enabled(w, id)) << id;
        EXPECT_EQ(control(w, kProgress).value("value").toInt(), 0);
        // Closing during a transmission simply closes.
        click(c, kStart);
        EXPECT_TRUE(ok(send(c, R"({"op":"close"})")));
        EXPECT_TRUE(state(c).value("windows").toArray().isEmpty());
    });
}

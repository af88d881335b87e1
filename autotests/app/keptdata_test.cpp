// Kept data in the running program: an action is in the file before its answer comes, the
// About box names the file, and the next start shows what the last one kept.
#include "app/keptdata.h"
#include "domain/store/recordcodec.h"
#include "ids/records.h"
#include "ids/settings.h"
#include "support/driver.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <unistd.h>

using namespace drive;

namespace {

// The kept settings record as another program reads it from the file now.
std::optional<SystemSettings> keptSettings(const std::string& path) {
    sqlite3* db = nullptr;
    std::optional<SystemSettings> settings;
    // A connection of its own sees just what has been committed, which is what the test wants to
    // know. Read-only, it can neither create the file nor change it.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE name='system'", -1, &stmt, nullptr);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
            SystemSettings read;
            // The bytes are copied into a string while the statement is alive, because SQLite
            // frees the blob when the statement is finalized. A record that does not decode leaves
            // the result empty, as a missing row does.
            if (decodeRecord(std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0))),
                             read))
                settings = read;
        }
        sqlite3_finalize(stmt);
    }
    // Needed after a failed open too, since SQLite normally hands out a handle even then.
    sqlite3_close(db);
    return settings;
}

// A refused file fails the test with the store's own message, and the caller still gets the null
// pointer.
std::unique_ptr<DataStore> openStore(const std::string& path) {
    FileCheck refusal;
    auto store = KeptData::openStore(path, refusal);
    EXPECT_TRUE(store) << refusal.message;
    return store;
}

// Building the request as a JSON object escapes quotes and backslashes in the value, which pasting
// it into a string would not.
QJsonObject setText(AutomationClient& c, int id, const std::string& value) {
    QJsonObject r{{"op", "set_text"}, {"id", id}, {"text", QString::fromStdString(value)}};
    return send(c, QJsonDocument(r).toJson(QJsonDocument::Compact).toStdString());
}

} // namespace

TEST(KeptDataProgram, AnActionIsInTheFileBeforeItsAnswerAndTheNextStartShowsIt) {
    // The process id keeps runs going on at the same time apart. Ids are reused, so what an
    // earlier run may have left there is removed first.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quorin-kept-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "quorin.sqlite").string();

    std::string about;
    DriverRun run = runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp& app, AutomationClient& c) {
            finishStartup(c);
            about = app.ui().aboutData;
            click(c, mainmenu::SystemButton);
            click(c, recordsmenu::SystemSetting);
            click(c, systemsetting::Edit);
            setText(c, systemsetting::HospitalName, "Kept Here");
            // Typing alone must not reach the file. Without this check the one after Save could
            // pass on a name that was there already.
            EXPECT_NE(keptSettings(path)->hospitalName, "Kept Here");
            click(c, systemsetting::Save);
            // Answered: the file already holds it, while the program goes on.
            EXPECT_EQ(keptSettings(path)->hospitalName, "Kept Here");
        },
        [&](AnalyzerApp& app) { app.keepData(openStore(path)); });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(about, "Data are kept in " + path + ".");

    std::string shown;
    // A second program opens a new store on the same path. Nothing is typed this time, so the name
    // it shows has to come from the file.
    run = runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp&, AutomationClient& c) {
            finishStartup(c);
            click(c, mainmenu::SystemButton);
            click(c, recordsmenu::SystemSetting);
            shown = text(topWindow(c), systemsetting::HospitalName);
        },
        [&](AnalyzerApp& app) { app.keepData(openStore(path)); });
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(shown, "Kept Here");
    std::filesystem::remove_all(dir);
}

#pragma once
#include "domain/core/appstate.h"
#include "domain/settings/systemsettingrules.h"
#include "domain/training/trainingrecords.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

// What the program keeps between starts: the tables, the settings with the value lists,
// the instrument clock's offset, the sample records and, on the training instrument, its
// calibrations, QC results and model state. The live objects are only read.
struct KeptView {
    const SystemSettings& settings;
    const TestTable& tests;
    const TemplateTable& templates;
    const SampleTable& samples;
    std::int64_t clockOffset = 0;
    const TrainingRecords* training = nullptr; // null unless the training instrument runs
    const GeneralSettings* general = nullptr;  // the general values System Setting's Save took
};

// Where kept data are loaded into.
struct KeptTarget {
    SystemSettings& settings;
    TestTable& tests;
    TemplateTable& templates;
    SampleTable& samples;
    std::int64_t& clockOffset;
    TrainingRecords* training = nullptr;
    GeneralSettings* general = nullptr;
};

// Why a database file is not opened or not taken (nothing of the file is changed for any).
enum class FileRefusal { None, NotQuorin, Damaged, Newer, InUse, CannotOpen };

struct FileCheck {
    FileRefusal refusal = FileRefusal::None;
    std::string message; // says what is wrong, naming the file; empty when taken
};

// Checks a database file without changing it: a SQLite database made by this program
// (an empty file is not one), whole (its size fits its header, `PRAGMA integrity_check`
// passes) and of a schema version this program reads.
FileCheck checkDatabaseFile(const std::string& path);

// The kept data in one SQLite database file, written through SQLite's C API. The file is in
// WAL mode with synchronous FULL: a save that returned has reached the disk. One program at
// a time: the store holds an exclusive lock on the file while it is open.
class DataStore {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr std::int32_t kApplicationId = 0x51524E44; // "QRND"

    // Opens path, creating a new database there when nothing is at path. Refuses, with the
    // message, a file that is in use by another program, is not a database of this program,
    // is damaged, or has a newer schema; the refused file is left exactly as it was. An older
    // schema is upgraded in one transaction.
    static std::unique_ptr<DataStore> open(const std::string& path, FileCheck& refusal);
    ~DataStore();
    DataStore(const DataStore&) = delete;
    DataStore& operator=(const DataStore&) = delete;

    const std::string& path() const { return m_path; }

    // Reads the kept data into target; false, leaving target alone, when nothing has been
    // kept yet (a new file). What is read becomes the last saved state.
    bool load(const KeptTarget& target);

    // Writes what differs from the last saved state, in one transaction; an empty string on
    // success (also when nothing changed), otherwise what failed, and the last saved state
    // stays what the file holds.
    std::string save(const KeptView& view);

    // Writes a consistent copy of the database next to it, as FILE.backup-YYYYMMDD-HHMMSS of
    // the local time of now (POSIX seconds), through SQLite's online backup API. An empty string on success,
    // otherwise what failed ("disk full"), and no partial copy is left.
    std::string backup(std::int64_t now, std::string* written = nullptr);

    // The newest FILE.backup-YYYYMMDD-HHMMSS next to the database, by its time; none when
    // there is none.
    std::optional<std::string> newestBackup() const;

    // Replaces the kept data by those of the backup file, after the file passes
    // checkDatabaseFile, in one step; then reads them into target. An empty string on success,
    // otherwise what failed, and the kept data and target are as they were.
    std::string restore(const std::string& backupPath, const KeptTarget& target);

private:
    DataStore(std::string path, sqlite3* db, int lockFd);
    void clearSaved();

    std::string m_path;
    sqlite3* m_db = nullptr;
    int m_lockFd = -1;
    struct Saved;
    std::unique_ptr<Saved> m_saved; // the rows as last written, for finding what changed
};

// The FILE.backup-YYYYMMDD-HHMMSS name of a backup of path made at now, in local time.
std::string backupPathFor(const std::string& path, std::int64_t now);

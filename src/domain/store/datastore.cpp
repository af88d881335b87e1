/*
 * Keeps the program's tables, settings and training records in one SQLite file. open creates the
 * file if need be, locks and checks it and updates its schema; load then fills the caller's data
 * and remembers the records in m_saved. save writes only what differs from m_saved, in one
 * transaction, and brings m_saved up to date after the commit. backup copies the open database to
 * a stamped file beside it, newestBackup finds the latest of these, and restore copies one back
 * and loads again.
 */
#include "domain/store/datastore.h"

#include "domain/store/recordcodec.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The schema steps: step n takes a database from version n to n + 1. A new database runs them
// all; an older one the rest, in one transaction.
constexpr const char* kSchemaSteps[] = {
    // 1: every record as one value, each table keyed by its slot or its order.
    "CREATE TABLE tests(slot INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE templates(slot INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE samples(slot INTEGER PRIMARY KEY, tested_date INTEGER NOT NULL, record BLOB NOT NULL);"
    "CREATE TABLE settings(name TEXT PRIMARY KEY, value BLOB NOT NULL);"
    "CREATE TABLE calibrations(seq INTEGER PRIMARY KEY, record BLOB NOT NULL);"
    "CREATE TABLE qc_results(seq INTEGER PRIMARY KEY, time INTEGER NOT NULL, record BLOB NOT NULL);",
};
// A step added without raising kSchemaVersion, or the other way round, does not compile.
static_assert(std::size(kSchemaSteps) == DataStore::kSchemaVersion);

// save writes the settings rows under these names, while the queries in load spell the names out,
// so a change here has to be made there too.
constexpr const char* kSystemRow = "system";
constexpr const char* kClockOffsetRow = "clock_offset";
constexpr const char* kModelRow = "model";
constexpr const char* kGeneralRow = "general";
// backupPathFor and newestBackup share this infix and the stamp length; a stamp of another form
// would no longer be found.
constexpr const char* kBackupInfix = ".backup-";
constexpr std::size_t kBackupStampLength = 15; // YYYYMMDD-HHMMSS

// A URI for sqlite3_open_v2 that names path exactly, whatever characters it holds.
std::string fileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        // Characters such as ?, # and % have a meaning in a URI and would cut the path short or
        // change it, so everything outside this set is escaped: a blank becomes %20. The slash
        // stays, as it separates the folders.
        if (std::isalnum(c) || std::strchr("/._-~", c)) {
            uri += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing null. c is unsigned, so a
            // byte above 127 still gives two digits.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?" + query;
}

// Reads a number stored with its highest byte first, at most 4 bytes long: the bytes 0x10 0x00
// give 0x1000, which is 4096.
std::uint32_t bigEndian(const unsigned char* at, int bytes) {
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}

// size is written only when the file exists, so the caller sets its own starting value.
bool fileExists(const std::string& path, off_t* size = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    if (size)
        *size = st.st_size;
    return true;
}

// "data/a.db" gives "data", "/a.db" gives "/", and "a.db" gives "." for the current folder.
std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a rename or link in the folder durable.
void syncDirectory(const std::string& path) {
    // A failure is passed over: the file is complete under its name by now, and only the
    // durability of that name is at stake.
    const int fd = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Called before a finished file gets its final name, so that after a power cut the name cannot
// stand for contents that never reached the disk.
bool syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The side files have to go with the database: SQLite would take a leftover journal or -wal file
// as belonging to a new database of the same name. Names that do not exist are passed over.
void removeDatabaseFiles(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        ::unlink((path + suffix).c_str());
}

// The path is put directly before what, so callers start what with a blank.
FileCheck refused(FileRefusal refusal, const std::string& path, const std::string& what) {
    return {refusal, path + what};
}

// What an error code of SQLite means to the operator.
std::string failureText(int code, sqlite3* db) {
    // The low byte is the primary code, and extended codes add detail above it: 1034, a failed
    // fsync, is 10 + 4 * 256 and so counts as SQLITE_IOERR, which is 10.
    switch (code & 0xff) {
    case SQLITE_FULL:
        return "disk full";
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return "the file cannot be written";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return "the file is damaged";
    default:
        return db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    }
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// The first column of the first row of sql as an integer (0 when there is none).
std::int64_t queryInteger(sqlite3* db, const char* sql, int* code = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    std::int64_t value = 0;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            value = sqlite3_column_int64(stmt, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            // No row is not an error here; the value stays 0 and the code reads as success.
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(stmt);
    if (code)
        *code = rc;
    return value;
}

// Runs the schema steps from version `from` to the current one and stamps the database, in
// one transaction; SQLITE_OK or the failing code (the database then is as it was).
int upgradeSchema(sqlite3* db, int from) {
    // Takes the write lock at once, so that a busy database shows before any step has run.
    int rc = exec(db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return rc;
    // The index of a step is the version it starts from: a new database begins at step 0, and one
    // of the current version would run none.
    for (int step = from; rc == SQLITE_OK && step < DataStore::kSchemaVersion; ++step)
        rc = exec(db, kSchemaSteps[step]);
    if (rc == SQLITE_OK) {
        // The stamp belongs to the same transaction as the steps, so the version never claims
        // tables that are not there. checkDatabaseFile knows the file by the application id set
        // here.
        const std::string stamp = "PRAGMA application_id=" + std::to_string(DataStore::kApplicationId) +
                                  ";PRAGMA user_version=" + std::to_string(DataStore::kSchemaVersion);
        rc = exec(db, stamp.c_str());
    }
    if (rc == SQLITE_OK)
        rc = exec(db, "COMMIT");
    if (rc != SQLITE_OK)
        exec(db, "ROLLBACK");
    return rc;
}

// Sets the connection up as every kept-data connection is: WAL, and a commit that returns
// only once it is on the disk (synchronous FULL; NORMAL in WAL mode may lose the last
// commits at a power cut).
int configure(sqlite3* db) {
    // Waits up to 2000 ms for a lock held by another connection before giving up as busy.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        const unsigned char* mode = rc == SQLITE_ROW ? sqlite3_column_text(stmt, 0) : nullptr;
        rc = mode && std::strcmp(reinterpret_cast<const char*>(mode), "wal") == 0 ? SQLITE_OK : SQLITE_ERROR;
    }
    sqlite3_finalize(stmt);
    if (rc == SQLITE_OK)
        rc = exec(db, "PRAGMA synchronous=FULL");
    return rc;
}

// A new database, whole before it appears at path: made under another name and linked into
// place, so path never holds a half-made file (nor an empty one). Another program that made
// path first wins; that is no failure.
std::string createDatabase(const std::string& path) {
    // The process id keeps two programs that start together from writing to the same file.
    // Leftovers of an earlier process with the same id are removed first.
    const std::string made = path + ".new-" + std::to_string(::getpid());
    removeDatabaseFiles(made);
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(made.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK)
        rc = configure(db);
    if (rc == SQLITE_OK)
        rc = upgradeSchema(db, 0);
    // The text must be taken before the close, as it may come from the connection.
    std::string failure = rc == SQLITE_OK ? "" : failureText(rc, db);
    sqlite3_close(db); // checkpoints; the -wal file goes
    if (failure.empty() && !syncFile(made))
        failure = "the file cannot be written";
    // link fails when path exists, where rename would replace the database another program has
    // just made. The temporary name is then removed, and the linked file lives on under path.
    if (failure.empty() && ::link(made.c_str(), path.c_str()) != 0 && errno != EEXIST)
        failure = std::strerror(errno);
    removeDatabaseFiles(made);
    syncDirectory(path);
    return failure;
}

} // namespace

// Looks at the file from the cheapest test to the dearest: the raw header bytes first, then the
// ids and the integrity check through SQLite. Nothing is written to the database, and the first
// reason found is returned; a FileCheck with FileRefusal::None means that the file can be used.
// open calls it for the kept file and restore for a backup.
FileCheck checkDatabaseFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return refused(FileRefusal::CannotOpen, path,
                       std::string(" cannot be opened: ") + std::strerror(errno));
    std::array<unsigned char, 100> header{};
    const ssize_t got = ::read(fd, header.data(), header.size());
    struct stat st {};
    ::fstat(fd, &st);
    ::close(fd);
    if (got < 0)
        return refused(FileRefusal::CannotOpen, path,
                       std::string(" cannot be read: ") + std::strerror(errno));
    if (st.st_size == 0)
        return refused(FileRefusal::NotQuorin, path, " is not a Quorin database (it is empty)");
    // The 16 bytes compared include the null that ends the literal, which is part of the file's
    // signature. A shorter file cannot be recognised at all; one that has the signature but not
    // the whole header is reported below as damaged.
    if (got < 16 || std::memcmp(header.data(), "SQLite format 3", 16) != 0)
        return refused(FileRefusal::NotQuorin, path, " is not a Quorin database");
    if (got < static_cast<ssize_t>(header.size()))
        return refused(FileRefusal::Damaged, path, " is damaged: it is cut short");

    std::uint32_t pageSize = bigEndian(&header[16], 2);
    // Two bytes cannot hold 65536, so the format writes that page size as 1.
    if (pageSize == 1)
        pageSize = 65536;
    // A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
    // 992 and is refused. This also keeps a page size of 0 away from the division below.
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return refused(FileRefusal::Damaged, path, " is damaged: its header is not valid");
    // After a crash the -wal file holds the newest pages; the file itself is read through it.
    off_t walSize = 0;
    const bool wal = fileExists(path + "-wal", &walSize) && walSize > 0;
    // With a filled -wal file the header and the length of the main file may be out of date, so
    // these tests would refuse a good database. The same questions are then put through SQLite
    // further down.
    if (!wal) {
        // The page count is used only when these two counters agree; otherwise a writer that does
        // not maintain the count has changed the file since, and the count is stale.
        const bool countValid = bigEndian(&header[92], 4) == bigEndian(&header[24], 4);
        const std::uint64_t pages = bigEndian(&header[28], 4);
        // With pages of 4096 bytes, a file of 50000 bytes is 12 pages and 848 bytes and so was
        // cut. A file cut exactly between two pages passes the first test and is caught by the
        // page count. The product is taken in 64 bits, so a large count cannot wrap round.
        if (st.st_size % pageSize != 0 ||
            (countValid && static_cast<std::uint64_t>(st.st_size) < pages * pageSize))
            return refused(FileRefusal::Damaged, path, " is damaged: it is cut short");
        if (static_cast<std::int32_t>(bigEndian(&header[68], 4)) != DataStore::kApplicationId)
            return refused(FileRefusal::NotQuorin, path, " is not a Quorin database");
        if (const std::uint32_t version = bigEndian(&header[60], 4); version > DataStore::kSchemaVersion)
            return refused(FileRefusal::Newer, path,
                           " was written by a newer Quorin (data version " + std::to_string(version) +
                               "; this program reads up to " + std::to_string(DataStore::kSchemaVersion) +
                               ")");
    }

    // Read only; without a -wal file not even a lock or a -shm file is made.
    sqlite3* db = nullptr;
    // An immutable file is read without its -wal file, so that mode is only for the case where
    // there is nothing in one. It also demands that nobody writes meanwhile, which for the kept
    // file rests on the lock that open takes first.
    const std::string uri = fileUri(path, wal ? "mode=ro" : "immutable=1");
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    FileCheck check;
    if (rc == SQLITE_OK) {
        const std::int64_t id = queryInteger(db, "PRAGMA application_id", &rc);
        // After a failed first query the second is skipped, so that rc keeps the first error for
        // the translation below.
        const std::int64_t version = rc == SQLITE_OK ? queryInteger(db, "PRAGMA user_version", &rc) : 0;
        if (rc == SQLITE_OK && id != DataStore::kApplicationId) {
            check = refused(FileRefusal::NotQuorin, path, " is not a Quorin database");
        } else if (rc == SQLITE_OK && version > DataStore::kSchemaVersion) {
            check =
                refused(FileRefusal::Newer, path,
                        " was written by a newer Quorin (data version " + std::to_string(version) +
                            "; this program reads up to " + std::to_string(DataStore::kSchemaVersion) + ")");
        } else if (rc == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            // The argument 1 ends the check at the first problem; a single row "ok" means that
            // none was found.
            rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &stmt, nullptr);
            const bool ok =
                rc == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW &&
                std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "ok") == 0;
            sqlite3_finalize(stmt);
            if (!ok)
                check = refused(FileRefusal::Damaged, path, " is damaged: it fails the integrity check");
        }
    }
    // Reached with an error from the opening or from the two id queries. A failed integrity check
    // has set its own refusal already and is left as it is.
    if (check.refusal == FileRefusal::None && rc != SQLITE_OK) {
        const int primary = rc & 0xff;
        check = primary == SQLITE_NOTADB ? refused(FileRefusal::NotQuorin, path, " is not a Quorin database")
                : primary == SQLITE_CANTOPEN
                    ? refused(FileRefusal::CannotOpen, path, " cannot be opened")
                    : refused(FileRefusal::Damaged, path, std::string(" is damaged: ") + sqlite3_errstr(rc));
    }
    // SQLite usually hands out a connection even when opening fails, so it is closed on every
    // path.
    sqlite3_close(db);
    return check;
}

std::string backupPathFor(const std::string& path, std::int64_t now) {
    const std::time_t t = static_cast<std::time_t>(now);
    std::tm local{};
    localtime_r(&t, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The stamp has a fixed width and runs from the year down to the second, so that comparing two
    // stamps as text compares their local times. newestBackup depends on this.
    return path + kBackupInfix + stamp;
}

// The records as last written; none where there is no row.
struct DataStore::Saved {
    // The array index is the slot, which is also the row's key.
    std::array<std::optional<TestDefinition>, TestTable::kSlotCount> tests;
    std::array<std::optional<TestTemplate>, TemplateTable::kSlotCount> templates;
    std::array<std::optional<SampleRecord>, SampleTable::kSlotCount> samples;
    std::optional<SystemSettings> settings;
    std::optional<GeneralSettings> general;
    std::optional<std::int64_t> clockOffset;
    // In these two lists the index is the row's seq.
    std::vector<CalibrationRecord> calibrations;
    std::vector<QcResult> qcResults;
    std::optional<TrainingModelState> model;
};

// Takes over the connection and the locked descriptor. m_saved starts empty, so without a load the
// first save takes every used record as new.
DataStore::DataStore(std::string path, sqlite3* db, int lockFd)
    : m_path(std::move(path)), m_db(db), m_lockFd(lockFd), m_saved(std::make_unique<Saved>()) {}

DataStore::~DataStore() {
    // The connection goes first: closing it can still write to the file, and that must happen
    // under the lock. Closing any descriptor of the file would also drop the POSIX locks SQLite
    // holds on it for this process.
    sqlite3_close(m_db);
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the lock
}

void DataStore::clearSaved() {
    m_saved = std::make_unique<Saved>();
}

// Returns the store, or null with the reason in refusal. The descriptor opened here carries the
// lock and is closed on every failing path after it was opened; on success it passes to the store.
std::unique_ptr<DataStore> DataStore::open(const std::string& path, FileCheck& refusal) {
    refusal = {};
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Only a missing file leads to a new one. Any other error, such as missing rights, is reported
    // and the file left alone.
    if (fd < 0 && errno == ENOENT) {
        if (const std::string failure = createDatabase(path); !failure.empty()) {
            refusal = refused(FileRefusal::CannotOpen, path, " cannot be made: " + failure);
            return nullptr;
        }
        // Opens whatever now stands at path, which may be the database of a program that was
        // quicker; the lock then decides between the two.
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    if (fd < 0) {
        refusal =
            refused(FileRefusal::CannotOpen, path, std::string(" cannot be opened: ") + std::strerror(errno));
        return nullptr;
    }
    // One program at a time: the lock is held as long as this descriptor is open. SQLite's own
    // locks are of another kind and do not meet it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        refusal = refused(FileRefusal::InUse, path, " is in use by another Quorin program");
        ::close(fd);
        return nullptr;
    }
    // Checked under the lock, so that no program that takes it can change the file in between, and
    // before SQLite opens it here: the check opens and closes the file itself, which would drop
    // the locks of an open connection.
    refusal = checkDatabaseFile(path);
    if (refusal.refusal != FileRefusal::None) {
        ::close(fd);
        return nullptr;
    }
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK)
        rc = configure(db);
    int version = 0;
    if (rc == SQLITE_OK)
        version = static_cast<int>(queryInteger(db, "PRAGMA user_version", &rc));
    // A newer version was refused by the check, so only older ones are left to upgrade.
    if (rc == SQLITE_OK && version < kSchemaVersion)
        rc = upgradeSchema(db, version);
    if (rc != SQLITE_OK) {
        // failureText may read the message from db, so this comes before the close.
        refusal = refused(FileRefusal::CannotOpen, path, " cannot be opened: " + failureText(rc, db));
        sqlite3_close(db);
        ::close(fd);
        return nullptr;
    }
    // From here on the destructor releases both db and fd.
    return std::unique_ptr<DataStore>(new DataStore(path, db, fd));
}

namespace {

// Every row of a query: column 0 an index, column 1 the bytes.
template <typename Row> int eachRow(sqlite3* db, const char* sql, Row row) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // rc is set back to SQLITE_OK after each row to keep the loop going; it ends with SQLITE_DONE
    // after the last row or with the error that stopped it.
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // SQLite gives a null pointer for a value of no bytes, which becomes an empty string. The
        // bytes are copied because the pointer holds only until the next step.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
        row(sqlite3_column_int64(stmt, 0),
            std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

// Reads everything into local copies and hands them over at the end. Returns false, with target
// and m_saved untouched, when the system settings row is missing or unreadable: that row marks a
// database that holds kept data.
bool DataStore::load(const KeptTarget& target) {
    auto saved = std::make_unique<Saved>();
    bool kept = false;
    SystemSettings settings;
    // Starts from the caller's offset, which therefore survives when there is no row or its text
    // is not a number.
    std::int64_t clockOffset = target.clockOffset;
    TestTable tests;
    TemplateTable templates;
    SampleTable samples;
    TrainingRecords training;
    // Column 0 is the name here and is not used; the row's presence and contents are what counts.
    int rc = eachRow(m_db, "SELECT name, value FROM settings WHERE name='system'",
                     [&](std::int64_t, std::string bytes) {
                         kept = decodeRecord(bytes, settings);
                         if (kept)
                             saved->settings = settings;
                     });
    if (rc != SQLITE_OK || !kept)
        return false;
    // Rows that do not read as their record are left out: their slot stays free.
    auto slots = [&](const char* sql, auto& table, auto& savedRows) {
        return eachRow(m_db, sql, [&](std::int64_t slot, std::string bytes) {
            // The slot comes from the file and is used as an index, so a row beyond the table has
            // to be dropped before it reaches the arrays.
            if (slot < 0 || slot >= static_cast<std::int64_t>(savedRows.size()))
                return;
            // The same record goes into the table and into the saved rows, so that the next save
            // finds no difference and writes nothing for this slot.
            if (decodeRecord(bytes, table.slot(static_cast<int>(slot))))
                savedRows[static_cast<std::size_t>(slot)] = table.slot(static_cast<int>(slot));
        });
    };
    slots("SELECT slot, record FROM tests", tests, saved->tests);
    slots("SELECT slot, record FROM templates", templates, saved->templates);
    slots("SELECT slot, record FROM samples", samples, saved->samples);
    eachRow(m_db, "SELECT 0, value FROM settings WHERE name='clock_offset'",
            [&](std::int64_t, std::string bytes) {
                try {
                    clockOffset = std::stoll(bytes);
                    saved->clockOffset = clockOffset;
                } catch (...) {
                }
            });
    GeneralSettings general;
    if (target.general)
        general = *target.general;
    // Read even when the caller has no general settings, so that saved still knows the row.
    eachRow(m_db, "SELECT 0, value FROM settings WHERE name='general'", [&](std::int64_t, std::string bytes) {
        if (decodeRecord(bytes, general))
            saved->general = general;
    });
    // Without training records in target these rows are neither read nor remembered; save likewise
    // leaves them alone when its view has none.
    if (target.training) {
        eachRow(m_db, "SELECT seq, record FROM calibrations ORDER BY seq",
                [&](std::int64_t, std::string bytes) {
                    CalibrationRecord record;
                    if (decodeRecord(bytes, record)) {
                        training.calibrations.push_back(record);
                        saved->calibrations.push_back(record);
                    }
                });
        eachRow(m_db, "SELECT seq, record FROM qc_results ORDER BY seq",
                [&](std::int64_t, std::string bytes) {
                    QcResult record;
                    if (decodeRecord(bytes, record)) {
                        training.qcResults.push_back(record);
                        saved->qcResults.push_back(record);
                    }
                });
        eachRow(m_db, "SELECT 0, value FROM settings WHERE name='model'",
                [&](std::int64_t, std::string bytes) {
                    if (decodeRecord(bytes, training.model))
                        saved->model = training.model;
                });
    }
    // The handover comes after all the reading, so target never holds a mixture of old data and
    // half a load.
    target.settings = std::move(settings);
    target.tests = std::move(tests);
    target.templates = std::move(templates);
    target.samples = std::move(samples);
    target.clockOffset = clockOffset;
    if (target.general)
        *target.general = std::move(general);
    if (target.training)
        *target.training = std::move(training);
    // Replaced last, together with the caller's data, because save takes the two as equal.
    m_saved = std::move(saved);
    return true;
}

namespace {

// One prepared statement, run with bound values.
class Statement {
public:
    // A statement that cannot be prepared is not reported here; run returns the code kept in m_rc.
    Statement(sqlite3* db, const char* sql) { m_rc = sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds the values in order and runs the statement once; SQLITE_OK or the failing code.
    template <typename... Values> int run(const Values&... values) {
        if (m_rc != SQLITE_OK)
            return m_rc;
        // SQLite refuses new values for a statement that has been stepped and not reset, and the
        // same statement is run for many rows.
        sqlite3_reset(m_stmt);
        // The fold runs from left to right, so the first value gets parameter 1, the second
        // parameter 2, in the order of the question marks.
        int index = 0;
        (bind(++index, values), ...);
        const int rc = sqlite3_step(m_stmt);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

private:
    void bind(int index, std::int64_t value) { sqlite3_bind_int64(m_stmt, index, value); }
    void bind(int index, const std::string& bytes) {
        // SQLITE_STATIC makes no copy, so the bytes must live until the step is done. They do,
        // even for a temporary argument, which lasts until the call of run has ended.
        sqlite3_bind_blob(m_stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_STATIC);
    }
    // Names have to go in as text. Bound as bytes they would be blobs, which never equal a text in
    // SQLite, and load would not find its rows.
    void bind(int index, const char* text) { sqlite3_bind_text(m_stmt, index, text, -1, SQLITE_STATIC); }

    sqlite3_stmt* m_stmt = nullptr;
    int m_rc = SQLITE_OK;
};

// The slots of a table whose record differs from the saved one, with the new bytes (empty
// for a free slot, which is no row). Only a changed record is encoded.
template <typename Table, typename Record, std::size_t N, typename Free>
std::vector<std::pair<int, std::string>>
changedSlots(const Table& table, const std::array<std::optional<Record>, N>& saved, Free isFree) {
    std::vector<std::pair<int, std::string>> changes;
    for (int i = 0; i < static_cast<int>(N); ++i) {
        const Record& record = table.slot(i);
        const std::optional<Record>& was = saved[static_cast<std::size_t>(i)];
        // A free slot is a change only if a row was written for it earlier; a slot that was free
        // and still is adds nothing. Since empty bytes mean deletion to save, an encoded record
        // must never be empty.
        if (isFree(record)) {
            if (was)
                changes.emplace_back(i, std::string());
        } else if (!was || !sameRecord(*was, record)) {
            changes.emplace_back(i, encodeRecord(record));
        }
    }
    return changes;
}

} // namespace

// Works in three stages: collect the differences from m_saved, write them in one transaction, then
// bring m_saved up to date. Returns an empty string on success. On failure the transaction is
// rolled back and m_saved stays as it was, so the next save finds the same differences and tries
// them again.
std::string DataStore::save(const KeptView& view) {
    auto tests =
        changedSlots(view.tests, m_saved->tests, [](const TestDefinition& t) { return t.name.empty(); });
    auto templates = changedSlots(view.templates, m_saved->templates,
                                  [](const TestTemplate& t) { return t.name.empty(); });
    auto samples = changedSlots(view.samples, m_saved->samples,
                                [](const SampleRecord& r) { return r.sampleSn.empty(); });
    // Each record is compared with the bytes last written, and encoded only when it changed.
    const bool settingsChanged = !m_saved->settings || !sameRecord(*m_saved->settings, view.settings);
    const std::string settings = settingsChanged ? encodeRecord(view.settings) : std::string();
    // An offset that was never saved is an empty optional, which differs from every number, so it
    // is written the first time even when it is 0.
    const bool clockChanged = m_saved->clockOffset != view.clockOffset;
    const bool generalChanged =
        view.general && (!m_saved->general || !sameRecord(*m_saved->general, *view.general));
    const std::string general = generalChanged ? encodeRecord(*view.general) : std::string();

    // The training instrument's records are appended to, and now and then cut at the front.
    std::vector<std::pair<int, std::string>> calibrations;
    std::vector<int> qcChanged;
    std::string model;
    bool modelChanged = false;
    if (view.training) {
        const TrainingRecords& t = *view.training;
        // Compared index by index, so a cut at the front shifts the rest: with A, B, C saved and
        // B, C left, rows 0 and 1 are rewritten and row 2 is deleted below.
        for (std::size_t i = 0; i < t.calibrations.size(); ++i) {
            if (i >= m_saved->calibrations.size() || !sameRecord(m_saved->calibrations[i], t.calibrations[i]))
                calibrations.emplace_back(static_cast<int>(i), encodeRecord(t.calibrations[i]));
        }
        for (std::size_t i = 0; i < t.qcResults.size(); ++i)
            if (i >= m_saved->qcResults.size() || !(t.qcResults[i] == m_saved->qcResults[i]))
                qcChanged.push_back(static_cast<int>(i));
        modelChanged = !m_saved->model || !(*m_saved->model == t.model);
        model = modelChanged ? encodeRecord(t.model) : std::string();
    }
    // Needed on its own: when only the last records were removed, those that remain are all equal
    // and nothing else shows the change.
    const bool trainingCut =
        view.training && (view.training->calibrations.size() < m_saved->calibrations.size() ||
                          view.training->qcResults.size() < m_saved->qcResults.size());
    // Without a difference no transaction is begun, so frequent calls cost no write to the disk.
    if (tests.empty() && templates.empty() && samples.empty() && !settingsChanged && !clockChanged &&
        !generalChanged && calibrations.empty() && qcChanged.empty() && !modelChanged && !trainingCut)
        return {};

    int rc = exec(m_db, "BEGIN IMMEDIATE");
    // Shares rc with the code around it: after the first failure the remaining rows are passed
    // over and the code is kept for the rollback. The table name is joined into the SQL because
    // SQLite cannot bind names.
    auto slotRows = [&](const char* table, const std::vector<std::pair<int, std::string>>& changes) {
        const std::string put =
            std::string("INSERT OR REPLACE INTO ") + table + "(slot, record) VALUES(?, ?)";
        const std::string drop = std::string("DELETE FROM ") + table + " WHERE slot=?";
        Statement insert(m_db, put.c_str());
        Statement remove(m_db, drop.c_str());
        for (const auto& [slot, bytes] : changes) {
            if (rc == SQLITE_OK)
                rc = bytes.empty() ? remove.run(std::int64_t{slot}) : insert.run(std::int64_t{slot}, bytes);
        }
    };
    if (rc == SQLITE_OK) {
        slotRows("tests", tests);
        slotRows("templates", templates);
    }
    // Samples have a tested_date column beside the record, so they need a statement of their own.
    if (rc == SQLITE_OK && !samples.empty()) {
        Statement insert(m_db, "INSERT OR REPLACE INTO samples(slot, tested_date, record) VALUES(?, ?, ?)");
        Statement remove(m_db, "DELETE FROM samples WHERE slot=?");
        for (const auto& [slot, bytes] : samples) {
            if (rc == SQLITE_OK)
                rc = bytes.empty()
                         ? remove.run(std::int64_t{slot})
                         : insert.run(std::int64_t{slot}, view.samples.slot(slot).testedDate, bytes);
        }
    }
    Statement setting(m_db, "INSERT OR REPLACE INTO settings(name, value) VALUES(?, ?)");
    if (rc == SQLITE_OK && settingsChanged)
        rc = setting.run(kSystemRow, settings);
    if (rc == SQLITE_OK && clockChanged)
        rc = setting.run(kClockOffsetRow, std::to_string(view.clockOffset));
    if (rc == SQLITE_OK && generalChanged)
        rc = setting.run(kGeneralRow, general);
    if (rc == SQLITE_OK && modelChanged)
        rc = setting.run(kModelRow, model);
    if (rc == SQLITE_OK && view.training) {
        Statement putCalibration(m_db, "INSERT OR REPLACE INTO calibrations(seq, record) VALUES(?, ?)");
        for (const auto& [seq, bytes] : calibrations)
            if (rc == SQLITE_OK)
                rc = putCalibration.run(std::int64_t{seq}, bytes);
        Statement putQc(m_db, "INSERT OR REPLACE INTO qc_results(seq, time, record) VALUES(?, ?, ?)");
        for (int seq : qcChanged) {
            const QcResult& q = view.training->qcResults[static_cast<std::size_t>(seq)];
            if (rc == SQLITE_OK)
                rc = putQc.run(std::int64_t{seq}, q.time, encodeRecord(q));
        }
        // Removes the rows past the present end. With 2 records left, the rows with seq 2 and
        // above go; when nothing was cut, the statement finds no row.
        Statement cutCalibrations(m_db, "DELETE FROM calibrations WHERE seq>=?");
        Statement cutQc(m_db, "DELETE FROM qc_results WHERE seq>=?");
        if (rc == SQLITE_OK)
            rc = cutCalibrations.run(static_cast<std::int64_t>(view.training->calibrations.size()));
        if (rc == SQLITE_OK)
            rc = cutQc.run(static_cast<std::int64_t>(view.training->qcResults.size()));
    }
    if (rc == SQLITE_OK)
        rc = exec(m_db, "COMMIT");
    if (rc != SQLITE_OK) {
        // Taken before the rollback, which would replace the connection's message with its own.
        const std::string failure = failureText(rc, m_db);
        exec(m_db, "ROLLBACK");
        return failure;
    }

    // Runs only after the commit. Updating m_saved earlier would make a failed change look
    // written, and it would never be tried again.
    auto keep = [](const auto& table, auto& saved, const std::vector<std::pair<int, std::string>>& changes) {
        for (const auto& [slot, bytes] : changes) {
            if (bytes.empty())
                saved[static_cast<std::size_t>(slot)].reset();
            else
                saved[static_cast<std::size_t>(slot)] = table.slot(slot);
        }
    };
    keep(view.tests, m_saved->tests, tests);
    keep(view.templates, m_saved->templates, templates);
    keep(view.samples, m_saved->samples, samples);
    if (settingsChanged)
        m_saved->settings = view.settings;
    // Assigned without a test, as the two are equal when nothing changed.
    m_saved->clockOffset = view.clockOffset;
    if (generalChanged)
        m_saved->general = *view.general;
    // The lists are copied whole, so this is done only when something in them differed.
    if (view.training && (!calibrations.empty() || !qcChanged.empty() || modelChanged || trainingCut)) {
        m_saved->calibrations = view.training->calibrations;
        m_saved->qcResults = view.training->qcResults;
        m_saved->model = view.training->model;
    }
    return {};
}

// Copies the open database through SQLite, which includes commits still in the -wal file; a plain
// copy of the main file would miss them. The copy takes its final name only once it is complete
// and on the disk. A second backup within the same second replaces the first.
std::string DataStore::backup(std::int64_t now, std::string* written) {
    const std::string target = backupPathFor(m_path, now);
    // The longer name keeps an unfinished copy out of newestBackup, which accepts only the exact
    // length of a backup's name.
    const std::string partial = target + ".part";
    removeDatabaseFiles(partial);
    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(partial.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_backup* job = sqlite3_backup_init(copy, "main", m_db, "main");
        if (!job) {
            // When the copy cannot be started, the reason is left in the connection being written
            // to, here copy and in restore m_db.
            rc = sqlite3_errcode(copy);
        } else {
            rc = sqlite3_backup_step(job, -1);
            const int finished = sqlite3_backup_finish(job);
            // The finish does not report a copy that stopped because the database was busy or
            // locked, so its code counts only after the step reached the end.
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    // The copy stands alone: a rollback journal, no -wal file beside it.
    if (rc == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        rc = sqlite3_prepare_v2(copy, "PRAGMA journal_mode=DELETE", -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(copy);
        sqlite3_finalize(stmt);
    }
    std::string failure = rc == SQLITE_OK ? "" : failureText(rc, copy);
    // Closed before the sync and the rename, so that SQLite has finished with the file and its
    // journal.
    if (sqlite3_close(copy) != SQLITE_OK && failure.empty())
        failure = "the file cannot be written";
    if (failure.empty() && !syncFile(partial))
        failure = "the file cannot be written";
    // Both names lie in the same folder, so the rename replaces target in one go and no reader
    // sees half a backup.
    if (failure.empty() && ::rename(partial.c_str(), target.c_str()) != 0)
        failure = errno == ENOSPC ? "disk full" : std::strerror(errno);
    if (!failure.empty()) {
        removeDatabaseFiles(partial);
        return failure;
    }
    syncDirectory(target);
    if (written)
        *written = target;
    return {};
}

// Goes by the names alone and does not open the files; restore checks the one that is chosen.
// Empty when the folder cannot be read or holds no backup of this database.
std::optional<std::string> DataStore::newestBackup() const {
    const std::string folder = directoryOf(m_path);
    const auto slash = m_path.rfind('/');
    const std::string prefix =
        (slash == std::string::npos ? m_path : m_path.substr(slash + 1)) + kBackupInfix;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return std::nullopt;
    std::string newest;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        // The exact length leaves out side files and unfinished copies, whose names go on after
        // the stamp.
        if (name.size() != prefix.size() + kBackupStampLength || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const std::string stamp = name.substr(prefix.size());
        // i counts the characters: the one at index 8 must be the dash between day and time, all
        // the others digits.
        const bool wellFormed = std::all_of(stamp.begin(), stamp.end(), [i = 0](char c) mutable {
            return i++ == 8 ? c == '-' : c >= '0' && c <= '9';
        });
        // Text order is time order for these stamps, and the empty starting value is less than any
        // of them.
        if (wellFormed && stamp > newest)
            newest = stamp;
    }
    ::closedir(dir);
    if (newest.empty())
        return std::nullopt;
    // Built from m_path as it was given, so a relative path gives a relative result and a bare
    // name stays bare.
    return (slash == std::string::npos ? std::string() : m_path.substr(0, slash + 1)) + prefix + newest;
}

// Checks the backup, copies it over the open database, brings that up to date and loads it into
// target. Returns an empty string on success. Every refusal in the switch comes before the kept
// data have been touched.
std::string DataStore::restore(const std::string& backupPath, const KeptTarget& target) {
    const FileCheck check = checkDatabaseFile(backupPath);
    switch (check.refusal) {
    case FileRefusal::None:
        break;
    case FileRefusal::Newer:
        return "the backup is of a newer Quorin";
    case FileRefusal::NotQuorin:
        return "the backup is not a Quorin database";
    case FileRefusal::CannotOpen:
    case FileRefusal::InUse:
        return "the backup cannot be read";
    case FileRefusal::Damaged:
        return "the backup is damaged";
    }
    sqlite3* source = nullptr;
    // A backup is written with no -wal file beside it and is not changed afterwards, so it can be
    // read as immutable and leaves no files next to it.
    const std::string uri = fileUri(backupPath, "immutable=1");
    int rc = sqlite3_open_v2(uri.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // Read from the backup, because the copy brings the backup's version and tables with it; an
    // older one is upgraded below in the kept file, and the backup stays as it is.
    int version = 0;
    if (rc == SQLITE_OK)
        version = static_cast<int>(queryInteger(source, "PRAGMA user_version", &rc));
    if (rc == SQLITE_OK) {
        // All pages in one step: the kept data change at once, or not at all.
        sqlite3_backup* job = sqlite3_backup_init(m_db, "main", source, "main");
        if (!job) {
            rc = sqlite3_errcode(m_db);
        } else {
            rc = sqlite3_backup_step(job, -1);
            const int finished = sqlite3_backup_finish(job);
            rc = rc == SQLITE_DONE ? finished : rc;
        }
    }
    sqlite3_close(source);
    if (rc != SQLITE_OK)
        return failureText(rc, m_db);
    // The copy's pages name its journal mode; the kept file stays in WAL mode.
    if (configure(m_db) != SQLITE_OK ||
        (version < kSchemaVersion && upgradeSchema(m_db, version) != SQLITE_OK))
        return "the imported data cannot be opened";
    // A backup with nothing kept in it leaves target as it is; the next save writes it all.
    clearSaved();
    // m_saved was emptied first because it described the rows before the import; compared with
    // those, save would take records as already written that the imported file does not hold.
    load(target);
    return {};
}

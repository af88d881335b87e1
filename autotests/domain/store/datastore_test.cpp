// The kept data's store: what is saved reads back exactly, only what changed is written, the
// refused files are left byte for byte as they were, one program at a time, the schema's
// version, and backup and restore.
#include "domain/store/datastore.h"
#include "domain/store/recordcodec.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Drives the store against real database files, each test in a folder of its own. A Held stands
// for the running program: its view is saved, and another Held is filled through its target by a
// later load, often from a newly opened store. The two are then compared record by record in
// encoded form. Beside the store, small helpers read and change the same files with SQLite or as
// raw bytes, to see what was really written. A file admits one store at a time, so a test must let
// go of the first before it opens the next.
class DataStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test programs running side by side out of each
        // other's folders. Removing the folder first clears what a crashed run with the same id
        // may have left.
        m_dir = fs::temp_directory_path() / ("quorin-store-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string file(const std::string& name) const { return (m_dir / name).string(); }

    std::unique_ptr<DataStore> open(const std::string& path) {
        FileCheck refusal;
        auto store = DataStore::open(path, refusal);
        // A failed expectation does not end the test, so after a refusal the caller receives a
        // null store, with the reason already in the test's output.
        EXPECT_TRUE(store) << refusal.message;
        return store;
    }

    // What the program holds: the defaults with a changed test, a sample with a result, a
    // value list entry and, for the training instrument, its records.
    struct Held {
        AppState state;
        std::int64_t clockOffset = 3600;
        TrainingRecords training;

        // The defaults fill 21 tests and leave slot 24 free, so NEW makes 22, the number of rows
        // the tests below count. The sample, the calibration and the QC result give the other
        // tables one row each.
        Held() {
            state.fillDefaults();
            state.settings.hospitalName = "St. Elsewhere";
            state.settings.refByList.names[0] = "Dr. Who";
            state.settings.refByList.abbreviations[0] = "DW";
            state.tests.slot(0).factor = 40.123f;
            state.tests.slot(24).name = "NEW";
            SampleRecord sample;
            sample.sampleSn = "17";
            sample.patientName = "Ann";
            sample.testedDate = 1'800'000'000;
            state.samples.storeSample(sample);
            state.samples.storeResult("17", TestResult{"GLU", 5.25f, 0.734f, 6.1f, 3.9f, 0});
            training.calibrations.push_back(
                CalibrationRecord{"GLU", 0, 2, 1'799'000'000, 1, {5.5f}, {0.137f}});
            training.qcResults.push_back(QcResult{"GLU", 1, "B1", 5.5f, 5.0f, 5.42f, 1'799'100'000, 7});
            training.model.calibrations.push_back({"GLU", 1'799'000'000});
        }
        // The training pointer leads into this Held, which therefore has to outlive the view. A
        // test that plays a program without the training instrument sets that pointer to null.
        KeptView view() const {
            return {state.settings, state.tests, state.templates, state.samples, clockOffset, &training};
        }
        // Loading through the target writes into this Held, which is why this one is not const.
        KeptTarget target() {
            return {state.settings, state.tests, state.templates, state.samples, clockOffset, &training};
        }
    };

    // Encoded records are compared because equality of floats is too lenient: 0.0f == -0.0f holds,
    // yet their encodings differ. Free slots are compared too, so a record that turns up in the
    // wrong slot is noticed.
    static void expectSame(const Held& a, const Held& b) {
        EXPECT_EQ(encodeRecord(a.state.settings), encodeRecord(b.state.settings));
        for (int i = 0; i < TestTable::kSlotCount; ++i)
            EXPECT_EQ(encodeRecord(a.state.tests.slot(i)), encodeRecord(b.state.tests.slot(i)))
                << "test " << i;
        for (int i = 0; i < TemplateTable::kSlotCount; ++i)
            EXPECT_EQ(encodeRecord(a.state.templates.slot(i)), encodeRecord(b.state.templates.slot(i)));
        for (int i = 0; i < SampleTable::kSlotCount; ++i)
            EXPECT_EQ(encodeRecord(a.state.samples.slot(i)), encodeRecord(b.state.samples.slot(i)))
                << "sample " << i;
        EXPECT_EQ(a.clockOffset, b.clockOffset);
        // Unequal sizes must end the comparison here, as the loop indexes both lists by the length
        // of the first.
        ASSERT_EQ(a.training.calibrations.size(), b.training.calibrations.size());
        for (std::size_t i = 0; i < a.training.calibrations.size(); ++i)
            EXPECT_EQ(encodeRecord(a.training.calibrations[i]), encodeRecord(b.training.calibrations[i]));
        EXPECT_EQ(a.training.qcResults, b.training.qcResults);
        EXPECT_EQ(a.training.model, b.training.model);
    }

    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // Reads only the file itself, not a -wal beside it, so a test that wants a whole database
        // has to close the store first. A missing file gives an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void write(const std::string& path, const std::string& content) {
        // The stream is a temporary, so the content is flushed and the file closed by the end of
        // this statement.
        std::ofstream(path, std::ios::binary) << content;
    }
    // Runs SQL on a file with SQLite itself, as another program would.
    static void sql(const std::string& path, const char* statements) {
        sqlite3* db = nullptr;
        // Opening creates a file that does not exist yet, and the tests for a foreign and for an
        // old database rely on that.
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    static std::string journalMode(const std::string& path) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
        std::string mode = sqlite3_step(stmt) == SQLITE_ROW
                               ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))
                               : "";
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return mode;
    }
    static std::int64_t count(const std::string& path, const char* query) {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, query, -1, &stmt, nullptr);
        // A query that fails, on a missing table for example, gives -1 and so cannot pass for a
        // count of 0. The statement is then null, which SQLite's step and finalize accept.
        const std::int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return n;
    }

    fs::path m_dir;
};

TEST_F(DataStoreTest, ANewFileHoldsNothingAndWhatIsSavedReadsBackExactly) {
    const std::string path = file("quorin.sqlite");
    Held held;
    {
        auto store = open(path);
        ASSERT_TRUE(store);
        Held empty;
        // False means that there was nothing to load, which is not an error: the store is open and
        // takes the save that follows.
        EXPECT_FALSE(store->load(empty.target())) << "a new file holds nothing yet";
        EXPECT_EQ(store->save(held.view()), "");
    }
    Held read;
    // Held starts with the same sample data as the saved one, so it is emptied first. Otherwise a
    // load that did nothing would pass the comparison.
    read.state = AppState{};
    read.clockOffset = 0;
    read.training = {};
    auto store = open(path);
    ASSERT_TRUE(store);
    ASSERT_TRUE(store->load(read.target()));
    expectSame(held, read);
    // Both numbers lie in the database header. They are what marks a file as Quorin's and tells
    // its schema version.
    EXPECT_EQ(count(path, "PRAGMA user_version"), DataStore::kSchemaVersion);
    EXPECT_EQ(count(path, "PRAGMA application_id"), DataStore::kApplicationId);
}

TEST_F(DataStoreTest, OnlyTheChangedRowsAreWrittenAndFreeSlotsAreNoRows) {
    const std::string path = file("quorin.sqlite");
    Held held;
    auto store = open(path);
    ASSERT_EQ(store->save(held.view()), "");
    EXPECT_EQ(count(path, "SELECT count(*) FROM tests"), 22);
    EXPECT_EQ(count(path, "SELECT count(*) FROM samples"), 1);

    // A row changed behind the store's back stays so while its record does not change.
    sql(path, "UPDATE tests SET record=x'00' WHERE slot=1");
    held.state.samples.deleteSample("17");
    held.state.tests.clearSlot(24);
    held.training.qcResults.push_back(QcResult{"GLU", 2, "B2", 8, 7, 8.1f, 1'799'200'000, 8});
    ASSERT_EQ(store->save(held.view()), "");
    EXPECT_EQ(count(path, "SELECT count(*) FROM samples"), 0);
    EXPECT_EQ(count(path, "SELECT count(*) FROM tests"), 21);
    EXPECT_EQ(count(path, "SELECT count(*) FROM qc_results"), 2);
    EXPECT_EQ(count(path, "SELECT length(record) FROM tests WHERE slot=1"), 1);

    // A cut at the front rewrites the rest in order.
    held.training.qcResults.erase(held.training.qcResults.begin());
    // The remaining result moves from seq 1 to seq 0. Its row must move with it, or the old first
    // result would stay at the front and the order would be wrong after loading.
    ASSERT_EQ(store->save(held.view()), "");
    EXPECT_EQ(count(path, "SELECT count(*) FROM qc_results"), 1);
    EXPECT_EQ(count(path, "SELECT time FROM qc_results WHERE seq=0"), 1'799'200'000);
}

TEST_F(DataStoreTest, AChangeOfAnyOneFieldIsWritten) {
    const std::string path = file("quorin.sqlite");
    Held held;
    auto store = open(path);
    ASSERT_EQ(store->save(held.view()), "");
    // Each change touches one field, most of them deep inside a record or at the end of an array,
    // where an incomplete comparison of old and new would miss it.
    const std::function<void(Held&)> changes[] = {
        [](Held& h) { h.state.tests.slot(3).qcMaterials[2].meanValue = 7.5f; },
        [](Held& h) { h.state.tests.slot(0).factor = -0.0f; }, // the same value, another bit pattern
        [](Held& h) { h.state.tests.slot(5).standardConcentrations[9] = 1; },
        [](Held& h) { h.state.templates.slot(1).testNames[24] = "ALT"; },
        [](Held& h) { h.state.samples.slot(h.state.samples.find("17")).results[24].flag = 2; },
        [](Held& h) { h.state.settings.departmentList.abbreviations[9] = "X"; },
        [](Held& h) { h.training.calibrations[0].standardAbsorbances[0] = 0.2f; },
        [](Held& h) { h.training.model.calibrations[0].calibratedAt += 1; },
        [](Held& h) { h.clockOffset = -7; },
    };
    // Saving after every single change leaves that field as the only difference. Saved together,
    // one noticed change could carry an unnoticed one along in the same record.
    for (const auto& change : changes) {
        change(held);
        ASSERT_EQ(store->save(held.view()), "");
    }
    // The store must be closed before the file is opened again, since a second one would be
    // refused.
    store.reset();
    Held read;
    ASSERT_TRUE(open(path)->load(read.target()));
    expectSame(held, read);
}

TEST_F(DataStoreTest, WithoutTheTrainingInstrumentItsRecordsAreKeptAsTheyAre) {
    const std::string path = file("quorin.sqlite");
    Held held;
    ASSERT_EQ(open(path)->save(held.view()), "");
    {
        auto store = open(path);
        Held plain;
        KeptTarget target = plain.target();
        // Null stands for a program without the training instrument: loading skips its records and
        // still succeeds.
        target.training = nullptr;
        ASSERT_TRUE(store->load(target));
        KeptView view = plain.view();
        view.training = nullptr;
        // A real change makes the save write something, so the counts below show that writing the
        // settings leaves the training rows alone.
        plain.state.settings.hospitalName = "Other";
        ASSERT_EQ(store->save(view), "");
    }
    EXPECT_EQ(count(path, "SELECT count(*) FROM qc_results"), 1);
    EXPECT_EQ(count(path, "SELECT count(*) FROM calibrations"), 1);
}

TEST_F(DataStoreTest, RefusedFilesAreLeftByteForByte) {
    // A Quorin database to damage.
    const std::string good = file("good.sqlite");
    {
        Held held;
        ASSERT_EQ(open(good)->save(held.view()), "");
    }
    // The store above was a temporary and is closed by now. Closing the last connection brings the
    // WAL's content into the main file, so these bytes are the complete database.
    const std::string whole = bytes(good);
    std::string flipped = whole;
    for (std::size_t i = 4096; i < 4096 + 8; ++i) // the second page's b-tree header
        flipped[i] = static_cast<char>(~flipped[i]);

    const std::string other = file("other.sqlite");
    sql(other, "CREATE TABLE t(a); INSERT INTO t VALUES(1);");
    const std::string newer = file("newer.sqlite");
    write(newer, whole);
    // The copy stays a valid Quorin database in all but its version, so the version alone must be
    // the reason for refusing it.
    sql(newer, "PRAGMA user_version=99");

    struct Case {
        const char* name;
        std::string content; // empty: already made above
        FileRefusal refusal;
        const char* says;
    };
    // The two cut files differ in where they end. At 5000 bytes the first page is whole and the
    // second is broken off; at 60 bytes even the header of 100 bytes is incomplete, but its
    // opening signature is there, so the file counts as damaged and not as foreign.
    const Case cases[] = {
        {"empty.sqlite", std::string(), FileRefusal::NotQuorin, "is not a Quorin database (it is empty)"},
        {"text.sqlite", "hello, this is no database\n", FileRefusal::NotQuorin, "is not a Quorin database"},
        {"cut.sqlite", whole.substr(0, 5000), FileRefusal::Damaged, "is damaged"},
        {"header.sqlite", whole.substr(0, 60), FileRefusal::Damaged, "is damaged"},
        {"flipped.sqlite", flipped, FileRefusal::Damaged, "is damaged"},
        {"other.sqlite", "", FileRefusal::NotQuorin, "is not a Quorin database"},
        {"newer.sqlite", "", FileRefusal::Newer, "was written by a newer Quorin (data version 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = file(c.name);
        // The foreign and the newer file exist already and must not be overwritten with their
        // empty content. The empty case does not exist yet and is made here, with no bytes.
        if (!fs::exists(path))
            write(path, c.content);
        const std::string before = bytes(path);
        FileCheck refusal;
        // Calls the store directly, as the fixture's open would count the refusal as a failure.
        EXPECT_FALSE(DataStore::open(path, refusal));
        EXPECT_EQ(refusal.refusal, c.refusal);
        EXPECT_NE(refusal.message.find(path + " " + c.says), std::string::npos) << refusal.message;
        EXPECT_EQ(bytes(path), before);
        // Merely reading a database in WAL mode can leave files beside it, so unchanged bytes
        // alone would not prove that the refused file was left alone.
        EXPECT_FALSE(fs::exists(path + "-wal") || fs::exists(path + "-shm") || fs::exists(path + "-journal"));
    }
    EXPECT_EQ(checkDatabaseFile(good).refusal, FileRefusal::None);
}

TEST_F(DataStoreTest, ASecondStoreOnTheFileIsRefusedAndTheFirstGoesOn) {
    const std::string path = file("quorin.sqlite");
    Held held;
    auto first = open(path);
    ASSERT_EQ(first->save(held.view()), "");
    FileCheck refusal;
    // The first store is still open in this same process, and that is enough for a refusal. It
    // must do the first no harm, as the next save and the reload show.
    EXPECT_FALSE(DataStore::open(path, refusal));
    EXPECT_EQ(refusal.refusal, FileRefusal::InUse);
    EXPECT_EQ(refusal.message, path + " is in use by another Quorin program");
    held.state.settings.hospitalName = "Still here";
    EXPECT_EQ(first->save(held.view()), "");
    first.reset();
    Held read;
    ASSERT_TRUE(open(path)->load(read.target()));
    EXPECT_EQ(read.state.settings.hospitalName, "Still here");
}

TEST_F(DataStoreTest, AnOlderSchemaIsUpgradedInPlace) {
    // A Quorin database before its first schema step: stamped, without tables.
    const std::string path = file("old.sqlite");
    // The application id makes the file Quorin's own, and version 0 says that no schema step has
    // run. Without the id it would be refused like the foreign database above.
    sql(path, ("PRAGMA journal_mode=WAL; PRAGMA application_id=" + std::to_string(DataStore::kApplicationId) +
               "; PRAGMA user_version=0")
                  .c_str());
    auto store = open(path);
    ASSERT_TRUE(store);
    Held held;
    // Saving needs the tables, so its success shows that opening has created them.
    EXPECT_EQ(store->save(held.view()), "");
    EXPECT_EQ(count(path, "PRAGMA user_version"), DataStore::kSchemaVersion);
    EXPECT_EQ(count(path, "SELECT count(*) FROM tests"), 22);
}

TEST_F(DataStoreTest, BackupAndRestore) {
    const std::string path = file("quorin.sqlite");
    Held held;
    auto store = open(path);
    ASSERT_EQ(store->save(held.view()), "");
    EXPECT_FALSE(store->newestBackup());

    std::string written;
    const std::int64_t now = 1'800'000'000;
    ASSERT_EQ(store->backup(now, &written), "");
    EXPECT_EQ(written, backupPathFor(path, now));
    // The eight characters after the database's own path are the fixed part of the name; the time
    // follows.
    EXPECT_EQ(written.substr(path.size(), 8), ".backup-");
    EXPECT_EQ(checkDatabaseFile(written).refusal, FileRefusal::None);
    // The backup has to be complete in its one file, so that copying that file alone is enough.
    EXPECT_FALSE(fs::exists(written + "-wal"));
    ASSERT_EQ(store->backup(now + 86400), "");
    // By name this file sorts after the real backups, but its last character does not fit their
    // pattern. It must not be taken for the newest.
    write(file("quorin.sqlite.backup-99999999-999999x"), "not one of them");
    EXPECT_EQ(store->newestBackup(), backupPathFor(path, now + 86400));

    // The data change after the backup; restoring brings back the backed-up ones.
    Held changed = held;
    changed.state.settings.hospitalName = "Changed";
    changed.state.samples.deleteSample("17");
    changed.training.qcResults.clear();
    ASSERT_EQ(store->save(changed.view()), "");
    // Restoring replaces the file's data and also fills the target, so the program holds the
    // backed-up data without a separate load.
    ASSERT_EQ(store->restore(written, changed.target()), "");
    expectSame(held, changed);
    EXPECT_EQ(journalMode(path), "wal") << "the kept file stays in WAL mode";
    // And the restored data are the kept ones from now on.
    changed.state.settings.hospitalName = "After";
    // What the store regards as already written must match the restored rows after a restore. If
    // it still went by the state before, this save could skip rows that differ.
    ASSERT_EQ(store->save(changed.view()), "");
    store.reset();
    Held read;
    ASSERT_TRUE(open(path)->load(read.target()));
    EXPECT_EQ(read.state.settings.hospitalName, "After");
    // The sample must return to the same slot, not merely exist.
    EXPECT_EQ(read.state.samples.find("17"), held.state.samples.find("17"));
}

TEST_F(DataStoreTest, AFailedBackupOrRestoreLosesNothing) {
    const std::string path = file("quorin.sqlite");
    Held held;
    auto store = open(path);
    ASSERT_EQ(store->save(held.view()), "");
    const std::int64_t now = 1'800'000'000;

    // The backup's name is taken by a folder: the copy cannot be put there.
    fs::create_directories(backupPathFor(path, now) + "/x");
    EXPECT_NE(store->backup(now), "");
    EXPECT_FALSE(fs::exists(backupPathFor(path, now) + ".part"));

    // A damaged backup is not restored; the data and what the program holds stay.
    const std::string damaged = backupPathFor(path, now + 1);
    // One second later gives a name that the folder does not occupy.
    write(damaged, bytes(path).substr(0, 5000));
    Held changed = held;
    changed.state.settings.hospitalName = "Mine";
    ASSERT_EQ(store->save(changed.view()), "");
    // The backup has to be checked before anything is replaced: after the error both the held name
    // and, further down, the one in the file are still "Mine".
    EXPECT_EQ(store->restore(damaged, changed.target()), "the backup is damaged");
    EXPECT_EQ(changed.state.settings.hospitalName, "Mine");
    EXPECT_EQ(store->restore(file("missing"), changed.target()), "the backup cannot be read");
    store.reset();
    Held read;
    ASSERT_TRUE(open(path)->load(read.target()));
    EXPECT_EQ(read.state.settings.hospitalName, "Mine");
}

TEST(RecordCodec, RecordsReadBackExactlyAndGarbageDoesNot) {
    SampleRecord sample;
    // The length 5 is needed, since the text would otherwise end at the zero byte. The colon and
    // the semicolon also occur in the encoding itself, so a decoder that searched for them inside
    // a text would cut it short.
    sample.sampleSn = std::string("a\0b:;", 5);
    // These floats are easily lost on the way through text: the negative zero, a tiny and a nearly
    // largest value, and 0.1, which has no exact binary form.
    sample.results[3] = TestResult{"ALT", -0.0f, 1e-30f, 3.4e38f, 0.1f, 2};
    sample.deliverDate = -5;
    SampleRecord read;
    ASSERT_TRUE(decodeRecord(encodeRecord(sample), read));
    EXPECT_EQ(encodeRecord(read), encodeRecord(sample));
    EXPECT_EQ(read.sampleSn, sample.sampleSn);
    // Comparing with == cannot tell -0.0f from 0.0f, so the sign bit is read.
    EXPECT_TRUE(std::signbit(read.results[3].concentration));

    const std::string bytes = encodeRecord(sample);
    // In turn: nothing at all, a record short of its last byte, one with a field too many, a
    // length far beyond the three letters that follow, and a text without any length.
    for (const std::string& garbage : {std::string(), bytes.substr(0, bytes.size() - 1), bytes + "1;",
                                       std::string("999999:abc"), std::string("x")}) {
        SampleRecord untouched;
        untouched.sampleSn = "keep";
        EXPECT_FALSE(decodeRecord(garbage, untouched));
        // A failed decode must not leave a half-filled record, so the target keeps what it held
        // before.
        EXPECT_EQ(untouched.sampleSn, "keep");
    }
}

} // namespace

/*
 * Connects the program's state with its database file: load fills the state, and write, the common
 * path of persist and the maintenance actions, saves it. Apart from persist, which reports to
 * standard error, the actions return a message that is empty on success. Importing takes two
 * calls: chooseNewestBackup remembers a checked file and importChosenBackup restores it. The clock
 * offset passes through m_keptOffset in both directions, but only when the offset is kept.
 */
#include "app/keptdata.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

std::string KeptData::defaultPath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    std::string folder;
    // A relative XDG_DATA_HOME is ignored, as the XDG rules ask; HOME is used then, or the current
    // folder when that is unset or empty.
    if (dataHome && *dataHome == '/') {
        folder = dataHome;
    } else {
        const char* home = std::getenv("HOME");
        folder = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return folder + "/quorin/quorin.sqlite";
}

std::unique_ptr<DataStore> KeptData::openStore(const std::string& path, FileCheck& refusal) {
    // The file as the About box and the messages name it: absolute, so it says where it is.
    std::error_code ignored;
    const std::string given = path.empty() ? defaultPath() : path;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ignored);
    const std::string file = absolute.empty() ? given : absolute.lexically_normal().string();
    // Only the default file gets its folder made; a named file needs an existing one. An error
    // here is left for the open that follows.
    if (path.empty()) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ignored);
    }
    return DataStore::open(file, refusal);
}

KeptData::KeptData(std::unique_ptr<DataStore> store, AppState& state, Clock& clock, TrainingRecords* training,
                   ClockOffset clockOffset)
    : m_store(std::move(store)), m_state(state), m_clock(clock), m_training(training),
      m_clockOffset(clockOffset) {}

KeptTarget KeptData::target() {
    return KeptTarget{m_state.settings, m_state.tests, m_state.templates, m_state.samples,
                      m_keptOffset,     m_training,    &m_general};
}

bool KeptData::load() {
    const bool kept = m_store->load(target());
    // Data kept before the general values were: the settings hold the three that Save stored.
    if (kept && m_general.hospitalName.empty() && !m_state.settings.hospitalName.empty())
        m_general.hospitalName = m_state.settings.hospitalName;
    // load has put the stored offset into m_keptOffset; the clock takes it only now.
    if (kept && m_clockOffset == ClockOffset::Kept)
        m_clock.setOffsetSeconds(m_keptOffset);
    return kept;
}

std::string KeptData::write() {
    // With an ignored offset m_keptOffset keeps the loaded value, so such a run writes the earlier
    // offset back unchanged.
    if (m_clockOffset == ClockOffset::Kept)
        m_keptOffset = m_clock.offsetSeconds();
    return m_store->save(KeptView{m_state.settings, m_state.tests, m_state.templates, m_state.samples,
                                  m_keptOffset, m_training, &m_general});
}

void KeptData::persist() {
    const std::string failure = write();
    // The same failure in a row is printed once. A successful write empties m_lastFailure, so a
    // later recurrence is printed again.
    if (!failure.empty() && failure != m_lastFailure)
        std::fprintf(stderr, "quorin: %s: the last change is not kept: %s\n", path().c_str(),
                     failure.c_str());
    m_lastFailure = failure;
}

std::string KeptData::backup() {
    // The copy holds everything done so far.
    if (std::string failure = write(); !failure.empty())
        return failure;
    // The backup an import has chosen is not replaced by one of the same second (a clock set
    // back can give one).
    const std::int64_t now = m_clock.nowSeconds();
    if (m_chosenBackup && backupPathFor(m_store->path(), now) == *m_chosenBackup)
        return "a backup of this second is being imported";
    return m_store->backup(now);
}

std::string KeptData::chooseNewestBackup() {
    // Cleared first, so that a failed search or check leaves no earlier choice for
    // importChosenBackup.
    m_chosenBackup.reset();
    const std::optional<std::string> newest = m_store->newestBackup();
    if (!newest)
        return "no backup found";
    const FileCheck check = checkDatabaseFile(*newest);
    switch (check.refusal) {
    case FileRefusal::None:
        m_chosenBackup = newest;
        return {};
    case FileRefusal::Newer:
        return "the backup is of a newer Quorin";
    case FileRefusal::NotQuorin:
        return "the backup is not a Quorin database";
    case FileRefusal::Damaged:
        return "the backup is damaged";
    case FileRefusal::InUse:
    case FileRefusal::CannotOpen:
        break;
    }
    return "the backup cannot be read";
}

std::string KeptData::importChosenBackup() {
    if (!m_chosenBackup)
        return "no backup found";
    // If this write fails the choice stands and the import can be tried again; once restore has
    // run, the choice is dropped whatever the result.
    if (std::string failure = write(); !failure.empty())
        return failure;
    std::string failure = m_store->restore(*m_chosenBackup, target());
    m_chosenBackup.reset();
    if (failure.empty() && m_clockOffset == ClockOffset::Kept)
        m_clock.setOffsetSeconds(m_keptOffset);
    return failure;
}

std::string KeptData::deleteSamplesBefore(std::int64_t day) {
    // The whole table is copied because a failed write must bring the deleted samples back,
    // keeping memory and file alike.
    const SampleTable before = m_state.samples;
    ::deleteSamplesBefore(m_state.samples, startOfLocalDay(day));
    std::string failure = write();
    if (!failure.empty())
        m_state.samples = before; // what the file still holds
    return failure;
}

std::string KeptData::deleteQcResultsBefore(std::int64_t day) {
    if (!m_training)
        return {}; // only the training instrument keeps QC results
    // Same rollback as for the samples, on the QC results alone.
    const std::vector<QcResult> before = m_training->qcResults;
    ::deleteQcResultsBefore(*m_training, startOfLocalDay(day));
    std::string failure = write();
    if (!failure.empty())
        m_training->qcResults = before;
    return failure;
}

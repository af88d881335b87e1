#pragma once
#include "domain/core/appstate.h"
#include "domain/settings/maintenance.h"
#include "domain/store/datastore.h"
#include "domain/training/trainingrecords.h"
#include "platform/clock.h"

#include <memory>
#include <optional>
#include <string>

// The program's kept data (--data): loads them at the start and writes what the operator's
// actions changed, each time the program is about to wait for the next event, so that an
// action is on the disk before anything is shown or answered after it. It is also what data
// maintenance works on. The screens know nothing of it.
class KeptData final : public DataMaintenance {
public:
    // $XDG_DATA_HOME/quorin/quorin.sqlite, or ~/.local/share/quorin/quorin.sqlite.
    static std::string defaultPath();

    // Opens FILE (the default one when path is empty; its folder is made); null, with the
    // refusal's message, when the file is not taken.
    static std::unique_ptr<DataStore> openStore(const std::string& path, FileCheck& refusal);

    // Whether the kept clock offset is the clock's: not when the command line gave the
    // computer's clock its start, which then stands and is not kept.
    enum class ClockOffset { Kept, Ignored };
    KeptData(std::unique_ptr<DataStore> store, AppState& state, Clock& clock, TrainingRecords* training,
             ClockOffset clockOffset);

    const std::string& path() const { return m_store->path(); }
    // The general values of System Setting as its last Save took them; every opening of the
    // screen starts from them.
    GeneralSettings* general() { return &m_general; }

    // Reads the kept data into the state; false when the file holds none yet.
    bool load();
    // Writes what changed since the last write, in one transaction. A failure is told on
    // standard error and tried again at the next write; the program goes on.
    void persist();

    std::string backup() override;
    std::string chooseNewestBackup() override;
    std::string importChosenBackup() override;
    std::string deleteSamplesBefore(std::int64_t day) override;
    std::string deleteQcResultsBefore(std::int64_t day) override;

private:
    KeptTarget target();
    std::string write();

    std::unique_ptr<DataStore> m_store;
    AppState& m_state;
    Clock& m_clock;
    TrainingRecords* m_training;
    ClockOffset m_clockOffset;
    GeneralSettings m_general;
    std::int64_t m_keptOffset = 0;
    std::optional<std::string> m_chosenBackup;
    std::string m_lastFailure;
};

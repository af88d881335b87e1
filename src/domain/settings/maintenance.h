#pragma once
#include "domain/core/sampletable.h"
#include "domain/training/trainingrecords.h"

#include <cstdint>
#include <string>

// The rules of the two maintenance panels. Instrument maintenance keeps nothing after it
// closes. Data maintenance is a demonstration unless the program keeps its data: then its
// backup, import and deletion work on the kept data through DataMaintenance.

// Data maintenance: the options of its radio group, -1 when none is chosen.
enum class DataOption { None = -1, Backup = 0, Import = 1, Delete = 2, Transmission = 3 };

// Which of the option-dependent controls an option shows.
struct DataOptionControls {
    bool date = false;   // "Delete the data prior to the date:" and its picker
    bool status = false; // the progress bar, the status and the total
};
DataOptionControls dataOptionControls(DataOption option);

// The kept data as data maintenance reaches them. Each returns an empty string on success,
// otherwise what failed, in a few words ("disk full"), with nothing lost.
class DataMaintenance {
public:
    virtual ~DataMaintenance() = default;
    // A consistent copy of the kept data, next to them.
    virtual std::string backup() = 0;
    // Chooses the newest backup for importChosenBackup and checks it as the kept data are
    // checked; fails when there is none.
    virtual std::string chooseNewestBackup() = 0;
    // Replaces the kept data, and what the program holds, by the chosen backup.
    virtual std::string importChosenBackup() = 0;
    // Removes the sample records, or the QC results, dated before the day of `day`.
    virtual std::string deleteSamplesBefore(std::int64_t day) = 0;
    virtual std::string deleteQcResultsBefore(std::int64_t day) = 0;
};

// The first second (POSIX) of the local day that holds `moment`.
std::int64_t startOfLocalDay(std::int64_t moment);

// Empties the slots of the samples tested before `before` (a sample not yet tested counts by
// its delivery date); returns how many.
int deleteSamplesBefore(SampleTable& samples, std::int64_t before);

// Removes the QC results measured before `before`, keeping the others in their order; returns
// how many.
int deleteQcResultsBefore(TrainingRecords& records, std::int64_t before);

// Instrument maintenance: the wavelengths of its list, in nm.
inline constexpr const char* kMaintenanceWavelengths[] = {"340", "405", "505", "546", "578", "620", "670"};

// The reading that follows reading: the two fixed texts take turns, and anything else
// (an empty reading too) is followed by the first.
std::string nextReading(const std::string& reading);

inline constexpr const char* kAccumulatedTime = "Accumulated time: 0.1 h";
inline constexpr const char* kAccumulatedTimeCleared = "Accumulated time: 0.0 h";

// The correction coefficients, as the texts of their fields.
struct Coefficients {
    std::string pump = "1.000";
    std::string temperature = "0.000";
    std::string absorbance = "1.000";
};

enum class CoefficientField { None, Pump, Temperature, Absorbance };

struct CoefficientRefusal {
    std::string message; // empty when Save accepts
    CoefficientField field = CoefficientField::None;
};

// The first refusal of Save, checked in order, each text read as a decimal (text that is
// not a number reads as 0): the temperature coefficient not below -10, the pump coefficient
// above 0 and at most 1000, the absorbance coefficient not below 0.1.
CoefficientRefusal coefficientRefusal(const Coefficients& coefficients);

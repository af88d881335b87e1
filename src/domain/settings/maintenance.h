#pragma once
#include <string>

// The rules of the two maintenance panels. Both are demonstrations: data maintenance touches
// no record and sends nothing; instrument maintenance keeps nothing after it closes.

// Data maintenance: the options of its radio group, -1 when none is chosen.
enum class DataOption { None = -1, Backup = 0, Import = 1, Delete = 2, Transmission = 3 };

// Which of the option-dependent controls an option shows.
struct DataOptionControls {
    bool date = false;   // "Delete the data prior to the date:" and its picker
    bool status = false; // the progress bar, the status and the total
};
DataOptionControls dataOptionControls(DataOption option);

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

#pragma once
#include "domain/core/systemsettings.h"

#include <cstddef>
#include <string>
#include <vector>

// The rules of the System Setting screen: its general settings with their checks, which
// service controls the user level shows, and the editing of the three value lists.

// The general settings as the screen holds them while it is open. Every opening starts
// from these values; only the hospital name, the printer and "Print In Series" are stored.
struct GeneralSettings {
    std::string hospitalName;
    std::string instrumentSn = "123456789";
    int lampIdleTime = 1800; // seconds
    int printerKind = 0;     // index of the printer list: 0 internal, 1 external
    int printInSeries = 0;
    int astmMode = 1;
    int transmission = 0; // 0 RS232, 1 RJ45
    int colorimetry = 1;  // 0 flowcell, 1 cuvette
    int positionCheck = 1;
};

// Longest instrument SN, hospital name, value name and abbreviation, in characters.
inline constexpr int kMaxInstrumentSn = 15;
inline constexpr int kMaxHospitalName = 50;
inline constexpr int kMaxValueName = 30;
inline constexpr int kMaxAbbreviation = 10;
inline constexpr int kMinLampIdleTime = 1800;

enum class GeneralField { None, LampIdleTime, InstrumentSn, HospitalName };

struct GeneralRefusal {
    std::string message; // empty when Save may store
    GeneralField field = GeneralField::None;
};

// The first refusal of Save, checked in order: lamp idle time at least 1800, an instrument
// SN that is not blank and at most 15 characters, a hospital name of at most 50 characters;
// blanks around the texts do not count.
GeneralRefusal generalSaveRefusal(const GeneralSettings& general);

// Writes what Save keeps: the trimmed hospital name, the printer kind, "Print In Series".
void storeGeneral(SystemSettings& settings, const GeneralSettings& general);

// Which level-dependent controls the screen shows, and whether the SN can be edited.
struct ServiceControls {
    bool commTest = false;
    bool factorySetting = false;
    bool screenCalibration = false;
    bool ipSetting = false;
    bool rj45 = false;
    bool instrumentSnEditable = false;
};
ServiceControls serviceControls(const SystemSettings& settings);

// What Edit enables beyond the fields every level edits. With ASTM mode set, the
// transmission goes back to RS232 and RJ45 stays disabled.
struct GeneralEditing {
    bool instrumentSn = false;
    bool rj45 = false;
    bool printerExtras = false; // "Print In Series" and "Printer Set"
};
GeneralEditing beginGeneralEdit(GeneralSettings& general, const SystemSettings& settings);

// "Print In Series" and "Printer Set" are offered only with the external printer.
inline bool printerExtrasEnabled(int printerKind) {
    return printerKind != 0;
}

// The lists, in the order of the screen's "Parameter Setting:" box.
enum class ValueParameter { TestedBy = 0, RefBy = 1, Department = 2 };
inline constexpr const char* kValueParameterNames[] = {"Tested by", "Ref. by", "Dept."};

ValueList& valueList(SystemSettings& settings, ValueParameter parameter);

struct ValueEntry {
    std::string abbreviation;
    std::string name;
};

// The used entries of the list, in list order.
std::vector<ValueEntry> valueEntries(const ValueList& list);

// The refusal of Add when the list is full; empty while another value fits.
std::string addValueRefusal(const ValueList& list);

// Caption and name label of the item dialog for adding or editing a value of parameter.
enum class ValueAction { Add, Edit };
struct ItemValueTexts {
    std::string caption;
    std::string title;
};
ItemValueTexts itemValueTexts(ValueParameter parameter, ValueAction action);

// A name and abbreviation as typed: trimmed, then checked in order (a name that is not
// blank, at most 30 characters; an abbreviation of at most 10).
struct ItemValueCheck {
    ValueEntry trimmed;
    std::string refusal; // empty when accepted
};
ItemValueCheck checkItemValue(const std::string& name, const std::string& abbreviation);

// Changes of a list. Entries are counted among the used ones, in list order; the used
// entries are kept together at the front, so a new value comes after the last one.
// addValue returns false when the list is full.
bool addValue(ValueList& list, const ValueEntry& entry);
void replaceValue(ValueList& list, int entry, const ValueEntry& value);
void deleteValue(ValueList& list, int entry);

/*
 * Decides what the settings screen accepts, shows and stores, and edits the three value lists. A
 * save is meant to pass generalSaveRefusal first and then storeGeneral, which trims again since
 * the check leaves its input alone. In the lists an empty name marks a free entry. Adding,
 * replacing and deleting first gather the used entries at the front, so an entry number is the
 * same as the position in what valueEntries returns.
 */
#include "domain/settings/systemsettingrules.h"

#include "domain/core/valuehelpers.h"

#include <utility>

namespace {

// Moves the used entries to the front, keeping their order.
void gather(ValueList& list) {
    std::size_t to = 0;
    for (std::size_t from = 0; from < ValueList::kSize; ++from) {
        if (list.names[from].empty())
            continue;
        // An entry already in place must be skipped: it would be moved onto itself and then
        // cleared, and so be lost.
        if (to != from) {
            list.names[to] = std::move(list.names[from]);
            list.abbreviations[to] = std::move(list.abbreviations[from]);
            // A moved-from string may still hold text, and only an empty name marks the entry as
            // free.
            list.names[from].clear();
            list.abbreviations[from].clear();
        }
        ++to;
    }
    // The names from here on are empty already. What can remain is the abbreviation of an entry
    // that had no name, which would otherwise turn up beside a later value.
    for (; to < ValueList::kSize; ++to)
        list.abbreviations[to].clear();
}

// In a gathered list this count is also the index of the first free entry, which addValue relies
// on.
int usedCount(const ValueList& list) {
    int count = 0;
    for (const std::string& name : list)
        count += name.empty() ? 0 : 1;
    return count;
}

} // namespace

GeneralRefusal generalSaveRefusal(const GeneralSettings& general) {
    if (general.lampIdleTime < kMinLampIdleTime)
        return {"The lamp idle shut off time can't be less than 1800!", GeneralField::LampIdleTime};
    const std::string sn = trimBlanks(general.instrumentSn);
    if (sn.empty())
        return {"Please input the instrument SN!", GeneralField::InstrumentSn};
    if (letterCount(sn) > kMaxInstrumentSn)
        return {"The instrument SN can't be more than 15 symbols!", GeneralField::InstrumentSn};
    if (letterCount(trimBlanks(general.hospitalName)) > kMaxHospitalName)
        return {"The hospital name can't be more than 50 letters!", GeneralField::HospitalName};
    return {};
}

void storeGeneral(SystemSettings& settings, const GeneralSettings& general) {
    settings.hospitalName = trimBlanks(general.hospitalName);
    settings.printerKind = general.printerKind;
    settings.printInSeries = general.printInSeries;
}

ServiceControls serviceControls(const SystemSettings& settings) {
    ServiceControls shown;
    // Level 4 sees everything, so the stored flags are not even looked at.
    if (settings.userLevel == 4) {
        shown.commTest = shown.factorySetting = shown.screenCalibration = shown.ipSetting = shown.rj45 = true;
        shown.instrumentSnEditable = true;
        return shown;
    }
    // Below level 4 the factory setting stays hidden and the SN locked. The other controls follow
    // their stored flags, whatever the level.
    shown.commTest = settings.userLevel == 3;
    shown.screenCalibration = settings.screenCalibrationShown != 0;
    shown.ipSetting = shown.rj45 = settings.networkOptionsShown != 0;
    return shown;
}

GeneralEditing beginGeneralEdit(GeneralSettings& general, const SystemSettings& settings) {
    if (general.astmMode != 0)
        general.transmission = 0;
    return {.instrumentSn = settings.userLevel == 4,
            .rj45 = general.astmMode == 0,
            .printerExtras = printerExtrasEnabled(general.printerKind)};
}

ValueList& valueList(SystemSettings& settings, ValueParameter parameter) {
    switch (parameter) {
    case ValueParameter::RefBy:
        return settings.refByList;
    case ValueParameter::Department:
        return settings.departmentList;
    // Leaves the switch for the return below, so a value outside the enumeration also gets a valid
    // list.
    case ValueParameter::TestedBy:
        break;
    }
    return settings.testedByList;
}

std::vector<ValueEntry> valueEntries(const ValueList& list) {
    std::vector<ValueEntry> entries;
    // Skipping the gaps numbers the entries as gather will: with names A, empty, C, the value C is
    // entry 1 here, and deleteValue(list, 1) finds it at index 1.
    for (std::size_t i = 0; i < ValueList::kSize; ++i)
        if (!list.names[i].empty())
            entries.push_back({list.abbreviations[i], list.names[i]});
    return entries;
}

std::string addValueRefusal(const ValueList& list) {
    // The limit comes from kSize but the text names it as 10, so the two must change together.
    return usedCount(list) >= static_cast<int>(ValueList::kSize) ? "Max 10 values in this list." : "";
}

ItemValueTexts itemValueTexts(ValueParameter parameter, ValueAction action) {
    if (parameter == ValueParameter::Department)
        return {action == ValueAction::Add ? "Add department" : "Edit department", "Dept."};
    return {action == ValueAction::Add ? "Add doctor" : "Edit doctor's name", "Doctor's name"};
}

ItemValueCheck checkItemValue(const std::string& name, const std::string& abbreviation) {
    ItemValueCheck check{{trimBlanks(abbreviation), trimBlanks(name)}, {}};
    if (check.trimmed.name.empty())
        check.refusal = "Please input the name!";
    else if (letterCount(check.trimmed.name) > kMaxValueName)
        check.refusal = "The name can't be more than 30 letters!";
    else if (letterCount(check.trimmed.abbreviation) > kMaxAbbreviation)
        check.refusal = "The abbreviation length can't be more than 10!";
    return check;
}

bool addValue(ValueList& list, const ValueEntry& entry) {
    gather(list);
    const int used = usedCount(list);
    // A value without a name is turned down as well, since its entry would count as free.
    if (used >= static_cast<int>(ValueList::kSize) || entry.name.empty())
        return false;
    list.names[static_cast<std::size_t>(used)] = entry.name;
    list.abbreviations[static_cast<std::size_t>(used)] = entry.abbreviation;
    return true;
}

void replaceValue(ValueList& list, int entry, const ValueEntry& value) {
    gather(list);
    if (entry < 0 || entry >= usedCount(list) || value.name.empty())
        return;
    list.names[static_cast<std::size_t>(entry)] = value.name;
    list.abbreviations[static_cast<std::size_t>(entry)] = value.abbreviation;
}

void deleteValue(ValueList& list, int entry) {
    gather(list);
    if (entry < 0 || entry >= usedCount(list))
        return;
    list.names[static_cast<std::size_t>(entry)].clear();
    list.abbreviations[static_cast<std::size_t>(entry)].clear();
    // Closes the gap: deleting entry 1 of A, B, C leaves A, C and a free third entry.
    gather(list);
}

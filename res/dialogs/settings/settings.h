/*
 * Lays out four dialogs as constant tables: an array holds the rows of one dialog, and the
 * template after it joins that array to the dialog's id, caption, size and frame. A row gives an
 * id, a kind, a text and a rectangle in dialog units, with styles where the defaults do not fit.
 * Rows with the id -1 cannot be told apart by id, so a label that code must change or show needs a
 * named one. Styles set just the starting state; what begins Disabled or Hidden stays so until
 * code changes it.
 */
#pragma once
#include "dialogs/widgets/header.h"
#include "ids/settings.h"

// Templates are data, laid out as tables.
// clang-format off

// System Setting: the general settings, the system time and the value lists.
inline constexpr ControlTemplate kSystemSettingControls[] = {
    {-1, ControlKind::Group, "General Setting", 4, 27, 228, 243},
    {-1, ControlKind::Static, "Hospital Name:", 10, 39, 74, 13, Style::VCentre},
    {systemsetting::HospitalName, ControlKind::Edit, "", 86, 38, 140, 14, Style::Disabled, 64},
    {-1, ControlKind::Static, "Instrument SN:", 10, 56, 74, 13, Style::VCentre},
    {systemsetting::InstrumentSn, ControlKind::Edit, "", 86, 55, 84, 14, Style::Disabled, 24},
    {-1, ControlKind::Static, "Lamp Idle Time(s):", 10, 73, 74, 13, Style::VCentre},
    {systemsetting::LampIdleTime, ControlKind::Edit, "", 86, 72, 50, 14, Style::Disabled | Style::Digits, 9},
    {-1, ControlKind::Static, "Printer:", 10, 90, 74, 13, Style::VCentre},
    {systemsetting::Printer, ControlKind::ComboList, "", 86, 89, 84, 14, Style::Disabled},
    {systemsetting::PrinterSet, ControlKind::Button, "Printer Set", 174, 89, 52, 14, Style::Disabled},
    {systemsetting::PrintInSeries, ControlKind::Check, "Print In Series", 10, 107, 100, 12, Style::Disabled},
    {systemsetting::AstmMode, ControlKind::Check, "ASTM mode", 120, 107, 100, 12, Style::Disabled},
    {-1, ControlKind::Group, "Data Transmission", 10, 121, 104, 30},
    {systemsetting::Rs232, ControlKind::Radio, "RS232", 16, 134, 44, 12, Style::Disabled | Style::Group},
    {systemsetting::Rj45, ControlKind::Radio, "RJ45", 64, 134, 44, 12, Style::Disabled | Style::Hidden},
    {-1, ControlKind::Group, "Colorimetry", 120, 121, 106, 30},
    {systemsetting::Flowcell, ControlKind::Radio, "Flowcell", 126, 134, 48, 12, Style::Disabled | Style::Group},
    {systemsetting::Cuvette, ControlKind::Radio, "Cuvette", 176, 134, 46, 12, Style::Disabled},
    {systemsetting::PositionCheck, ControlKind::Check, "Check Colorimetry Cell or Cuvette Position.", 10, 155,
     216, 12, Style::Disabled},
    {systemsetting::Edit, ControlKind::Button, "Edit", 10, 172, 68, 20},
    {systemsetting::Save, ControlKind::Button, "Save", 84, 172, 68, 20, Style::Disabled},
    {systemsetting::Cancel, ControlKind::Button, "Cancel", 158, 172, 68, 20, Style::Disabled},
    {systemsetting::InstrumentMaintenance, ControlKind::Button, "Instrument Maintenance", 10, 198, 105, 20},
    {systemsetting::DataMaintenance, ControlKind::Button, "Data Maintenance", 121, 198, 105, 20},
    {systemsetting::ScreenCalibration, ControlKind::Button, "Screen Calibration", 10, 222, 105, 20, Style::Hidden},
    {systemsetting::IpSetting, ControlKind::Button, "IP Setting", 121, 222, 105, 20, Style::Hidden},
    {systemsetting::FactorySetting, ControlKind::Button, "Factory Setting", 10, 246, 105, 20, Style::Hidden},
    {systemsetting::CommTest, ControlKind::Button, "Comm Test", 121, 246, 105, 20, Style::Hidden},

    {-1, ControlKind::Group, "System Time", 236, 27, 219, 62},
    {systemsetting::Picker, ControlKind::DateTime, "MM-dd-yyyy HH:mm:ss", 244, 40, 120, 15, Style::Disabled},
    {systemsetting::TimeEdit, ControlKind::Button, "Edit", 244, 62, 64, 20},
    {systemsetting::TimeSave, ControlKind::Button, "Save", 314, 62, 64, 20, Style::Disabled},
    {systemsetting::TimeCancel, ControlKind::Button, "Cancel", 384, 62, 64, 20, Style::Disabled},

    {-1, ControlKind::Group, "Value List", 236, 92, 219, 178},
    {-1, ControlKind::Static, "Parameter Setting:", 244, 105, 70, 13, Style::VCentre},
    {systemsetting::Parameter, ControlKind::ComboList, "", 316, 104, 90, 14},
    {-1, ControlKind::Static, "Values:", 244, 122, 60, 10},
    {systemsetting::Values, ControlKind::List, "", 244, 133, 140, 131, Style::SingleSel | Style::FullRow},
    {systemsetting::AddValue, ControlKind::Button, "Add Value", 390, 133, 58, 20},
    {systemsetting::EditValue, ControlKind::Button, "Edit Value", 390, 159, 58, 20, Style::Disabled},
    {systemsetting::DeleteValue, ControlKind::Button, "Delete Value", 390, 185, 58, 20, Style::Disabled},
    QUORIN_SCREEN_HEADER("System Setting"),
};
// The width comes from the header: its return button starts at 436 and is 23 wide, so it ends at
// 459. The header's rule lies at 24, which is why the frames start at 27; they end at 270, inside
// the height of 273. The settings and the clock each have their own Edit, Save and Cancel. Both
// start with Edit enabled and with Save, Cancel and their fields disabled, so a new editable field
// should start disabled too. The value list differs: Add Value works from the start, while Edit
// Value and Delete Value start disabled.
inline constexpr DialogTemplate kSystemSettingTemplate{dlg::SystemSetting, "SystemSettingDlg", "", 459, 273,
                                                       DialogFrame::FullScreen, kSystemSettingControls};

// A name and its abbreviation; the opener sets the caption and the labels.
inline constexpr ControlTemplate kItemValueControls[] = {
    {itemvalue::Prompt, ControlKind::Static, "", 8, 6, 184, 10},
    {-1, ControlKind::Group, "", 8, 18, 184, 52},
    {itemvalue::Title, ControlKind::Static, "", 16, 30, 64, 12, Style::VCentre},
    {itemvalue::Name, ControlKind::Edit, "", 82, 29, 102, 14, Style::None, 40},
    {itemvalue::AbbreviationLabel, ControlKind::Static, "", 16, 49, 64, 12, Style::VCentre},
    {itemvalue::Abbreviation, ControlKind::Edit, "", 82, 48, 60, 14, Style::None, 16},
    {itemvalue::Key, ControlKind::OwnerButton, "", 8, 76, 26, 24},
    {idc::Ok, ControlKind::Button, "OK", 74, 78, 56, 20, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 136, 78, 56, 20},
};
// One layout serves several kinds of entry, so the caption, the prompt and both labels are empty
// here and stay blank unless the opener fills them before the dialog is seen. The frame and the
// Cancel button both end at 192 (8 + 184 and 136 + 56), which leaves a margin of 8 in the width of
// 200. The lowest control ends at 100 (76 + 24) of 106, so another row of fields needs a taller
// dialog and a lower button row. The Key button has no text, and as an owner button it relies on
// code to draw it.
inline constexpr DialogTemplate kItemValueTemplate{dlg::ItemValue, "ItemValueDlg", "", 200, 106,
                                                   DialogFrame::Captioned, kItemValueControls};

// Data Maintenance: backup, import, deleting old records and transmission.
inline constexpr ControlTemplate kDataMaintenanceControls[] = {
    {-1, ControlKind::Group, "Option", 8, 6, 110, 78},
    {datamaint::Backup, ControlKind::Radio, "Data Backup", 16, 19, 96, 12, Style::Group},
    {datamaint::Import, ControlKind::Radio, "Data Import", 16, 35, 96, 12},
    {datamaint::Delete, ControlKind::Radio, "Delete Data", 16, 51, 96, 12},
    {datamaint::Transmission, ControlKind::Radio, "Data Transmission", 16, 67, 96, 12},
    {datamaint::Start, ControlKind::Button, "Start", 8, 92, 110, 22},
    {datamaint::DateLabel, ControlKind::Static, "Delete the data prior to the date:", 126, 10, 130, 12,
     Style::Hidden},
    {datamaint::Date, ControlKind::DateTime, "MM-dd-yyyy", 126, 24, 80, 15, Style::Hidden},
    {datamaint::Progress, ControlKind::Progress, "", 126, 48, 130, 12, Style::Hidden},
    {datamaint::StatusLabel, ControlKind::Static, "Status:", 126, 66, 30, 12, Style::Hidden | Style::VCentre},
    {datamaint::Status, ControlKind::Static, "", 158, 66, 98, 12, Style::Hidden | Style::VCentre},
    {datamaint::TotalLabel, ControlKind::Static, "Total:", 126, 82, 30, 12, Style::Hidden | Style::VCentre},
    {datamaint::Total, ControlKind::Static, "", 158, 82, 98, 12, Style::Hidden | Style::VCentre},
};
// The four radios form one set: the first carries Style::Group and the others do not, so a new
// choice belongs after it and without that style. A single Start button serves all four, so its
// handler has to look at which radio is checked. The whole right column, from 126 to 256, starts
// hidden; code must show the date or the progress rows when the chosen task needs them, and each
// label together with its value. The date picker's format has no time part, unlike the clock
// picker of System Setting. No row uses idc::Ok or idc::Cancel.
inline constexpr DialogTemplate kDataMaintenanceTemplate{dlg::DataMaintenance, "DataMaintenanceDlg",
                                                         "Data Maintenance", 264, 122, DialogFrame::Captioned,
                                                         kDataMaintenanceControls};

// Instrument maintenances: the reading at a wavelength, the lamp time and the coefficients.
inline constexpr ControlTemplate kInstrumentMaintenanceControls[] = {
    {-1, ControlKind::Group, "Absorbance", 8, 4, 160, 76},
    {-1, ControlKind::Static, "Wavelength:", 14, 17, 52, 13, Style::VCentre},
    {instrmaint::Wavelength, ControlKind::ComboList, "", 68, 16, 94, 14},
    {instrmaint::SetWavelength, ControlKind::Button, "Set wavelength", 14, 35, 76, 18},
    {instrmaint::ReadAbs, ControlKind::Button, "Read Abs", 94, 35, 68, 18, Style::Disabled},
    {instrmaint::Reading, ControlKind::Edit, "", 14, 58, 148, 14, Style::ReadOnly, 32},
    {-1, ControlKind::Group, "Lamp", 8, 84, 160, 46},
    {instrmaint::AccumulatedTime, ControlKind::Edit, "", 14, 96, 148, 14, Style::Disabled, 32},
    {instrmaint::TimeZero, ControlKind::Button, "Time zero", 94, 112, 68, 16},
    {-1, ControlKind::Group, "Coefficient", 174, 4, 108, 126},
    {-1, ControlKind::Static, "Pump Coe:", 180, 17, 44, 13, Style::VCentre},
    {instrmaint::Pump, ControlKind::Edit, "", 226, 16, 50, 14, Style::Disabled, 12},
    {-1, ControlKind::Static, "Temp Coe:", 180, 35, 44, 13, Style::VCentre},
    {instrmaint::Temperature, ControlKind::Edit, "", 226, 34, 50, 14, Style::Disabled, 12},
    {instrmaint::AbsorbanceLabel, ControlKind::Static, "Abs Coe:", 180, 53, 44, 13, Style::Hidden | Style::VCentre},
    {instrmaint::Absorbance, ControlKind::Edit, "", 226, 52, 50, 14, Style::Hidden | Style::Disabled, 12},
    {instrmaint::Edit, ControlKind::Button, "Edit", 180, 76, 46, 18},
    {instrmaint::Save, ControlKind::Button, "Save", 230, 76, 46, 18, Style::Disabled},
    {instrmaint::Cancel, ControlKind::Button, "Cancel", 230, 98, 46, 18, Style::Disabled},
    {instrmaint::Admin, ControlKind::Button, "Admin", 180, 98, 46, 18, Style::Hidden},
    {instrmaint::Key, ControlKind::OwnerButton, "", 8, 136, 26, 24},
    {idc::Ok, ControlKind::Button, "OK", 158, 138, 60, 20, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 222, 138, 60, 20},
};
// Two buttons read Cancel: instrmaint::Cancel belongs to the coefficient editing, while
// idc::Cancel ends the dialog, so handlers must not mix them up. Read Abs starts disabled and Set
// wavelength enabled, so a wavelength can be set before a reading is taken. The reading box is
// ReadOnly, not Disabled, so its text can still be selected. The Abs Coe label and its box are
// both hidden and must be shown together; the box is also disabled, so showing it does not yet let
// the user type. The right-hand frame and idc::Cancel both end at 282, 8 short of the width.
inline constexpr DialogTemplate kInstrumentMaintenanceTemplate{dlg::InstrumentMaintenance,
                                                               "InstrumentMaintenanceDlg", "Instrument maintenances",
                                                               290, 166, DialogFrame::Captioned,
                                                               kInstrumentMaintenanceControls};
// clang-format on

/*
 * Numbers for the settings and maintenance dialogs and their controls, as constants without logic.
 * As with the record screens, dlg holds the dialogs and the other namespaces hold one dialog's
 * controls each. Numbers are reused from dialog to dialog with different meanings, so they cannot
 * be exchanged between namespaces.
 */
#pragma once
#include "ids/common.h"

// Settings and maintenance.

namespace dlg {
constexpr int SystemSetting = 152;
constexpr int ItemValue = 183;
constexpr int DataMaintenance = 187;
constexpr int InstrumentMaintenance = 189;
} // namespace dlg

namespace systemsetting {
// General settings.
constexpr int HospitalName = 1118;
constexpr int InstrumentSn = 1119;
constexpr int LampIdleTime = 1121;
constexpr int Printer = 1130;
constexpr int PrintInSeries = 1045;
constexpr int AstmMode = 1312;
constexpr int Rs232 = 1293;
constexpr int Rj45 = 1294;
constexpr int Flowcell = 1245;
constexpr int Cuvette = 1246;
constexpr int PositionCheck = 1265;
constexpr int Edit = 1086;
constexpr int Save = 1087;
constexpr int Cancel = 1088;
constexpr int PrinterSet = 1094;
constexpr int ScreenCalibration = 1084;
constexpr int IpSetting = 1083;
constexpr int InstrumentMaintenance = 1085;
constexpr int DataMaintenance = 1081;
constexpr int FactorySetting = 1254;
constexpr int CommTest = 1255;
// System time.
constexpr int Picker = 1131;
constexpr int TimeEdit = 1089;
constexpr int TimeSave = 1090;
constexpr int TimeCancel = 1091;
// Value lists.
constexpr int Parameter = 1123;
constexpr int Values = 1124;
// The three value buttons are not a numeric run: EditValue is 1126, between neighbours 1092 and
// 1093 in this list, so a range test would miss it.
constexpr int AddValue = 1092;
constexpr int EditValue = 1126;
constexpr int DeleteValue = 1093;
} // namespace systemsetting

namespace itemvalue {
constexpr int Prompt = 1107;
constexpr int Title = 1152;
constexpr int Name = 1153;
constexpr int AbbreviationLabel = 1154;
constexpr int Abbreviation = 1155;
constexpr int Key = 1007;
} // namespace itemvalue

namespace datamaint {
// The four options are consecutive, which lets an option's index be taken as its number minus
// Backup: Delete gives 1273 - 1271 = 2. Inserting an option in between shifts the later indexes.
constexpr int Backup = 1271; // first of the option radio group
constexpr int Import = 1272;
constexpr int Delete = 1273;
constexpr int Transmission = 1274;
constexpr int Start = 1081;
constexpr int DateLabel = 1001;
constexpr int Date = 1188;
constexpr int Progress = 1277;
constexpr int StatusLabel = 1286;
constexpr int Status = 1284;
constexpr int TotalLabel = 1287;
constexpr int Total = 1285;
} // namespace datamaint

namespace instrmaint {
constexpr int Wavelength = 1007;
constexpr int SetWavelength = 1081;
constexpr int ReadAbs = 1012;
constexpr int Reading = 1310;
constexpr int AccumulatedTime = 1313;
constexpr int TimeZero = 1082;
constexpr int Pump = 1132;
constexpr int Temperature = 1120;
constexpr int AbsorbanceLabel = 1262;
constexpr int Absorbance = 1250;
constexpr int Edit = 1085;
// 1086 is Edit in systemsetting, while Edit here is 1085, which is InstrumentMaintenance there.
constexpr int Save = 1086;
constexpr int Cancel = 1088;
constexpr int Key = 1087;
constexpr int Admin = 1083;
// A timer number, not a control; it differs from header::ClockTimer, which is 1.
constexpr int ReadingTimer = 2;
} // namespace instrmaint

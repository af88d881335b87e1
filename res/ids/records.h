/*
 * Numbers for the dialogs and controls of the sample, calibration and QC record screens, as
 * compile-time constants with no logic of their own. The dlg namespace numbers the dialogs, and a
 * namespace per dialog numbers what sits inside it. Control numbers repeat between dialogs, so a
 * number has a meaning only together with the dialog it is used in.
 */
#pragma once
#include "ids/common.h"

// Records: sample, calibration and QC records and their dialogs.

// ---- Sample records, sample and result entry, sample query

namespace dlg {
constexpr int AddResult = 158;
constexpr int SampleRecords = 167;
constexpr int AddSample = 170;
constexpr int QueryCondition = 171;
} // namespace dlg

namespace samplerecords {
constexpr int Browse = 1250;
constexpr int Query = 1179;
constexpr int Preview = 1089;
constexpr int Print = 1108;
constexpr int SampleList = 1196;
constexpr int ResultList = 1177;
// From Name to DeliverDate the numbers are the same as in addsample, field for field, such as 1314
// for BedNo in both. Renumbering one side alone would end that match.
constexpr int Name = 1203;
constexpr int Sex = 1181;
constexpr int Age = 1182;
constexpr int Department = 1206;
constexpr int BedNo = 1314;
constexpr int TestedBy = 1207;
constexpr int TestedDate = 1153;
constexpr int RefBy = 1208;
constexpr int DeliverDate = 1189;
constexpr int AddSample = 1178;
constexpr int Save = 1093;
constexpr int DeleteSample = 1090;
constexpr int AddTest = 1194;
constexpr int EditTest = 1195;
constexpr int DeleteTest = 1088;
constexpr int PatientGroup = 1247;
constexpr int ResultGroup = 1258;
// A label has no fixed distance from its field: Name is 1203 with its label at 1249, Sex is 1181
// with its label at 1257. Labels therefore have to be named, not computed.
constexpr int NameLabel = 1249;
constexpr int SexLabel = 1257;
constexpr int AgeLabel = 1256;
constexpr int DepartmentLabel = 1255;
constexpr int BedNoLabel = 1315;
constexpr int TestedByLabel = 1253;
constexpr int TestedDateLabel = 1191;
constexpr int RefByLabel = 1192;
constexpr int DeliverDateLabel = 1254;
} // namespace samplerecords

namespace addsample {
constexpr int SampleSn = 1133;
constexpr int Name = 1203;
constexpr int Sex = 1181;
constexpr int Age = 1182;
constexpr int Department = 1206;
constexpr int BedNo = 1314;
constexpr int TestedBy = 1207;
constexpr int TestedDate = 1153;
constexpr int RefBy = 1208;
constexpr int DeliverDate = 1189;
constexpr int Key = 1007;
} // namespace addsample

namespace addresult {
constexpr int SampleSn = 1133;
constexpr int RefUpper = 1034;
constexpr int RefLower = 1035;
constexpr int TestName = 1151;
// The same number is samplerecords::Save, so code for this dialog must use this dialog's constant.
constexpr int Concentration = 1093;
constexpr int Absorbance = 1094;
constexpr int Key = 1007;
} // namespace addresult

namespace query {
constexpr int SampleSn = 1133;
constexpr int Name = 1203;
constexpr int TestName = 1151;
constexpr int DateFrom = 1045;
constexpr int From = 1097;
constexpr int To = 1098;
constexpr int Fuzzy = 1259;
constexpr int Key = 1007;
} // namespace query

// ---- end of sample records

// ---- Calibration records, QC records, the records-and-settings menu

namespace dlg {
constexpr int CalibRecords = 161;
constexpr int QcRecords = 169;
constexpr int RecordsMenu = 213;
} // namespace dlg

namespace calibrecords {
constexpr int TestName = 1151;
constexpr int Method = 1078;
constexpr int Factor = 1036;
constexpr int PointCount = 1155;
constexpr int Date = 1153;
constexpr int DataList = 1148;
constexpr int Preview = 1089;
constexpr int Print = 1108;
constexpr int Chart = 1136;
} // namespace calibrecords

namespace qcrecords {
constexpr int TestName = 1151;
constexpr int Material = 1197;
// The start of the range has the higher number, 1199 against 1198 for DateTo; number order does
// not give the order of the dates.
constexpr int DateFrom = 1199;
constexpr int DateTo = 1198;
constexpr int Query = 1179;
constexpr int ShowCurve = 1084;
constexpr int Preview = 1089;
constexpr int Print = 1108;
constexpr int DataList = 1201;
constexpr int Chart = 1136;
} // namespace qcrecords

namespace recordsmenu {
constexpr int CalibRecords = 1210;
constexpr int QcRecords = 1211;
constexpr int SystemSetting = 1209;
} // namespace recordsmenu

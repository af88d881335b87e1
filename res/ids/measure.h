/*
 * Numbers the controls of the test screen, the calibration result and the QC selection. Some
 * numbers match those of other dialogs, which works as long as the controls live in separate
 * windows.
 */
#pragma once
#include "ids/common.h"

// The test screen, the calibration result and the QC material selection.

namespace dlg {
constexpr int CalibResult = 150;
constexpr int TestRun = 159;
constexpr int SelectQc = 164;
} // namespace dlg

namespace testrun {
constexpr int TestButton = 1086;
constexpr int Para = 1087;
constexpr int SampleSnLabel = 1066;
constexpr int SampleSn = 1133;
constexpr int Stop = 1094;
constexpr int Calib = 1089;
constexpr int Qc = 1090;
constexpr int Rinse = 1091;
constexpr int PrintOnline = 1045;
constexpr int PrintCurve = 1093;
constexpr int PresentRecord = 1092;
constexpr int Aspirate = 1224;
constexpr int Prompt = 1135;
constexpr int Chart = 1136;
constexpr int Object = 1137;
constexpr int Abs = 1138;
constexpr int RateMarker = 1266;
constexpr int Conc = 1139;
constexpr int TestLabel = 1015;
constexpr int TestName = 1141;
constexpr int ParameterGroup = 1065;
constexpr int FirstRowLabel = 1013;
constexpr int FirstRowValue = 1148;
constexpr int SecondRowLabel = 1014;
constexpr int SecondRowValue = 1143;
constexpr int TempLabel = 1061;
constexpr int TempValue = 1144;
constexpr int BlankLabel = 1238;
constexpr int BlankValue = 1071;
constexpr int MethodLabel = 1234;
// A value's number cannot be worked out from its label's: the method pair is 1234 and 1145, 89
// apart, but the factor pair is 1235 and 1142, 93 apart. Code that fills the rows must name both.
constexpr int MethodValue = 1145;
constexpr int FactorLabel = 1235;
constexpr int FactorValue = 1142;
constexpr int UpperLabel = 1236;
constexpr int UpperValue = 1146;
constexpr int LowerLabel = 1237;
constexpr int LowerValue = 1147;
constexpr int ToolTips = 1280;
} // namespace testrun

namespace calibresult {
constexpr int Heading = 1060;
constexpr int List = 1148;
constexpr int Factor = 1142;
} // namespace calibresult

namespace selectqc {
constexpr int Check1 = 1045;
// The check boxes are not consecutive: Check1 + 1 gives 1046, not 1166, so go through them by
// name. The batch, mean and minimum numbers below equal those in qcparam.
constexpr int Check2 = 1166;
constexpr int Check3 = 1167;
constexpr int Batch1 = 1221;
constexpr int Batch2 = 1222;
constexpr int Batch3 = 1223;
constexpr int Mean1 = 1218;
constexpr int Mean2 = 1219;
constexpr int Mean3 = 1220;
constexpr int Min1 = 1165;
constexpr int Min2 = 1162;
constexpr int Min3 = 1159;
constexpr int Key = 1007;
} // namespace selectqc

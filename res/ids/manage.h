/*
 * Numbers the dialogs for choosing and editing tests, templates, calibration and QC parameters,
 * with one namespace of control ids for each dialog. The same number can mean different things in
 * different dialogs, so a handler must use the names of its own namespace. For example, 1148 is
 * the template's test list in selecttest but the available list in templateparam.
 */
#pragma once
#include "ids/common.h"

// Test and template management.

namespace dlg {
constexpr int SelectTest = 129;
constexpr int TestParam = 135;
constexpr int CalibParam = 143;
constexpr int QcParam = 162;
constexpr int ValueInput = 166;
constexpr int TemplateParam = 186;
} // namespace dlg

namespace selecttest {
constexpr int Tabs = 1262;
constexpr int TestList = 1217;
constexpr int TemplateLabel = 1266;
constexpr int TemplateList = 1264;
constexpr int TemplateTestsLabel = 1267;
constexpr int TemplateTests = 1148;
constexpr int New = 1003;
constexpr int Edit = 1002;
constexpr int Delete = 1004;
constexpr int SelectedLabel = 1013;
constexpr int Selected = 1014;
} // namespace selecttest

namespace calibparam {
constexpr int TestNameLabel = 1064;
constexpr int TestName = 1141;
constexpr int MethodLabel = 1058;
constexpr int Method = 1078;
constexpr int RepeatLabel = 1060;
constexpr int Repeat = 1082;
constexpr int StandardsLabel = 1059;
constexpr int Standards = 1080;
constexpr int Add = 1270;
constexpr int Delete = 1081;
// The same number as header::Keyboard, and as Key in valueinput and qcparam, so a dialog cannot
// hold this button and the common header without a clash.
constexpr int Key = 1007;
} // namespace calibparam

namespace valueinput {
constexpr int Prompt = 1107;
constexpr int Title = 1152;
constexpr int Value = 1153;
constexpr int Key = 1007;
} // namespace valueinput

namespace qcparam {
constexpr int TestName = 1141;
constexpr int Group1 = 1058;
constexpr int Group2 = 1062;
constexpr int Group3 = 1066;
constexpr int Batch1 = 1221;
constexpr int Batch2 = 1222;
constexpr int Batch3 = 1223;
constexpr int Mean1 = 1218;
constexpr int Mean2 = 1219;
constexpr int Mean3 = 1220;
// These numbers fall by 3 from row to row (1165, 1162, 1159), while the batch and mean numbers
// rise by 1. A loop over the three rows therefore cannot use one common step; Min1 + 1 is not
// Min2.
constexpr int Min1 = 1165;
constexpr int Min2 = 1162;
constexpr int Min3 = 1159;
constexpr int Key = 1007;
} // namespace qcparam

namespace templateparam {
constexpr int Name = 1268;
constexpr int Available = 1148;
constexpr int MoveIn = 1270;
constexpr int MoveOut = 1082;
constexpr int Chosen = 1269;
} // namespace templateparam

namespace testparam {
constexpr int Group = 1233;
// This is the label, although 1141 is the test name itself in calibparam and qcparam; the name
// field here is 1029.
constexpr int NameLabel = 1141;
constexpr int Name = 1029;
constexpr int FullName = 1037;
constexpr int Units = 1030;
constexpr int ReagentBatchNo = 1040;
constexpr int ReagentMaker = 1038;
constexpr int PrimaryLabel = 1230;
constexpr int PrimaryWavelength = 1031;
constexpr int SecondaryWavelength = 1033;
constexpr int RefUpper = 1034;
constexpr int RefLower = 1035;
constexpr int TemperatureLabel = 1231;
constexpr int Temperature = 1039;
constexpr int TestMethodList = 1055;
constexpr int Factor = 1036;
constexpr int DelayTime = 1041;
constexpr int MeasuringTimeLabel = 1070;
constexpr int MeasuringTime = 1042;
constexpr int BlankLabel = 1071;
constexpr int BlankMethodList = 1056;
constexpr int ReadPointsLabel = 1232;
constexpr int ReadPoints = 1043;
constexpr int SampleVolume = 1046;
constexpr int ReagentVolume = 1047;
constexpr int AspirateLabel = 1075;
constexpr int AspirateVolume = 1048;
constexpr int LinearUpper = 1049;
constexpr int LinearLower = 1050;
constexpr int LinearError = 1051;
constexpr int Preview = 1089;
constexpr int Print = 1108;
constexpr int QcPara = 1090;
constexpr int CalibPara = 1021;
} // namespace testparam

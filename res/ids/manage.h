#pragma once
#include "ids/common.h"

// Test and template management.

namespace dlg {
constexpr int SelectTest = 129;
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

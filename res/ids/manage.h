#pragma once
#include "ids/common.h"

// Test and template management.

namespace dlg {
constexpr int SelectTest = 129;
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

#pragma once
#include "ids/common.h"

// Printing and reports.

namespace dlg {
constexpr int PrintPreview = 163;
constexpr int SavePdf = 214;
} // namespace dlg

namespace preview {
constexpr int NextPage = idc::Ok;
constexpr int ExitPreview = idc::Cancel;
constexpr int VScroll = 1001;
constexpr int HScroll = 1002;
constexpr int ViewArea = 1005;
constexpr int SavePdf = 1318;
} // namespace preview

namespace savepdf {
constexpr int FileName = 1319;
} // namespace savepdf

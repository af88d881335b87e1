/*
 * Hands kAboutTemplate and the application's UI context to the base dialog.
 */
#include "tests/selecttestdlg.h"
#include "app/analyzerapp.h"
#include "dialogs/startup.h"
SelectTestDlg::SelectTestDlg(AnalyzerApp& app) : Dialog(kAboutTemplate, app.ui()) {}

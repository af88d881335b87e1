/*
 * Passes a fixed control template and the application's ui() to Dialog.
 */
#include "measure/testrundlg.h"
#include "app/analyzerapp.h"
#include "dialogs/startup.h"
TestRunDlg::TestRunDlg(AnalyzerApp& app) : Dialog(kAboutTemplate, app.ui()) {}

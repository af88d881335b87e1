/*
 * Declares a dialog that adds only a constructor to its base.
 */
#pragma once
#include "platform/dialog.h"
class AnalyzerApp;
class SelectTestDlg : public Dialog {
    Q_OBJECT
public:
    explicit SelectTestDlg(AnalyzerApp& app);
};

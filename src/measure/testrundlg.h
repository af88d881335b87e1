/*
 * Declares a Dialog subclass constructed from the application object alone.
 */
#pragma once
#include "platform/dialog.h"
class AnalyzerApp;
class TestRunDlg : public Dialog {
    Q_OBJECT
public:
    explicit TestRunDlg(AnalyzerApp& app);
};

#pragma once
#include "app/analyzerapp.h"

#include <QJsonObject>
#include <functional>
#include <string>

class AutomationClient;

// Runs the whole program on this (user-interface) thread, driven through the automation
// interface by a script on a thread of its own: the same engine the stdin/stdout front
// uses. Returns the program's exit status.
struct DriverRun {
    int exitStatus = 0;
};

using DriverScript = std::function<void(AnalyzerApp& app, AutomationClient& client)>;

// prepare, when given, runs on this thread before the program starts (set observers there).
DriverRun runWithDriver(AppOptions options, const DriverScript& script,
                        const std::function<void(AnalyzerApp&)>& prepare = {});

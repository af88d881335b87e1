#pragma once
#include "app/analyzerapp.h"

#include <optional>
#include <string>
#include <vector>

// The program's command line: --fullscreen, --automation, --virtual-time[=YYYY-MM-DDTHH:MM:SS],
// --training, --seed=N, --drift=PERCENT_PER_DAY, --data[=FILE].
struct CommandLine {
    AppOptions options;
    bool help = false;
    std::string error; // not empty when the line cannot be used
};

CommandLine parseCommandLine(const std::vector<std::string>& arguments);
std::string commandLineHelp();
// Reads YYYY-MM-DDTHH:MM:SS as local time.
std::optional<std::int64_t> parseLocalTime(const std::string& text);

#pragma once
// Records the pauses the program's screens make: which screen, what its prompt showed, the
// progress bar, how long it held and when it began.
#include "app/analyzerapp.h"
#include "ids/app.h"
#include "platform/clock.h"
#include "platform/dialog.h"

#include <QProgressBar>
#include <string>
#include <vector>

struct Pause {
    int dialog;
    std::string prompt; // startup::Prompt
    int progress;       // startup::Progress, -1 without one
    int ms;
    std::int64_t at;
    bool operator==(const Pause&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Pause& p) {
    return os << "{" << p.dialog << ", \"" << p.prompt << "\", " << p.progress << ", " << p.ms << " ms at "
              << p.at << "}";
}

// Call from runWithDriver's prepare step; pauses is filled on the user-interface thread.
inline void recordPauses(AnalyzerApp& app, std::vector<Pause>& pauses) {
    app.ui().pauseObserver = [&pauses, &app](Dialog& d, int ms) {
        const int progress = d.hasControl(startup::Progress) ? d.progress(startup::Progress)->value() : -1;
        pauses.push_back({d.dialogTemplate().id, d.text(1107), progress, ms, app.clock().elapsedMs()});
    };
}

/*
 * Builds the application with its in-process automation front, wires the replies to a client and
 * runs the script beside the event loop.
 */
#include "app/inprocessdriver.h"

#include "platform/automation.h"
#include "platform/automationclient.h"

#include <thread>

DriverRun runWithDriver(AppOptions options, const DriverScript& script,
                        const std::function<void(AnalyzerApp&)>& prepare) {
    options.automation = AppOptions::Front::InProcess;
    AnalyzerApp app(options);
    AutomationClient client(*app.automation());
    app.automation()->setReplyHandler(
        [&client](std::uint64_t request, const std::string& line) { client.deliver(request, line); });
    if (prepare)
        prepare(app);
    std::thread driver([&] {
        script(app, client);
        client.close();
    });
    DriverRun run;
    run.exitStatus = app.run();
    // Told before the join, because the script may still be using the client when the program
    // ends.
    client.programEnded();
    driver.join();
    return run;
}

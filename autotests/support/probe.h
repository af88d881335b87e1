#pragma once
// Helpers for tests of the platform layer with dialogs of the test's own: a set of platform
// services, a run of a dialog with steps inside its modal loop, and a run driven through the
// automation engine by a script on a thread of its own.
#include "ids/common.h"
#include "platform/automation.h"
#include "platform/automationclient.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/messagebox.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "platform/timerservice.h"
#include "platform/windowregistry.h"
#include "support/services.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace probe {

// Runs dialog modally; steps run inside its modal loop, then the dialog closes with IDOK
// unless the steps closed it.
inline int runOpen(Dialog& dialog, const std::function<void()>& steps) {
    bool ended = false;
    QTimer::singleShot(0, &dialog, [&] {
        steps();
        ended = true;
        if (dialog.isVisible())
            dialog.endDialog(IDOK);
    });
    const int result = dialog.doModal();
    EXPECT_TRUE(ended) << "the dialog closed before its steps ended";
    return result;
}

// How a driven run sets up its engine and client.
struct DriverSetup {
    std::function<void(AutomationEngine&)> addRequests; // requests of the test's own
    std::chrono::milliseconds patience = std::chrono::seconds(60);
};

// Runs dialog modally, driven through the automation engine by script; the end of the
// script is the end of input, which closes every open window.
inline void runDriven(Services& s, Dialog& dialog, const std::function<void(AutomationClient&)>& script,
                      const DriverSetup& setup = {}) {
    AutomationEngine engine(s.ui);
    if (setup.addRequests)
        setup.addRequests(engine);
    AutomationClient client(engine, setup.patience);
    engine.setReplyHandler(
        [&client](std::uint64_t request, const std::string& line) { client.deliver(request, line); });
    engine.setQuitHandler([&s] { closeAllWindows(s.ui); });
    engine.start();
    std::thread driver([&] {
        script(client);
        client.close();
    });
    dialog.doModal();
    engine.programExiting();
    client.programEnded();
    driver.join();
    s.ui.quitting = false;
}

// One request given as JSON text.
inline QJsonObject send(AutomationClient& c, const std::string& json) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(c.requestLine(json))).object();
}

// Runs fn on the user-interface thread between two requests and waits for it (fn must not
// open a modal window).
template <typename Fn> void onUi(QObject* context, Fn fn) {
    QMetaObject::invokeMethod(context, fn, Qt::BlockingQueuedConnection);
}

} // namespace probe

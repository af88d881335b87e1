/*
 * Checks how messages posted to a window handle reach the window: they are queued, delivered later
 * through Qt's posted events, and kept in order even when another thread posts them. A recording
 * window notes each message number and its first parameter, which the tests use as a sequence
 * number. The second test closes a real dialog first and shows that a message to its old handle
 * vanishes while one to a live window still arrives.
 */
#include "support/probe.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class Recorder : public Window {
public:
    QWidget* windowWidget() override { return nullptr; }
    void handleMessage(unsigned message, std::intptr_t wParam, std::intptr_t) override {
        messages.push_back(message);
        values.push_back(static_cast<int>(wParam));
    }
    std::vector<unsigned> messages;
    std::vector<int> values;
};

constexpr ControlTemplate kEmptyControls[] = {{idc::Ok, ControlKind::Button, "OK", 10, 10, 40, 14}};
constexpr DialogTemplate kEmptyTemplate{900, "ProbeDlg", "", 100, 40, DialogFrame::Popup, kEmptyControls};

} // namespace

TEST(PostedMessages, FromAnotherThreadAreHandledInOrderAfterThoseQueued) {
    WindowRegistry windows;
    Recorder target;
    const WindowHandle handle = windows.add(&target);
    windows.post(handle, 0x8102, 0, 0);
    std::thread worker([&] {
        for (int i = 1; i <= 200; ++i)
            windows.post(handle, 0x8102, i, 0);
    });
    // Joining before the last post fixes the order: 0 from this thread, 1 to 200 from the worker,
    // then 201, which makes 202 messages.
    worker.join();
    windows.post(handle, 0x8103, 201, 0);
    EXPECT_EQ(windows.pendingCount(), 202);
    EXPECT_TRUE(target.values.empty()) << "posted messages wait for the event loop";
    // Delivers what is queued for the registry at once, without running an event loop.
    QCoreApplication::sendPostedEvents(&windows);
    ASSERT_EQ(target.values.size(), 202u);
    for (int i = 0; i <= 201; ++i)
        EXPECT_EQ(target.values[i], i);
    EXPECT_EQ(target.messages.back(), 0x8103u);
    EXPECT_EQ(windows.pendingCount(), 0);
}

TEST(PostedMessages, ToAWindowThatHasClosedAreDropped) {
    probe::Services s;
    Recorder other;
    const WindowHandle otherHandle = s.windows.add(&other);
    WindowHandle closed = 0;
    {
        auto dialog = std::make_unique<Dialog>(kEmptyTemplate, s.ui);
        probe::runOpen(*dialog, [&] { closed = dialog->handle(); });
    } // the dialog is gone, as a test screen is when its worker still posts
    // Proves that the callback ran while the dialog was open; otherwise the lookup below would
    // test handle 0.
    ASSERT_NE(closed, 0u);
    EXPECT_EQ(s.windows.find(closed), nullptr);
    s.windows.post(closed, 0x8102, 14, 0);
    s.windows.post(otherHandle, 0x8102, 7, 0);
    QCoreApplication::sendPostedEvents(&s.windows);
    EXPECT_EQ(other.values, std::vector<int>{7});
    EXPECT_EQ(s.windows.pendingCount(), 0);
    s.windows.remove(otherHandle);
}

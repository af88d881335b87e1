#pragma once
#include "domain/core/windowhandle.h"

#include <QObject>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

class QWidget;

// Something that can be the target of posted messages and sits on the modal stack.
class Window {
public:
    virtual ~Window() = default;
    virtual QWidget* windowWidget() = 0;
    virtual void handleMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) = 0;
};

// The open windows, bottom of the modal stack first, and the delivery of posted messages.
// Messages may be posted from any thread; they are handled on the user-interface thread,
// in order, after those already queued. A message for a window that has gone is dropped.
class WindowRegistry : public QObject {
    Q_OBJECT
public:
    WindowRegistry();

    WindowHandle add(Window* window);
    void remove(WindowHandle handle);
    Window* find(WindowHandle handle) const;
    const std::vector<std::pair<WindowHandle, Window*>>& stack() const { return m_stack; }
    Window* top() const { return m_stack.empty() ? nullptr : m_stack.back().second; }
    // How many windows have been opened so far.
    std::uint32_t openedCount() const { return m_nextHandle - 1; }

    // Thread-safe.
    void post(WindowHandle target, unsigned message, std::intptr_t wParam, std::intptr_t lParam);
    // Messages posted and not yet handled.
    int pendingCount() const { return m_pending.load(); }

protected:
    void customEvent(QEvent* event) override;

private:
    std::vector<std::pair<WindowHandle, Window*>> m_stack;
    WindowHandle m_nextHandle = 1;
    struct Posted {
        WindowHandle target;
        unsigned message;
        std::intptr_t wParam;
        std::intptr_t lParam;
    };
    std::mutex m_postedMutex;
    std::deque<Posted> m_posted; // in posting order; each has one wake-up event queued
    std::atomic<int> m_pending{0};
};

// Keeps a window on the modal stack, from its construction to the end of its scope.
class WindowRegistration {
public:
    WindowRegistration(WindowRegistry& registry, Window* window)
        : m_registry(registry), m_handle(registry.add(window)) {}
    ~WindowRegistration() { m_registry.remove(m_handle); }
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;
    WindowHandle handle() const { return m_handle; }

private:
    WindowRegistry& m_registry;
    WindowHandle m_handle;
};

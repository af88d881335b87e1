/*
 * Hands out window handles, keeps the open windows in the order they were added, and carries
 * posted messages over to the registry's own thread. A post puts the message in a locked queue and
 * then queues one Qt event; each such event takes one message off the front and gives it to its
 * target.
 */
#include "platform/windowregistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {
const QEvent::Type kWindowMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

WindowRegistry::WindowRegistry() = default;

WindowHandle WindowRegistry::add(Window* window) {
    const WindowHandle handle = m_nextHandle++;
    m_stack.emplace_back(handle, window);
    return handle;
}

void WindowRegistry::remove(WindowHandle handle) {
    std::erase_if(m_stack, [handle](const auto& e) { return e.first == handle; });
}

Window* WindowRegistry::find(WindowHandle handle) const {
    for (const auto& [h, w] : m_stack)
        if (h == handle)
            return w;
    return nullptr;
}

void WindowRegistry::post(WindowHandle target, unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    {
        std::lock_guard lock(m_postedMutex);
        m_posted.push_back({target, message, wParam, lParam});
    }
    ++m_pending;
    QCoreApplication::postEvent(this, new QEvent(kWindowMessageEvent));
}

void WindowRegistry::customEvent(QEvent* event) {
    if (event->type() != kWindowMessageEvent)
        return;
    Posted m{};
    {
        std::lock_guard lock(m_postedMutex);
        if (m_posted.empty())
            return;
        // Copied out so that the lock is free while the message is handled: a handler may post
        // again without deadlock.
        m = m_posted.front();
        m_posted.pop_front();
    }
    --m_pending;
    if (Window* w = find(m.target))
        w->handleMessage(m.message, m.wParam, m.lParam);
}

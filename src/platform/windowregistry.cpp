#include "platform/windowregistry.h"

#include <QCoreApplication>
#include <QEvent>
#include <algorithm>

namespace {
const QEvent::Type kWindowMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

struct WindowMessageEvent : QEvent {
    WindowMessageEvent(WindowHandle t, unsigned m, std::intptr_t w, std::intptr_t l)
        : QEvent(kWindowMessageEvent), target(t), message(m), wParam(w), lParam(l) {}
    WindowHandle target;
    unsigned message;
    std::intptr_t wParam;
    std::intptr_t lParam;
};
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
    ++m_pending;
    QCoreApplication::postEvent(this, new WindowMessageEvent(target, message, wParam, lParam));
}

void WindowRegistry::customEvent(QEvent* event) {
    if (event->type() != kWindowMessageEvent)
        return;
    auto* e = static_cast<WindowMessageEvent*>(event);
    --m_pending;
    if (Window* w = find(e->target))
        w->handleMessage(e->message, e->wParam, e->lParam);
}

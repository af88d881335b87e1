#include "platform/stdiofront.h"

#include "platform/automation.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

struct StdioFront::Inbox {
    std::mutex mutex;
    AutomationEngine* engine = nullptr;
};

StdioFront::StdioFront(AutomationEngine& engine) : m_inbox(std::make_shared<Inbox>()) {
    m_inbox->engine = &engine;
    engine.setReplyHandler([](std::uint64_t, const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    });
}

StdioFront::~StdioFront() {
    std::lock_guard lock(m_inbox->mutex);
    m_inbox->engine = nullptr;
}

void StdioFront::start() {
    // The reader may stay blocked on input after the program has finished; it holds only
    // the inbox, which outlives the engine.
    std::thread([inbox = m_inbox] {
        // Lines are read a buffer at a time, not a character at a time: a request may carry
        // megabytes of text.
        char* buffer = nullptr;
        std::size_t capacity = 0;
        ssize_t length = 0;
        while ((length = ::getline(&buffer, &capacity, stdin)) >= 0) {
            std::string line(buffer, static_cast<std::size_t>(length));
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            std::lock_guard lock(inbox->mutex);
            if (!inbox->engine) {
                std::free(buffer);
                return;
            }
            inbox->engine->submit(std::move(line));
        }
        std::free(buffer);
        std::lock_guard lock(inbox->mutex);
        if (inbox->engine)
            inbox->engine->endOfInput();
    }).detach();
}

#include "platform/stdiofront.h"

#include "platform/automation.h"

#include <cstdio>
#include <iostream>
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
        std::string line;
        while (std::getline(std::cin, line)) {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            std::lock_guard lock(inbox->mutex);
            if (!inbox->engine)
                return;
            inbox->engine->submit(line);
        }
        std::lock_guard lock(inbox->mutex);
        if (inbox->engine)
            inbox->engine->endOfInput();
    }).detach();
}

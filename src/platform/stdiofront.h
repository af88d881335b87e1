#pragma once
#include <memory>

class AutomationEngine;

// Connects the automation engine to standard input and output: one request a line in, one
// response a line out, nothing else on standard output.
class StdioFront {
public:
    explicit StdioFront(AutomationEngine& engine);
    ~StdioFront();
    void start();

private:
    struct Inbox;
    std::shared_ptr<Inbox> m_inbox;
};

#pragma once

// The document the internal-printer reports are composed in. It holds nothing yet: the
// report screens fill it when they compose a report.
class PrintDocument {
public:
    PrintDocument() = default;
};

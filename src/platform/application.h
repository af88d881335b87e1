#pragma once
#include <clocale>

// Makes the C library's numbers the program's own (a point, no grouping) whatever the
// desktop's language. Call once, right after the QApplication exists: it takes the
// desktop's locale, and printf and strtod would follow it.
inline void useProgramNumberFormat() {
    std::setlocale(LC_NUMERIC, "C");
}

// The application object: an initialisation hook run once before any window exists and an
// exit hook run once at the end. The program is over when initialisation returns.
class Application {
public:
    virtual ~Application() = default;
    // Runs initInstance() then exitInstance(); returns the exit status.
    int run() {
        initInstance();
        return exitInstance();
    }

protected:
    // Returns false when the program should end (it always does once the main window closed).
    virtual bool initInstance() = 0;
    virtual int exitInstance() { return 0; }
};

#pragma once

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

#pragma once

class Clock;
class TimerService;
class WindowRegistry;
class SoundService;
class PrinterService;
class Dialog;
class KioskKeyboard;

#include <functional>
#include <string>

// The platform services every screen works through. The application owns them and hands
// this bundle to each screen it opens, so a test builds exactly the services it needs.
struct UiContext {
    Clock& clock;
    TimerService& timers;
    WindowRegistry& windows;
    SoundService& sound;
    PrinterService& printer;
    int screenLeft = 0; // where the 800 x 480 display area lies on the screen
    int screenTop = 0;
    bool quitting = false; // set when the program is ending: modal runs and prompts return at once
    // Told of every pause a screen makes, before it starts (for tests of timed sequences).
    std::function<void(Dialog&, int ms)> pauseObserver;
    // The on-screen keyboard of kiosk mode; null elsewhere.
    KioskKeyboard* keyboard = nullptr;
    // The About box's two notice lines, which say which edition runs and where data are kept;
    // an empty line keeps the template's text (the demonstration edition's).
    std::string aboutEdition = {};
    std::string aboutData = {};
};

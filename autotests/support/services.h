#pragma once
// The platform services a screen works through, built for one test or one fuzz input.
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "platform/timerservice.h"
#include "platform/uicontext.h"
#include "platform/windowregistry.h"

#include <cstdint>

namespace probe {

// The platform services a screen works through, built for one test.
struct Services {
    // 1767603903 is 2026-01-05T09:05:03 UTC.
    explicit Services(TimeMode mode = TimeMode::Virtual, std::int64_t startSeconds = 1767603903)
        : clock(mode, startSeconds), timers(clock), sound(clock), ui{.clock = clock,
                                                                     .timers = timers,
                                                                     .windows = windows,
                                                                     .sound = sound,
                                                                     .printer = printer,
                                                                     .pauseObserver = {}} {}
    ~Services() { clock.shutdown(); }

    Clock clock;
    TimerService timers;
    WindowRegistry windows;
    SoundService sound;
    PrinterService printer;
    UiContext ui;
};

} // namespace probe

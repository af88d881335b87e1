#pragma once
#include "screens/widgets/bitmapbutton.h"
#include <cstdint>

#include <array>
#include <functional>
#include <memory>

class Dialog;

// The common header of a full screen: logo (opens the About box), title, temperature field,
// clock, status buttons and the return button. The header ticks its clock itself once the
// screen has started it at the end of its set-up.
class ScreenHeader {
public:
    enum class ReturnButton { Enabled, Disabled };
    enum class LogoClick { About, None };
    ScreenHeader(Dialog& dialog, ReturnButton returnButton, LogoClick logoClick);
    ~ScreenHeader();

    // What the clock and thermometer buttons carry as text: seven blanks put their icon at
    // the left, leaving room for the label over them; an empty text centres the icon.
    enum class StatusTexts { Blanks, Empty };
    // Texts, icons and handlers.
    void setUp(StatusTexts statusTexts = StatusTexts::Blanks);
    // Starts the screen's timer 1, which shows the time as "%02d:%02d:%02d" and "R.T.": every
    // 100 ms of virtual time; on the computer's clock, just after each turn of the second.
    void startClock();
    // Stops timer 1: the time shown stands until startClock().
    void stopClock();
    // Called after each tick, for what else on the screen follows the clock.
    void followClock(std::function<void()> follower) { m_follower = std::move(follower); }
    // Timer 1's tick, for a screen that shows a clock it has just set without waiting.
    void tick();

private:
    // The time text only; true when the shown second changed.
    bool tickTimeOnly();

    Dialog& m_dialog;
    ReturnButton m_return;
    LogoClick m_logo;
    std::array<std::unique_ptr<BitmapButton>, 5> m_buttons;
    std::int64_t m_shownSecond = -1;
    std::function<void()> m_follower;
};

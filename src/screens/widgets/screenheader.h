#pragma once
#include "screens/widgets/bitmapbutton.h"
#include <cstdint>

#include <array>
#include <memory>

class Dialog;

// The common header of a full screen: logo (opens the About box), title, temperature field,
// clock, status buttons and the return button. The screen starts the header timer at the end
// of its set-up and calls tick() from its timer handling.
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
    // Starts timer 1: every 100 ms of virtual time; on the computer's clock, just after each
    // turn of the second.
    void startClock();
    // Timer 1: the time as "%02d:%02d:%02d" and "R.T.".
    void tick();
    // The time text only (screens that set "R.T." once); true when the shown second changed.
    bool tickTimeOnly();

private:
    Dialog& m_dialog;
    ReturnButton m_return;
    LogoClick m_logo;
    std::array<std::unique_ptr<BitmapButton>, 5> m_buttons;
    std::int64_t m_shownSecond = -1;
};

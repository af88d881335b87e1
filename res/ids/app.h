/*
 * Numbers the dialogs, controls and timers of the menu, start-up, prompt and About windows.
 * Control numbers need to be unique just within one dialog, so the namespaces reuse them freely.
 * The dlg namespace is reopened by other id headers, so its names and numbers must differ across
 * them all.
 */
#pragma once
#include "ids/common.h"

// Main menu, start-up self-test, prompts and the About box.

namespace dlg {
constexpr int MainMenu = 147;
constexpr int StartupProgress = 148;
constexpr int About = 149;
constexpr int Prompt = 180;
} // namespace dlg

namespace mainmenu {
constexpr int Background = 1008;
constexpr int TestPicture = 1003;
constexpr int RecordPicture = 1004;
constexpr int SystemPicture = 1005;
constexpr int PowerOffPicture = 1006;
constexpr int TestButton = 1083;
constexpr int RecordButton = 1081;
constexpr int SystemButton = 1082;
constexpr int PowerOffButton = 1084;
// A timer number, not a control: it equals idc::Ok and header::ClockTimer, so one window must not
// run both timers.
constexpr int StartTimer = 1;
} // namespace mainmenu

namespace startup {
constexpr int Progress = 1226;
constexpr int Prompt = 1107;
constexpr int Extra = 1317;
constexpr int Aspirate = 1224;
constexpr int StartTimer = 1;
} // namespace startup

namespace prompt {
constexpr int Prompt = 1107;
constexpr int Aspirate = 1224;
constexpr int PowerOff = 1229;
constexpr int StartTimer = 1;
} // namespace prompt

namespace about {
constexpr int Logo = 1012;
constexpr int Version = 1281;
constexpr int Notice1 = 1282;
constexpr int Notice2 = 1060;
} // namespace about

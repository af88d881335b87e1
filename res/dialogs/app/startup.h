/*
 * Lays out the windows that frame a session: main menu, start-up progress, power-off prompt and
 * About box. Each is a constexpr table of controls followed by a template that gives the window
 * its id, size and frame and points at the table. Positions and sizes are in dialog units, which
 * duToPixelsX and duToPixelsY turn into pixels. kAllTemplates lists the four templates by hand,
 * and artbake walks that list to render the pictures at their size here.
 */
#pragma once
#include "platform/dialogtemplate.h"
#include "ids/app.h"

// Templates are data, laid out as tables.
// clang-format off

// Main menu, start-up self-test progress, power-off prompt, About box.

inline constexpr ControlTemplate kMainMenuControls[] = {
    {mainmenu::Background, ControlKind::Picture, art::MenuBackground, 0, 0, 459, 273},
    {mainmenu::TestPicture, ControlKind::Picture, art::TestPicture, 55, 108, 93, 35, Style::Notify},
    {mainmenu::RecordPicture, ControlKind::Picture, art::RecordPicture, 183, 108, 93, 35, Style::Notify},
    {mainmenu::SystemPicture, ControlKind::Picture, art::SystemPicture, 311, 108, 93, 35, Style::Notify},
    {mainmenu::PowerOffPicture, ControlKind::Picture, art::PowerOffPicture, 172, 205, 114, 31, Style::Notify},
    {mainmenu::TestButton, ControlKind::Button, "TEST", 10, 250, 50, 14, Style::Hidden | Style::PanelKey},
    {mainmenu::RecordButton, ControlKind::Button, "RECORD", 65, 250, 50, 14, Style::Hidden | Style::PanelKey},
    {mainmenu::SystemButton, ControlKind::Button, "SYTEM", 120, 250, 50, 14, Style::Hidden | Style::PanelKey},
    {mainmenu::PowerOffButton, ControlKind::Button, "Power Off", 175, 250, 50, 14, Style::Hidden | Style::PanelKey},
};
// Moving or resizing a picture calls for a new artbake run, since the pixel size is the difference
// of two converted edges, x + w and x, and can change with position alone. The background comes
// first so that the four pictures lie over it.
inline constexpr DialogTemplate kMainMenuTemplate{dlg::MainMenu, "MainMenuDlg", "", 460, 277,
                                                  DialogFrame::FullScreen, kMainMenuControls};

inline constexpr ControlTemplate kStartupProgressControls[] = {
    {startup::Prompt, ControlKind::Static, "", 12, 10, 311, 16, Style::Centre | Style::Large | Style::VCentre},
    {startup::Progress, ControlKind::Progress, "", 24, 32, 287, 10},
    {startup::Extra, ControlKind::Static, "", 24, 48, 287, 12, Style::Centre},
    {startup::Aspirate, ControlKind::Button, "Aspirate Key Down", 250, 50, 75, 14, Style::Hidden | Style::PanelKey},
};
// The bar spans 24 to 311 in a width of 335, leaving 24 units on both sides. The hidden key button
// overlaps the extra text line.
inline constexpr DialogTemplate kStartupProgressTemplate{dlg::StartupProgress, "StartupProgressDlg", "", 335, 70,
                                                         DialogFrame::Popup, kStartupProgressControls};

inline constexpr ControlTemplate kPromptControls[] = {
    {prompt::Prompt, ControlKind::Static, "", 10, 20, 253, 24, Style::Centre | Style::Large | Style::VCentre},
    {prompt::Aspirate, ControlKind::Button, "Aspirate Key Down", 10, 50, 75, 14, Style::Hidden | Style::PanelKey},
    {prompt::PowerOff, ControlKind::Button, "Power off", 188, 50, 75, 14, Style::Hidden | Style::PanelKey},
};
// The hidden Power off button ends at 188 + 75 = 263, the right edge of the prompt text.
inline constexpr DialogTemplate kPromptTemplate{dlg::Prompt, "PromptDlg", "", 273, 68, DialogFrame::Popup,
                                                kPromptControls};

inline constexpr ControlTemplate kAboutControls[] = {
    {about::Logo, ControlKind::Picture, art::Logo, 0, 0, 114, 22, Style::Disabled},
    {about::Version, ControlKind::Static, "Version 1.0", 130, 30, 160, 12, Style::None},
    {about::Notice1, ControlKind::Static, "Demonstration edition: no instrument is attached.", 20, 56, 270, 20},
    {about::Notice2, ControlKind::Static, "Readings are simulated and nothing is saved when the program ends.", 20,
     80, 270, 20},
    {idc::Ok, ControlKind::Button, "OK", 123, 122, 56, 18, Style::Default},
};
inline constexpr DialogTemplate kAboutTemplate{dlg::About, "AboutDlg", "About Quorin", 303, 163,
                                               DialogFrame::Captioned, kAboutControls};
// clang-format on

#pragma once
#include "platform/dialogtemplate.h"
#include "ids/common.h"

// Templates are data, laid out as tables.
// clang-format off

// The common header of the full screens: logo, title, temperature, clock, three status
// buttons, the return button and the rule below. Buttons come before the labels that lie
// over them, so the labels stay on top. Screens put the header last, so that the keyboard
// focus starts on their own controls.
#define QUORIN_SCREEN_HEADER(title) QUORIN_SCREEN_HEADER_LEFT_BY(title, 0)

// The same header with the controls right of the title moved left by `left` dialog units.
#define QUORIN_SCREEN_HEADER_LEFT_BY(title, left)                                                             \
    ControlTemplate{header::Logo, ControlKind::Picture, art::Logo, 0, 0, 114, 22, Style::Notify},              \
        ControlTemplate{header::Title, ControlKind::Static, title, 118, 5, 140, 14,                            \
                        Style::Centre | Style::Large | Style::VCentre},                                       \
        ControlTemplate{header::Thermometer, ControlKind::OwnerButton, "       ", 264 - (left), 0, 57, 22,    \
                        Style::Disabled},                                                                      \
        ControlTemplate{header::ClockButton, ControlKind::OwnerButton, "       ", 321 - (left), 0, 69, 22,    \
                        Style::Disabled},                                                                      \
        ControlTemplate{header::Lamp, ControlKind::OwnerButton, "", 390 - (left), 0, 23, 22, Style::Disabled}, \
        ControlTemplate{header::Keyboard, ControlKind::OwnerButton, "", 413 - (left), 0, 23, 22},               \
        ControlTemplate{header::Return, ControlKind::OwnerButton, "", 436 - (left), 0, 23, 22},                \
        ControlTemplate{header::Temperature, ControlKind::Static, "R.T.", 289 - (left), 7, 27, 13,             \
                        Style::Transparent | Style::VCentre},                                                  \
        ControlTemplate{header::Time, ControlKind::Static, "00:00:00", 348 - (left), 7, 39, 13,                \
                        Style::Transparent | Style::VCentre},                                                  \
        ControlTemplate {                                                                                      \
        header::Rule, ControlKind::Picture, art::BlueRule, 0, 24, 457, 1, Style::None                          \
    }
// clang-format on

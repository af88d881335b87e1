#pragma once
#include "dialogs/widgets/header.h"
#include "ids/manage.h"

// Templates are data, laid out as tables.
// clang-format off

// Template Parameter: the template's name and its tests, chosen from the tests of the table.
inline constexpr ControlTemplate kTemplateParamControls[] = {
    {-1, ControlKind::Static, "Template Name:", 10, 33, 62, 12, Style::VCentre},
    {templateparam::Name, ControlKind::Edit, "", 74, 32, 106, 14, Style::None, 20},
    {templateparam::Available, ControlKind::List, "", 10, 52, 170, 214, Style::ListMode | Style::FullRow},
    {templateparam::MoveIn, ControlKind::Button, ">>", 188, 120, 48, 22, Style::Disabled},
    {templateparam::MoveOut, ControlKind::Button, "<<", 188, 152, 48, 22, Style::Disabled},
    {-1, ControlKind::Static, "Template Parameter", 244, 38, 130, 10},
    {templateparam::Chosen, ControlKind::List, "", 244, 52, 130, 214, Style::NoHeader | Style::FullRow},
    {idc::Ok, ControlKind::Button, "OK", 386, 208, 64, 24, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 386, 240, 64, 24},
    // Here the header's right-hand controls sit one unit further left than on the other screens.
    QUORIN_SCREEN_HEADER_LEFT_BY("Template Parameter", 1),
};
inline constexpr DialogTemplate kTemplateParamTemplate{dlg::TemplateParam, "TemplateParamDlg", "", 459, 273,
                                                       DialogFrame::FullScreen, kTemplateParamControls};
// clang-format on

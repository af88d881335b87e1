/*
 * Lays out a full-screen chooser in which two sets of controls share the area of one tab control.
 * The test list starts visible, and the two template lists with their labels start hidden over the
 * same place. Code that switches between them has to show one set and hide the other, or they
 * overlap.
 */
#pragma once
#include "dialogs/widgets/header.h"
#include "ids/manage.h"

// Templates are data, laid out as tables.
// clang-format off

// Select Test: the tests of the test table and the templates of the template table.
inline constexpr ControlTemplate kSelectTestControls[] = {
    {selecttest::Tabs, ControlKind::Tab, "", 6, 30, 330, 238},
    {selecttest::TestList, ControlKind::List, "", 12, 50, 318, 212,
     Style::SingleSel | Style::FullRow | Style::OwnerDraw},
    {selecttest::TemplateLabel, ControlKind::Static, "Template", 14, 50, 140, 10, Style::Hidden},
    {selecttest::TemplateList, ControlKind::List, "", 14, 62, 140, 198,
     Style::Hidden | Style::SingleSel | Style::NoHeader | Style::FullRow},
    {selecttest::TemplateTestsLabel, ControlKind::Static, "Templet Parameter", 164, 50, 164, 10, Style::Hidden},
    {selecttest::TemplateTests, ControlKind::List, "", 164, 62, 164, 198,
     Style::Hidden | Style::ListMode | Style::CheckBoxes | Style::FullRow},
    {selecttest::New, ControlKind::Button, "New", 350, 44, 96, 24},
    {selecttest::Edit, ControlKind::Button, "Edit", 350, 74, 96, 24, Style::Disabled},
    {selecttest::Delete, ControlKind::Button, "Delete", 350, 104, 96, 24, Style::Disabled},
    {-1, ControlKind::Static, "Selected:", 350, 146, 96, 10},
    {selecttest::Selected, ControlKind::Static, "", 350, 158, 96, 16, Style::Border | Style::VCentre},
    {idc::Ok, ControlKind::Button, "OK", 350, 208, 96, 24, Style::Disabled | Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 350, 240, 96, 24},
    QUORIN_SCREEN_HEADER("Select Test"),
};
// Edit, Delete and OK start disabled, while New and Cancel are open from the start. Both sets stay
// inside the tab area, which ends at 336 by 268: the test list reaches 330 by 262.
inline constexpr DialogTemplate kSelectTestTemplate{dlg::SelectTest, "SelectTestDlg", "", 459, 273,
                                                   DialogFrame::FullScreen, kSelectTestControls};
// clang-format on

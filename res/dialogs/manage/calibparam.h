/*
 * Describes two captioned dialogs: the calibration settings of a test, and a small box that takes
 * one value. The tables hold starting texts, positions and styles, and code reaches a control
 * through its id. The empty strings are places for text set at run time.
 */
#pragma once
#include "dialogs/widgets/header.h"
#include "ids/manage.h"

// Templates are data, laid out as tables.
// clang-format off

// Calibration Parameter: the method, the repeat times and the standard concentrations.
inline constexpr ControlTemplate kCalibParamControls[] = {
    {calibparam::TestNameLabel, ControlKind::Static, "Test Name:", 8, 8, 80, 12, Style::VCentre},
    {calibparam::TestName, ControlKind::Static, "", 90, 8, 90, 12, Style::VCentre},
    {calibparam::MethodLabel, ControlKind::Static, "Calibration Method", 8, 26, 80, 12, Style::VCentre},
    {calibparam::Method, ControlKind::ComboList, "", 90, 25, 90, 14},
    {calibparam::RepeatLabel, ControlKind::Static, "Repeat Times:", 8, 44, 80, 12, Style::VCentre},
    {calibparam::Repeat, ControlKind::Edit, "", 90, 43, 40, 14, Style::Digits, 3},
    {calibparam::StandardsLabel, ControlKind::Static, "Standard Concentration ", 8, 62, 172, 10},
    {calibparam::Standards, ControlKind::List, "", 8, 74, 172, 104, Style::SingleSel | Style::FullRow},
    {calibparam::Key, ControlKind::OwnerButton, "", 226, 8, 26, 24},
    {calibparam::Add, ControlKind::Button, "Add", 192, 74, 60, 20},
    {calibparam::Delete, ControlKind::Button, "Delete ", 192, 100, 60, 20, Style::Disabled},
    {idc::Ok, ControlKind::Button, "OK", 192, 132, 60, 20, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 192, 158, 60, 20},
};
// The list and the Cancel button both end at 178, so 186 leaves an eight-unit margin below, the
// same as to the right of the buttons (192 + 60 = 252 of 260). Delete starts disabled while Add is
// open from the start. Repeat takes digits, three at most, so 999 is the largest entry.
inline constexpr DialogTemplate kCalibParamTemplate{dlg::CalibParam, "CalibParamDlg", "Calibration Parameter", 260,
                                                    186, DialogFrame::Captioned, kCalibParamControls};

// One value typed by the operator; the opener sets the caption and the texts.
inline constexpr ControlTemplate kValueInputControls[] = {
    {valueinput::Prompt, ControlKind::Static, "", 8, 6, 172, 10},
    {-1, ControlKind::Group, "", 8, 18, 172, 34},
    {valueinput::Title, ControlKind::Static, "", 16, 30, 64, 12, Style::VCentre},
    {valueinput::Value, ControlKind::Edit, "", 82, 29, 90, 14, Style::None, 12},
    {valueinput::Key, ControlKind::OwnerButton, "", 8, 58, 26, 24},
    {idc::Ok, ControlKind::Button, "OK", 62, 60, 56, 20, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 124, 60, 56, 20},
};
// The group box precedes the title and the field so that they lie over it. The field takes any
// characters, up to 12, so checking that the text is a number is left to the code that reads it.
inline constexpr DialogTemplate kValueInputTemplate{dlg::ValueInput, "ValueInputDlg", "", 188, 88,
                                                    DialogFrame::Captioned, kValueInputControls};
// clang-format on

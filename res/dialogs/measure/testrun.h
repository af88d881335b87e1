/*
 * Lays out the screen on which tests are run, the calibration result box and the dialog that picks
 * QC materials. Each table is followed by the template that refers to it, and kAllTemplates
 * gathers the three templates for code that walks them all. Several texts on the test screen, such
 * as "ALT" and "340", are sample values that show until other text is set. The QC dialog repeats
 * one group of controls through a macro, with the left edge and the ids as its arguments.
 */
#pragma once
#include "dialogs/widgets/header.h"
#include "ids/measure.h"

// Templates are data, laid out as tables.
// clang-format off

// The test screen, the calibration result and the QC material selection.

inline constexpr ControlTemplate kTestRunControls[] = {
    {testrun::ParameterGroup, ControlKind::Group, "Test Parameters", 4, 28, 128, 134},
    {testrun::TestName, ControlKind::Static, "ALT", 204, 5, 58, 14, Style::Large | Style::VCentre},
    {testrun::FirstRowLabel, ControlKind::Static, "Secondary:", 10, 44, 58, 11, Style::VCentre},
    {testrun::FirstRowValue, ControlKind::Static, "340", 70, 44, 58, 11, Style::VCentre},
    {testrun::SecondRowLabel, ControlKind::Static, "Wavelength:", 10, 58, 58, 11, Style::VCentre},
    {testrun::SecondRowValue, ControlKind::Static, "340", 70, 58, 58, 11, Style::VCentre},
    {testrun::TempLabel, ControlKind::Static, "Temp:", 10, 72, 58, 11, Style::VCentre},
    {testrun::TempValue, ControlKind::Static, "R.T.", 70, 72, 58, 11, Style::VCentre},
    {testrun::BlankLabel, ControlKind::Static, "Blank Method:", 10, 86, 58, 11, Style::VCentre},
    {testrun::BlankValue, ControlKind::Static, "Reagent", 70, 86, 58, 11, Style::VCentre},
    {testrun::MethodLabel, ControlKind::Static, "Test Method:", 10, 100, 58, 11, Style::VCentre},
    {testrun::MethodValue, ControlKind::Static, "Speed", 70, 100, 58, 11, Style::VCentre},
    {testrun::FactorLabel, ControlKind::Static, "Factor:", 10, 114, 58, 11, Style::VCentre},
    {testrun::FactorValue, ControlKind::Static, "0.6", 70, 114, 58, 11, Style::VCentre},
    {testrun::UpperLabel, ControlKind::Static, "Upper Limit:", 10, 128, 58, 11, Style::VCentre},
    {testrun::UpperValue, ControlKind::Static, "0.08", 70, 128, 58, 11, Style::VCentre},
    {testrun::LowerLabel, ControlKind::Static, "Lower Limit:", 10, 142, 58, 11, Style::VCentre},
    {testrun::LowerValue, ControlKind::Static, "0.02", 70, 142, 58, 11, Style::VCentre},
    {testrun::Chart, ControlKind::Static, "Static", 136, 28, 245, 150, Style::Hidden},
    {testrun::TestButton, ControlKind::Button, "Test...", 385, 30, 70, 19},
    {testrun::Para, ControlKind::Button, "Para...", 385, 52, 70, 19},
    {testrun::Stop, ControlKind::Button, "Stop", 385, 74, 70, 19},
    {testrun::Calib, ControlKind::Button, "Calib.", 385, 96, 70, 19},
    {testrun::Qc, ControlKind::Button, "QC", 385, 118, 70, 19},
    {testrun::Rinse, ControlKind::Button, "Rinse", 385, 140, 70, 19},
    {testrun::PrintCurve, ControlKind::Button, "Print curve", 385, 162, 70, 19, Style::Disabled},
    {testrun::Prompt, ControlKind::Static, "Waiting distilled water ", 6, 183, 380, 14,
     Style::Large | Style::VCentre},
    {testrun::Object, ControlKind::Static, "Sample 1 Test Result:0.005A       absorbency :0.007A", 6, 200, 250,
     11, Style::VCentre},
    {testrun::Abs, ControlKind::Static, "Abs:", 6, 213, 92, 11, Style::VCentre},
    {testrun::RateMarker, ControlKind::Picture, art::RateMarker, 99, 214, 10, 9, Style::Hidden},
    {testrun::Conc, ControlKind::Static, "Conc:", 6, 226, 120, 11, Style::VCentre},
    {testrun::SampleSnLabel, ControlKind::Static, "Sample SN:", 150, 215, 48, 11, Style::VCentre},
    {testrun::SampleSn, ControlKind::Edit, "", 200, 213, 46, 15, Style::Digits, 9},
    {testrun::PrintOnline, ControlKind::Check, "Print online", 150, 234, 80, 12},
    {testrun::Aspirate, ControlKind::Button, "Aspirate Key Down", 256, 206, 124, 32},
    {testrun::PresentRecord, ControlKind::Button, "Present Record", 385, 206, 70, 32},
    {testrun::ToolTips, ControlKind::Static, "Tool tips", 6, 250, 100, 10, Style::Hidden},
    QUORIN_SCREEN_HEADER("Test"),
};
// Parameter rows are 14 units apart, from 44 to 142, and the buttons on the right 22 apart, from
// 30 to 162, so an added row or button must keep the step. The hidden chart control covers 136 to
// 381, between the parameter group and the button column. The rate marker starts hidden too, yet
// artbake still renders it, because it selects by kind and text and not by style. The sample
// number takes nine digits at most, and 999999999 fits in a 32-bit integer.
inline constexpr DialogTemplate kTestRunTemplate{dlg::TestRun, "TestRunDlg", "", 459, 273, DialogFrame::FullScreen,
                                                 kTestRunControls};

inline constexpr ControlTemplate kCalibResultControls[] = {
    {calibresult::Heading, ControlKind::Static, "Calibration details", 8, 6, 150, 10},
    {calibresult::List, ControlKind::List, "", 8, 18, 150, 110, Style::SingleSel | Style::FullRow},
    {calibresult::Factor, ControlKind::Static, "Old Factor:", 8, 134, 150, 12, Style::VCentre},
    {idc::Ok, ControlKind::Button, "Save", 16, 154, 60, 20, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 90, 154, 60, 20},
};
// The button labelled Save carries idc::Ok, so code that handles it looks for that id. The list
// and both text lines span 8 to 158, which leaves eight units on either side of a width of 166.
inline constexpr DialogTemplate kCalibResultTemplate{dlg::CalibResult, "CalibResultDlg", "Calibration Result", 166,
                                                     183, DialogFrame::Captioned, kCalibResultControls};

// One QC material as seven controls: a check box, then three labels, each with its field. The
// fields start disabled and set no text limit. Rows step by 18 units, and each label sits one unit
// below the top of its field. The surrounding group box isn't part of the expansion.
#define QUORIN_QC_GROUP(x, check, title, batch, mean, min)                                                     \
    ControlTemplate{check, ControlKind::Check, title, x + 4, 6, 120, 12},                                      \
        ControlTemplate{-1, ControlKind::Static, "Batch No.:", x + 4, 24, 52, 12, Style::VCentre},             \
        ControlTemplate{batch, ControlKind::Edit, "", x + 58, 23, 66, 14, Style::Disabled},                    \
        ControlTemplate{-1, ControlKind::Static, "Mean Value:", x + 4, 42, 52, 12, Style::VCentre},            \
        ControlTemplate{mean, ControlKind::Edit, "", x + 58, 41, 66, 14, Style::Disabled},                     \
        ControlTemplate{-1, ControlKind::Static, "Min Value:", x + 4, 60, 52, 12, Style::VCentre},             \
        ControlTemplate {                                                                                      \
        min, ControlKind::Edit, "", x + 58, 59, 66, 14, Style::Disabled                                        \
    }

// The three boxes come before the macro uses so that the controls lie over them. Their left edges,
// 4, 138 and 272, are repeated as the macro's first argument, and both must change together. With
// 138, for example, a field runs from 196 to 262, inside the box that ends at 268.
inline constexpr ControlTemplate kSelectQcControls[] = {
    {-1, ControlKind::Group, "", 4, 0, 130, 80},
    {-1, ControlKind::Group, "", 138, 0, 130, 80},
    {-1, ControlKind::Group, "", 272, 0, 130, 80},
    QUORIN_QC_GROUP(4, selectqc::Check1, "Number One", selectqc::Batch1, selectqc::Mean1, selectqc::Min1),
    QUORIN_QC_GROUP(138, selectqc::Check2, "Number Two", selectqc::Batch2, selectqc::Mean2, selectqc::Min2),
    QUORIN_QC_GROUP(272, selectqc::Check3, "Number Three", selectqc::Batch3, selectqc::Mean3, selectqc::Min3),
    {selectqc::Key, ControlKind::OwnerButton, "", 8, 90, 26, 24},
    {idc::Ok, ControlKind::Button, "OK", 260, 92, 64, 20, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 334, 92, 64, 20},
};
// The last box ends at 272 + 130 = 402, four units short of the width.
inline constexpr DialogTemplate kSelectQcTemplate{dlg::SelectQc, "SelectQcDlg", "Select QC Material", 406, 123,
                                                  DialogFrame::Captioned, kSelectQcControls};
// clang-format on

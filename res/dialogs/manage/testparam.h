#pragma once
#include "dialogs/widgets/header.h"
#include "ids/manage.h"

// Templates are data, laid out as tables.
// clang-format off

// Text lengths of the test parameter screen: what fits where the texts are shown and printed
// (the test screen's title, the report columns, these fields).
inline constexpr int kTestNameLimit = 5;
inline constexpr int kFullNameLimit = 20;
inline constexpr int kUnitLimit = 10;
inline constexpr int kReagentBatchNoLimit = 16;
inline constexpr int kReagentMakerLimit = 20;
// Whole numbers: ten digits, so that whatever is typed shows again in full (parseInteger
// clamps beyond 32 bits).
inline constexpr int kIntegerLimit = 10;
// Decimal numbers show with one decimal, so a value typed with an exponent comes back with
// all its digits: the longest is the largest float with its sign, "-3402...5440.0", 42
// characters. Whatever the field shows after a Save fits, and typing stops there.
inline constexpr int kDecimalLimit = 42;

// Test Parameter: one test definition in two columns, the buttons below. Labels are
// right-aligned against their fields.
#define QUORIN_TP_LABEL(id, text, x, row)                                                                      \
    ControlTemplate { id, ControlKind::Static, text, x, 38 + 18 * (row), 90, 14, Style::Right | Style::VCentre }
#define QUORIN_TP_FIELD(id, kind, x, row, w, style, limit)                                                     \
    ControlTemplate { id, kind, "", x, 38 + 18 * (row), w, 14, style, limit }

inline constexpr ControlTemplate kTestParamControls[] = {
    {testparam::Group, ControlKind::Group, "", 4, 28, 451, 214},
    QUORIN_TP_LABEL(testparam::NameLabel, "Name:", 8, 0),
    QUORIN_TP_FIELD(testparam::Name, ControlKind::Edit, 102, 0, 116, Style::None, kTestNameLimit),
    QUORIN_TP_LABEL(-1, "Full Name:", 8, 1),
    QUORIN_TP_FIELD(testparam::FullName, ControlKind::Edit, 102, 1, 116, Style::None, kFullNameLimit),
    QUORIN_TP_LABEL(-1, "Units:", 8, 2),
    QUORIN_TP_FIELD(testparam::Units, ControlKind::Combo, 102, 2, 116, Style::None, kUnitLimit),
    QUORIN_TP_LABEL(-1, "Reagent Batch No.:", 8, 3),
    QUORIN_TP_FIELD(testparam::ReagentBatchNo, ControlKind::Edit, 102, 3, 116, Style::None, kReagentBatchNoLimit),
    QUORIN_TP_LABEL(-1, "Rgt. Manf.:", 8, 4),
    QUORIN_TP_FIELD(testparam::ReagentMaker, ControlKind::Edit, 102, 4, 116, Style::None, kReagentMakerLimit),
    QUORIN_TP_LABEL(testparam::PrimaryLabel, "Primary Wavelength:", 8, 5),
    QUORIN_TP_FIELD(testparam::PrimaryWavelength, ControlKind::ComboList, 102, 5, 116, Style::None, 0),
    QUORIN_TP_LABEL(-1, "Secondary Wavelength:", 8, 6),
    QUORIN_TP_FIELD(testparam::SecondaryWavelength, ControlKind::ComboList, 102, 6, 116, Style::None, 0),
    QUORIN_TP_LABEL(-1, "Ref Upper Limit:", 8, 7),
    QUORIN_TP_FIELD(testparam::RefUpper, ControlKind::Edit, 102, 7, 116, Style::None, kDecimalLimit),
    QUORIN_TP_LABEL(-1, "Ref Lower Limit:", 8, 8),
    QUORIN_TP_FIELD(testparam::RefLower, ControlKind::Edit, 102, 8, 116, Style::None, kDecimalLimit),
    QUORIN_TP_LABEL(testparam::TemperatureLabel, "Temp.:", 8, 9),
    QUORIN_TP_FIELD(testparam::Temperature, ControlKind::ComboList, 102, 9, 116, Style::None, 0),
    QUORIN_TP_LABEL(-1, "Test Method:", 8, 10),
    QUORIN_TP_FIELD(testparam::TestMethodList, ControlKind::ComboList, 102, 10, 116, Style::None, 0),
    QUORIN_TP_LABEL(-1, "Factor:", 232, 0),
    QUORIN_TP_FIELD(testparam::Factor, ControlKind::Edit, 326, 0, 116, Style::None, kDecimalLimit),
    QUORIN_TP_LABEL(-1, "Delay Time(s):", 232, 1),
    QUORIN_TP_FIELD(testparam::DelayTime, ControlKind::Edit, 326, 1, 116, Style::Digits, kIntegerLimit),
    QUORIN_TP_LABEL(testparam::MeasuringTimeLabel, "Measuring Time(s):", 232, 2),
    QUORIN_TP_FIELD(testparam::MeasuringTime, ControlKind::Edit, 326, 2, 116, Style::Digits, kIntegerLimit),
    QUORIN_TP_LABEL(testparam::BlankLabel, "Blank Method:", 232, 3),
    QUORIN_TP_FIELD(testparam::BlankMethodList, ControlKind::ComboList, 326, 3, 116, Style::None, 0),
    // Shown for ABS only.
    {testparam::ReadPointsLabel, ControlKind::Static, "Num Of Read Points:", 232, 38 + 18 * 10, 90, 14,
     Style::Hidden | Style::Right | Style::VCentre},
    QUORIN_TP_FIELD(testparam::ReadPoints, ControlKind::Edit, 326, 10, 116, Style::Hidden | Style::Digits, kIntegerLimit),
    QUORIN_TP_LABEL(-1, "Sample Vol(ul):", 232, 4),
    QUORIN_TP_FIELD(testparam::SampleVolume, ControlKind::Edit, 326, 4, 116, Style::Digits, kIntegerLimit),
    QUORIN_TP_LABEL(-1, "Reagent Vol(ul):", 232, 5),
    QUORIN_TP_FIELD(testparam::ReagentVolume, ControlKind::Edit, 326, 5, 116, Style::Digits, kIntegerLimit),
    QUORIN_TP_LABEL(testparam::AspirateLabel, "Aspirate Vol(ul):", 232, 6),
    QUORIN_TP_FIELD(testparam::AspirateVolume, ControlKind::Edit, 326, 6, 116, Style::Digits, kIntegerLimit),
    QUORIN_TP_LABEL(-1, "Linearity:", 232, 7),
    QUORIN_TP_FIELD(testparam::LinearUpper, ControlKind::Edit, 326, 7, 116, Style::None, kDecimalLimit),
    QUORIN_TP_LABEL(-1, "Lower Limit:", 232, 8),
    QUORIN_TP_FIELD(testparam::LinearLower, ControlKind::Edit, 326, 8, 116, Style::None, kDecimalLimit),
    QUORIN_TP_LABEL(-1, "Linear Error:", 232, 9),
    QUORIN_TP_FIELD(testparam::LinearError, ControlKind::Edit, 326, 9, 104, Style::None, kDecimalLimit),
    {-1, ControlKind::Static, "%", 432, 38 + 18 * 9, 10, 14, Style::VCentre},
    {testparam::Preview, ControlKind::Button, "Preview", 8, 248, 64, 20},
    {testparam::Print, ControlKind::Button, "Print", 80, 248, 64, 20},
    {testparam::QcPara, ControlKind::Button, "QC Para", 152, 248, 64, 20},
    {testparam::CalibPara, ControlKind::Button, "Calib. Para", 224, 248, 64, 20},
    {idc::Ok, ControlKind::Button, "Save", 318, 248, 64, 20, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 390, 248, 64, 20},
    QUORIN_SCREEN_HEADER("Test Parameter"),
};
inline constexpr DialogTemplate kTestParamTemplate{dlg::TestParam, "TestParamDlg", "", 459, 273,
                                                   DialogFrame::FullScreen, kTestParamControls};

#undef QUORIN_TP_LABEL
#undef QUORIN_TP_FIELD
// clang-format on

/*
 * Lays out the screens for stored results: sample records with their entry and query dialogs,
 * calibration records, QC records, and the menu that leads to the last two and to the system
 * setting. The full screens end their tables with the shared header macro, while the dialogs and
 * the menu use a captioned frame instead. Many buttons start disabled, so the code behind a screen
 * has to enable them when there is something to act on. Text limits for the same patient data
 * recur in several tables and have to agree by hand.
 */
#pragma once
#include "dialogs/widgets/header.h"
#include "ids/records.h"

// Templates are data, laid out as tables.
// clang-format off

// ---- Sample records, sample and result entry, sample query

// Sample Records: the sample list with the patient fields and the result list below and
// beside it. The group boxes come first, so that the fields lie over them.
inline constexpr ControlTemplate kSampleRecordsControls[] = {
    {samplerecords::PatientGroup, ControlKind::Group, "", 4, 199, 338, 72},
    {samplerecords::ResultGroup, ControlKind::Group, "", 345, 199, 110, 72},
    {-1, ControlKind::Static, "Browse:", 8, 31, 44, 14, Style::VCentre},
    {samplerecords::Browse, ControlKind::ComboList, "", 54, 31, 55, 14},
    {samplerecords::Query, ControlKind::Button, "Query", 129, 29, 65, 17},
    {samplerecords::Preview, ControlKind::Button, "Preview", 221, 29, 65, 17, Style::Disabled},
    {samplerecords::Print, ControlKind::Button, "Print", 290, 29, 65, 17, Style::Disabled},
    {samplerecords::SampleList, ControlKind::List, "", 4, 52, 338, 150, Style::FullRow},
    {samplerecords::ResultList, ControlKind::List, "", 345, 52, 110, 150, Style::SingleSel | Style::FullRow},
    {samplerecords::NameLabel, ControlKind::Static, "Name:", 8, 206, 36, 14, Style::VCentre},
    {samplerecords::Name, ControlKind::Edit, "", 45, 206, 55, 14, Style::None, 40},
    {samplerecords::SexLabel, ControlKind::Static, "Sex:", 8, 222, 36, 14, Style::VCentre},
    {samplerecords::Sex, ControlKind::ComboList, "", 45, 222, 55, 13},
    {samplerecords::AgeLabel, ControlKind::Static, "Age:", 8, 236, 36, 14, Style::VCentre},
    {samplerecords::Age, ControlKind::Edit, "", 45, 236, 55, 14, Style::Digits, 3},
    {samplerecords::DepartmentLabel, ControlKind::Static, "Dept.:", 104, 206, 48, 14, Style::VCentre},
    {samplerecords::Department, ControlKind::ComboList, "", 153, 206, 55, 14},
    {samplerecords::BedNoLabel, ControlKind::Static, "Bed No.:", 104, 221, 48, 14, Style::VCentre},
    {samplerecords::BedNo, ControlKind::Edit, "", 153, 221, 55, 14, Style::None, 15},
    {samplerecords::TestedByLabel, ControlKind::Static, "Tested by:", 104, 238, 48, 14, Style::VCentre},
    {samplerecords::TestedBy, ControlKind::ComboList, "", 153, 238, 55, 14},
    {samplerecords::TestedDateLabel, ControlKind::Static, "Tested Date:", 212, 206, 58, 14, Style::VCentre},
    {samplerecords::TestedDate, ControlKind::DateTime, "MM-dd-yyyy", 271, 206, 64, 14},
    {samplerecords::RefByLabel, ControlKind::Static, "Ref. by:", 212, 222, 58, 14, Style::VCentre},
    {samplerecords::RefBy, ControlKind::ComboList, "", 271, 222, 64, 14},
    {samplerecords::DeliverDateLabel, ControlKind::Static, "Deliver Date:", 212, 236, 58, 14, Style::VCentre},
    {samplerecords::DeliverDate, ControlKind::DateTime, "MM-dd-yyyy", 271, 236, 64, 14},
    {samplerecords::AddSample, ControlKind::Button, "Add Sample", 73, 252, 65, 17},
    {samplerecords::Save, ControlKind::Button, "Save", 145, 252, 65, 17, Style::Disabled},
    {samplerecords::DeleteSample, ControlKind::Button, "Delete Sample", 223, 252, 65, 17, Style::Disabled},
    {samplerecords::AddTest, ControlKind::Button, "Add Test", 354, 209, 65, 17, Style::Disabled},
    {samplerecords::EditTest, ControlKind::Button, "Edit Test", 354, 229, 65, 17, Style::Disabled},
    {samplerecords::DeleteTest, ControlKind::Button, "Delete Test", 354, 248, 65, 17, Style::Disabled},
    QUORIN_SCREEN_HEADER("Sample Records"),
};
// Both lists end at 52 + 150 = 202, three units below the top of the group boxes at 199. They
// overlap there, which is one more reason for the boxes to come first. Query and Add Sample are
// open from the start, while Save, Delete Sample, Preview, Print and the three test buttons wait
// to be enabled. A date control carries its display format in the text slot, so "MM-dd-yyyy" isn't
// a caption. The limits for name (40), age (3) and bed number (15) are the same as in Add Sample;
// a larger limit there would admit text that can't be typed here.
inline constexpr DialogTemplate kSampleRecordsTemplate{dlg::SampleRecords, "SampleRecordsDlg", "", 459, 273,
                                                       DialogFrame::FullScreen, kSampleRecordsControls};

// Add Sample: the patient data of a new sample.
inline constexpr ControlTemplate kAddSampleControls[] = {
    {-1, ControlKind::Static, "Sample SN :", 10, 30, 63, 13, Style::Right | Style::VCentre},
    {addsample::SampleSn, ControlKind::Edit, "", 75, 30, 74, 13, Style::None, 20},
    {-1, ControlKind::Static, "Name:", 10, 48, 63, 13, Style::Right | Style::VCentre},
    {addsample::Name, ControlKind::Edit, "", 75, 48, 74, 13, Style::None, 40},
    {-1, ControlKind::Static, "Sex:", 10, 66, 63, 13, Style::Right | Style::VCentre},
    {addsample::Sex, ControlKind::ComboList, "", 75, 66, 74, 13},
    {-1, ControlKind::Static, "Age:", 10, 84, 63, 13, Style::Right | Style::VCentre},
    {addsample::Age, ControlKind::Edit, "", 75, 84, 40, 13, Style::Digits, 3},
    {-1, ControlKind::Static, "Dept.:", 10, 102, 63, 13, Style::Right | Style::VCentre},
    {addsample::Department, ControlKind::ComboList, "", 75, 102, 74, 13},
    {-1, ControlKind::Static, "Bed No.:", 160, 30, 74, 13, Style::Right | Style::VCentre},
    {addsample::BedNo, ControlKind::Edit, "", 236, 30, 70, 13, Style::None, 15},
    {-1, ControlKind::Static, "Tested by:", 160, 48, 74, 13, Style::Right | Style::VCentre},
    {addsample::TestedBy, ControlKind::ComboList, "", 236, 48, 70, 13},
    {-1, ControlKind::Static, "Tested Date:", 160, 66, 74, 13, Style::Right | Style::VCentre},
    {addsample::TestedDate, ControlKind::DateTime, "MM-dd-yyyy", 236, 66, 70, 13},
    {-1, ControlKind::Static, "Ref. by:", 160, 84, 74, 13, Style::Right | Style::VCentre},
    {addsample::RefBy, ControlKind::ComboList, "", 236, 84, 70, 13},
    {-1, ControlKind::Static, "Deliver Date:", 160, 102, 74, 13, Style::Right | Style::VCentre},
    {addsample::DeliverDate, ControlKind::DateTime, "MM-dd-yyyy", 236, 102, 70, 13},
    {addsample::Key, ControlKind::OwnerButton, "", 15, 136, 30, 21},
    {idc::Ok, ControlKind::Button, "OK", 209, 135, 54, 23, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 266, 135, 54, 23},
};
// Two columns of five rows, 18 units apart from 30 to 102. The right-aligned labels end at 73 and
// 234, two units before their fields at 75 and 236. The sample number here is free text of up to
// 20 characters, whereas the field on the test screen takes at most nine digits, so code that
// handles both can't count on a number. Sex, department, tester and referrer are picked from lists
// that are filled at run time, as the table holds no entries for them.
inline constexpr DialogTemplate kAddSampleTemplate{dlg::AddSample, "AddSampleDlg", "Add Sample Test Result", 326,
                                                   166, DialogFrame::Captioned, kAddSampleControls};

// Add or edit one test result of a sample.
inline constexpr ControlTemplate kAddResultControls[] = {
    {-1, ControlKind::Static, "Sample SN:", 8, 36, 84, 15, Style::Right | Style::VCentre},
    {addresult::SampleSn, ControlKind::Edit, "", 94, 36, 57, 15, Style::ReadOnly},
    {-1, ControlKind::Static, "Ref Upper Limit:", 8, 59, 84, 15, Style::Right | Style::VCentre},
    {addresult::RefUpper, ControlKind::Edit, "", 94, 59, 57, 15, Style::ReadOnly},
    {-1, ControlKind::Static, "Ref Lower Limit:", 8, 82, 84, 15, Style::Right | Style::VCentre},
    {addresult::RefLower, ControlKind::Edit, "", 94, 82, 57, 15, Style::ReadOnly},
    {-1, ControlKind::Static, "Test Name:", 156, 36, 67, 15, Style::Right | Style::VCentre},
    {addresult::TestName, ControlKind::ComboList, "", 225, 36, 57, 15},
    {-1, ControlKind::Static, "Concentration:", 156, 57, 67, 15, Style::Right | Style::VCentre},
    {addresult::Concentration, ControlKind::Edit, "", 225, 57, 57, 15, Style::None, 12},
    {-1, ControlKind::Static, "Absorbency:", 156, 81, 67, 15, Style::Right | Style::VCentre},
    {addresult::Absorbance, ControlKind::Edit, "", 225, 81, 57, 15, Style::None, 12},
    {addresult::Key, ControlKind::OwnerButton, "", 13, 115, 26, 22},
    {idc::Ok, ControlKind::Button, "OK", 190, 115, 52, 19, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 245, 115, 52, 19},
};
// Sample number and both reference limits are read-only, so the operator picks a test and types
// two values, each up to 12 characters of any kind. Turning them into numbers, and dealing with
// text that isn't one, falls to the code that reads the fields. The key button ends at 115 + 22 =
// 137, exactly the height of the dialog, so nothing can move further down unless the height grows
// too. The rows of the two columns follow slightly different steps: 36, 59, 82 on the left and 36,
// 57, 81 on the right.
inline constexpr DialogTemplate kAddResultTemplate{dlg::AddResult, "AddResultDlg", "Add new test record", 302, 137,
                                                   DialogFrame::Captioned, kAddResultControls};

// Input Condition: what to look for among the samples.
inline constexpr ControlTemplate kQueryConditionControls[] = {
    {-1, ControlKind::Static, "Sample SN:", 8, 25, 67, 12, Style::Right | Style::VCentre},
    {query::SampleSn, ControlKind::Edit, "", 77, 25, 73, 12, Style::None, 20},
    {-1, ControlKind::Static, "Name:", 8, 44, 67, 12, Style::Right | Style::VCentre},
    {query::Name, ControlKind::Edit, "", 77, 44, 73, 12, Style::None, 40},
    {-1, ControlKind::Static, "Test Name:", 8, 62, 67, 13, Style::Right | Style::VCentre},
    {query::TestName, ControlKind::Combo, "", 77, 62, 73, 13, Style::None, 10},
    {query::DateFrom, ControlKind::Check, "Date From:", 160, 26, 52, 12},
    {query::From, ControlKind::DateTime, "MM-dd-yyyy", 213, 26, 73, 12},
    {-1, ControlKind::Static, "To:", 160, 44, 50, 12, Style::Right | Style::VCentre},
    {query::To, ControlKind::DateTime, "MM-dd-yyyy", 213, 44, 73, 12},
    {query::Fuzzy, ControlKind::Check, "Fuzzy search", 165, 62, 121, 15},
    {query::Key, ControlKind::OwnerButton, "", 12, 97, 26, 21},
    {idc::Ok, ControlKind::Button, "OK", 199, 100, 52, 18, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 254, 100, 52, 18},
};
// query::DateFrom is the check box and query::From the date beside it, so the two ids are easily
// confused. The box doubles as the label of the date: it ends at 160 + 52 = 212, one unit before
// the date begins. The test name is a Combo with a text limit of 10, unlike the ComboList in the
// result dialog, which has none. That is twice kTestNameLimit, so a full test name fits. Sample
// number and name allow 20 and 40 characters, as in Add Sample, so a stored value can be entered
// whole.
inline constexpr DialogTemplate kQueryConditionTemplate{dlg::QueryCondition, "QueryConditionDlg", "Input Condition",
                                                        315, 125, DialogFrame::Captioned, kQueryConditionControls};

// ---- end of sample records

// ---- Calibration records, QC records, the records-and-settings menu

// Calibration Records: the record's fields and its standards on the left, the standard curve
// on the right (the hidden placeholder gives the chart's rectangle).
inline constexpr ControlTemplate kCalibRecordsControls[] = {
    {-1, ControlKind::Static, "Test Name:", 6, 32, 62, 12, Style::VCentre},
    {calibrecords::TestName, ControlKind::ComboList, "", 70, 31, 100, 14},
    {-1, ControlKind::Static, "Calib. Method:", 6, 50, 62, 12, Style::VCentre},
    {calibrecords::Method, ControlKind::ComboList, "", 70, 49, 100, 14, Style::Disabled},
    {-1, ControlKind::Static, "Factor:", 6, 68, 62, 12, Style::VCentre},
    {calibrecords::Factor, ControlKind::Static, "", 70, 67, 100, 14, Style::VCentre | Style::Border},
    {-1, ControlKind::Static, "Num of points :", 6, 86, 62, 12, Style::VCentre},
    {calibrecords::PointCount, ControlKind::Edit, "", 70, 85, 100, 14, Style::ReadOnly},
    {-1, ControlKind::Static, "Date:", 6, 104, 62, 12, Style::VCentre},
    {calibrecords::Date, ControlKind::DateTime, "", 70, 103, 100, 14, Style::Disabled},
    {-1, ControlKind::Static, "Calibration Data", 6, 122, 164, 12, Style::VCentre},
    {calibrecords::DataList, ControlKind::List, "", 6, 135, 164, 108, Style::FullRow | Style::SingleSel},
    {calibrecords::Preview, ControlKind::Button, "Preview", 6, 249, 78, 19, Style::Disabled},
    {calibrecords::Print, ControlKind::Button, "Print", 92, 249, 78, 19, Style::Disabled},
    {calibrecords::Chart, ControlKind::Static, "", 176, 29, 279, 240, Style::Hidden},
    QUORIN_SCREEN_HEADER("Calibration Records"),
};
// The test name is the one field open to change. Method and date start disabled, the point count
// is read-only and the factor is bordered static text, so the rest of the left column displays the
// chosen record. Preview and Print start disabled as well. The left column ends at 170 and the
// chart area runs from 176 to 455, so widening the column means moving the chart rectangle too.
// The date control has an empty text here, so this table gives no display format for it.
inline constexpr DialogTemplate kCalibRecordsTemplate{dlg::CalibRecords, "CalibRecordsDlg", "", 459, 273,
                                                      DialogFrame::FullScreen, kCalibRecordsControls};

// QC Records: test, material and date range with the actions on the left, the day results
// below them, the QC chart on the right.
inline constexpr ControlTemplate kQcRecordsControls[] = {
    {-1, ControlKind::Static, "Test Name:", 5, 32, 50, 12, Style::VCentre},
    {qcrecords::TestName, ControlKind::ComboList, "", 56, 31, 96, 14},
    {-1, ControlKind::Static, "QC Material:", 5, 50, 50, 12, Style::VCentre},
    {qcrecords::Material, ControlKind::ComboList, "", 56, 49, 96, 14},
    {-1, ControlKind::Static, "Date From:", 5, 68, 50, 12, Style::VCentre},
    {qcrecords::DateFrom, ControlKind::DateTime, "", 56, 67, 96, 14},
    {-1, ControlKind::Static, "To:", 5, 86, 50, 12, Style::VCentre},
    {qcrecords::DateTo, ControlKind::DateTime, "", 56, 85, 96, 14},
    {qcrecords::Query, ControlKind::Button, "Query", 5, 105, 72, 19},
    {qcrecords::ShowCurve, ControlKind::Button, "Show Curve", 80, 105, 72, 19, Style::Disabled},
    {qcrecords::Preview, ControlKind::Button, "Preview", 5, 127, 72, 19, Style::Disabled},
    {qcrecords::Print, ControlKind::Button, "Print", 80, 127, 72, 19, Style::Disabled},
    {-1, ControlKind::Static, "Data Details ", 5, 150, 147, 12, Style::VCentre},
    {qcrecords::DataList, ControlKind::List, "", 5, 163, 147, 105, Style::FullRow | Style::SingleSel},
    {qcrecords::Chart, ControlKind::Static, "", 156, 29, 301, 240, Style::Hidden},
    QUORIN_SCREEN_HEADER("QC Records"),
};
// Here qcrecords::DateFrom is the date control itself, not a check box as in the sample query.
// Query is the one button open from the start; Show Curve, Preview and Print start disabled. The
// left column ends at 152 throughout: the fields at 56 + 96, the right-hand buttons at 80 + 72 and
// the list at 5 + 147. The chart area begins four units later and reaches 457 of 459, so it has
// almost no room to grow. It starts hidden, like the one on the calibration screen.
inline constexpr DialogTemplate kQcRecordsTemplate{dlg::QcRecords, "QcRecordsDlg", "", 459, 273,
                                                   DialogFrame::FullScreen, kQcRecordsControls};

// The records-and-settings menu: three large buttons in a captioned window without caption text.
inline constexpr ControlTemplate kRecordsMenuControls[] = {
    {recordsmenu::CalibRecords, ControlKind::Button, "Calibration Records", 10, 36, 84, 27},
    {recordsmenu::QcRecords, ControlKind::Button, "QC Records", 103, 36, 84, 27},
    {recordsmenu::SystemSetting, ControlKind::Button, "System Setting", 196, 36, 84, 27},
};
// The buttons are 84 wide and start 93 apart, which leaves gaps of nine units. The last ends at
// 196 + 84 = 280, so the margin is ten on both sides. A fourth button in the same row would need a
// width of 290 + 93 = 383. The table has neither idc::Ok nor idc::Cancel, so code that looks for
// those controls in a dialog won't find them here.
inline constexpr DialogTemplate kRecordsMenuTemplate{dlg::RecordsMenu, "RecordsMenuDlg", "", 290, 98,
                                                     DialogFrame::Captioned, kRecordsMenuControls};
// clang-format on

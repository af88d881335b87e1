/*
 * Builds the dialog for the three QC materials of a test from one macro, expanded once per
 * material with its own left edge and ids. The expansion yields seven controls and ends without a
 * comma, so the table supplies the comma after each use. Labels share the id -1 and can't be told
 * apart by id, while the fields have ids of their own. The macro stays defined after this header,
 * and alltemplates.h also includes testrun.h, so the similar macro there needs a different name.
 */
#pragma once
#include "dialogs/widgets/header.h"
#include "ids/manage.h"

// Templates are data, laid out as tables.
// clang-format off

// One QC material: batch number, mean value and minimum value in a titled group.
#define QUORIN_QC_PARAM_GROUP(x, group, title, batch, mean, min)                                               \
    ControlTemplate{group, ControlKind::Group, title, x, 22, 130, 74},                                         \
        ControlTemplate{-1, ControlKind::Static, "Batch No.:", x + 6, 38, 52, 12, Style::VCentre},            \
        ControlTemplate{batch, ControlKind::Edit, "", x + 60, 37, 64, 14, Style::None, 12},                    \
        ControlTemplate{-1, ControlKind::Static, "Mean Value:", x + 6, 56, 52, 12, Style::VCentre},           \
        ControlTemplate{mean, ControlKind::Edit, "", x + 60, 55, 64, 14, Style::None, 12},                     \
        ControlTemplate{-1, ControlKind::Static, "Min Value:", x + 6, 74, 52, 12, Style::VCentre},            \
        ControlTemplate {                                                                                      \
        min, ControlKind::Edit, "", x + 60, 73, 64, 14, Style::None, 12                                        \
    }

// QC Parameter: the three QC materials of a test.
inline constexpr ControlTemplate kQcParamControls[] = {
    {-1, ControlKind::Static, "Test Name:", 8, 6, 48, 12, Style::VCentre},
    {qcparam::TestName, ControlKind::Static, "", 58, 6, 120, 12, Style::VCentre},
    QUORIN_QC_PARAM_GROUP(4, qcparam::Group1, "Number One", qcparam::Batch1, qcparam::Mean1, qcparam::Min1),
    QUORIN_QC_PARAM_GROUP(138, qcparam::Group2, "Number Two", qcparam::Batch2, qcparam::Mean2, qcparam::Min2),
    QUORIN_QC_PARAM_GROUP(272, qcparam::Group3, "Number Three", qcparam::Batch3, qcparam::Mean3, qcparam::Min3),
    {qcparam::Key, ControlKind::OwnerButton, "", 8, 102, 26, 24},
    {idc::Ok, ControlKind::Button, "OK", 260, 104, 64, 20, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 334, 104, 64, 20},
};
// Groups are 130 wide and start 134 apart, at 4, 138 and 272, so the last ends at 402 and leaves
// four units of 406.
inline constexpr DialogTemplate kQcParamTemplate{dlg::QcParam, "QcParamDlg", "QC Parameter", 406, 132,
                                                 DialogFrame::Captioned, kQcParamControls};
// clang-format on

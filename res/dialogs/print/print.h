#pragma once
#include "platform/dialogtemplate.h"
#include "ids/print.h"

// Templates are data, laid out as tables.
// clang-format off

// Print preview: one finished page in a grey view, with scroll bars when it is larger.
inline constexpr ControlTemplate kPrintPreviewControls[] = {
    {preview::NextPage, ControlKind::Button, "Next Page", 2, 1, 63, 20},
    {preview::ExitPreview, ControlKind::Button, "Exit Preview", 66, 1, 63, 20},
    {preview::SavePdf, ControlKind::Button, "Save PDF...", 130, 1, 63, 20},
    {preview::ViewArea, ControlKind::Static, "", 2, 34, 446, 233, Style::Hidden},
    {preview::VScroll, ControlKind::VScrollBar, "", 449, 32, 9, 232},
    {preview::HScroll, ControlKind::HScrollBar, "", 0, 267, 450, 8},
};
inline constexpr DialogTemplate kPrintPreviewTemplate{dlg::PrintPreview, "PrintPreviewDlg", "", 459, 275,
                                                      DialogFrame::Popup, kPrintPreviewControls};

// The file a previewed page is saved to as a PDF.
inline constexpr ControlTemplate kSavePdfControls[] = {
    {-1, ControlKind::Static, "File name:", 8, 10, 50, 12, Style::VCentre},
    {savepdf::FileName, ControlKind::Edit, "", 60, 9, 170, 14, Style::None, 1024},
    {idc::Ok, ControlKind::Button, "Save", 118, 32, 54, 16, Style::Default},
    {idc::Cancel, ControlKind::Button, "Cancel", 176, 32, 54, 16},
};
inline constexpr DialogTemplate kSavePdfTemplate{dlg::SavePdf, "SavePdfDlg", "Save PDF", 240, 56,
                                                 DialogFrame::Captioned, kSavePdfControls};
// clang-format on

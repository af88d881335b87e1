/*
 * The constructor just passes the template and UI context to Dialog.
 */
#include "widgets/aboutdlg.h"

#include "dialogs/startup.h"

AboutDlg::AboutDlg(UiContext& ui) : Dialog(kAboutTemplate, ui) {}

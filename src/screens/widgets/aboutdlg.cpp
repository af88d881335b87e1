#include "screens/widgets/aboutdlg.h"

#include "dialogs/app/startup.h"

AboutDlg::AboutDlg(UiContext& ui) : Dialog(kAboutTemplate, ui) {}

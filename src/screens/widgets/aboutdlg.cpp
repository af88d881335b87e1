/*
 * Replaces a notice line only when the UI context supplies a text for it; an empty one leaves the
 * template's wording.
 */
#include "screens/widgets/aboutdlg.h"

#include "dialogs/app/startup.h"
#include "platform/uicontext.h"

AboutDlg::AboutDlg(UiContext& ui) : Dialog(kAboutTemplate, ui) {}

void AboutDlg::onInitDialog() {
    if (!ui().aboutEdition.empty())
        setText(about::Notice1, ui().aboutEdition);
    if (!ui().aboutData.empty())
        setText(about::Notice2, ui().aboutData);
}

#include "app/analyzerapp.h"
#include "app/appstyle.h"
#include "app/commandline.h"
#include "app/keptdata.h"
#include "platform/application.h"
#include "platform/kioskkeyboard.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv, argv + argc));
    if (line.help) {
        std::fputs(commandLineHelp().c_str(), stdout);
        return 0;
    }
    if (!line.error.empty()) {
        std::fprintf(stderr, "quorin: %s\n%s", line.error.c_str(), commandLineHelp().c_str());
        return 2;
    }
    // Kept data: the file is taken, or refused untouched, before anything is shown.
    std::unique_ptr<DataStore> store;
    if (line.options.dataFile) {
        FileCheck refusal;
        store = KeptData::openStore(*line.options.dataFile, refusal);
        if (!store) {
            const bool fileThere = refusal.refusal != FileRefusal::CannotOpen;
            std::fprintf(stderr, "quorin: %s%s\n", refusal.message.c_str(),
                         fileThere ? "; the file is left as it is" : "");
            return 1;
        }
    }
    // The idle moments the automation interface waits for are those of Qt's own event loop.
    setenv("QT_NO_GLIB", "1", 1);
    if (line.options.fullscreen) {
        prepareKioskScaling(argc, argv);
        KioskKeyboard::prepare();
    }
    QApplication app(argc, argv);
    useProgramNumberFormat();
    // Lets the desktop match the window to its entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("quorin"));
    // A steady text cursor: a blinking one repaints its field twice a second on every idle
    // screen, which costs more than the rest of the idle screen together.
    QApplication::setCursorFlashTime(0);
    applyAppStyle(app);
    AnalyzerApp analyzer(line.options);
    analyzer.keepData(std::move(store));
    return analyzer.run();
}

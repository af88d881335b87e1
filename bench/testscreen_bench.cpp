// Cost of opening the test screen and painting it once, against opening and painting an empty
// 800 x 480 dialog in the same run. Both run the same way: a modal run whose first event
// grabs the window (a full paint of it and its controls) and ends the run.
//
// The test screen needs the program's defaults step (tables and the reaction chart), which
// runs when the application starts its main menu; the benchmarks run inside the main menu's
// modal loop, and the program then ends as Power Off would. Virtual time keeps the main menu's
// self-test and the header clock from running meanwhile.
#include "app/analyzerapp.h"
#include "app/appstyle.h"
#include "core/testdefinition.h"
#include "measure/testrundlg.h"

#include <QApplication>
#include <QDialog>
#include <QPixmap>
#include <QTimer>

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Runs dialog modally through run(); the first event of its modal loop paints it into a
// picture and closes it.
template <typename Run> void openPaintClose(QDialog& dialog, Run run) {
    QTimer::singleShot(0, &dialog, [&dialog] {
        QPixmap picture = dialog.grab();
        benchmark::DoNotOptimize(picture);
        dialog.done(QDialog::Rejected);
    });
    run();
}

void TestScreenOpenAndPaint(benchmark::State& state, AnalyzerApp& app) {
    // The screen as Select Test leaves it with GLU chosen.
    const int glu = app.state().tests.find("GLU");
    if (glu < 0) {
        state.SkipWithError("GLU is not among the default tests");
        return;
    }
    copyTestDefinition(app.state().currentTest, app.state().tests.slot(glu));
    for (auto _ : state) {
        TestRunDlg screen(app);
        openPaintClose(screen, [&screen] { screen.doModal(); });
    }
}

void EmptyDialogBaseline(benchmark::State& state) {
    for (auto _ : state) {
        QDialog dialog;
        dialog.resize(800, 480);
        openPaintClose(dialog, [&dialog] { dialog.exec(); });
    }
}
BENCHMARK(EmptyDialogBaseline)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program's own event loop, as quorin runs it.
    setenv("QT_NO_GLIB", "1", 1);
    QApplication qtApp(argc, argv);
    applyAppStyle(qtApp);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    AppOptions options;
    options.timeMode = TimeMode::Virtual;
    AnalyzerApp app(options);
    benchmark::RegisterBenchmark("TestScreenOpenAndPaint", [&app](benchmark::State& state) {
        TestScreenOpenAndPaint(state, app);
    })->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    // The first event of the main menu's modal loop.
    QTimer::singleShot(0, [&app, &reporter] {
        benchmark::RunSpecifiedBenchmarks(&reporter);
        app.quitWithoutPrompts();
    });
    const int status = app.run();
    benchmark::Shutdown();
    return status;
}

// Cost of a measurement of GLU on the test screen with the training instrument's modelled
// photometer and photometric rules, against the same measurement with the demonstration
// photometer, in the same run. The program runs in virtual time, driven through the automation
// interface as a trainer's script would drive it: each iteration types Sample SN 1, presses
// "Aspirate Key Down" and lets the measurement's five seconds pass.
#include "app/analyzerapp.h"
#include "app/appstyle.h"
#include "app/inprocessdriver.h"
#include "ids/app.h"
#include "ids/common.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "platform/automationclient.h"

#include <QApplication>
#include <QDateTime>

#include "ratioreporter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

constexpr int kGluRow = 2;

void request(AutomationClient& c, const std::string& line) {
    const std::string answer = c.requestLine(line);
    if (answer.find("\"ok\":true") == std::string::npos)
        throw std::runtime_error(line + " -> " + answer);
}

void click(AutomationClient& c, int id) {
    request(c, "{\"op\":\"click\",\"id\":" + std::to_string(id) + "}");
}

void measureGlu(benchmark::State& state, bool training) {
    AppOptions options;
    options.timeMode = TimeMode::Virtual;
    options.startSeconds =
        QDateTime::fromString("2026-01-05T09:05:03", "yyyy-MM-ddTHH:mm:ss").toSecsSinceEpoch();
    options.training = training;
    runWithDriver(options, [&state](AnalyzerApp&, AutomationClient& c) {
        request(c, R"({"op":"wait","ms":8000})"); // the self-test
        click(c, mainmenu::TestButton);
        request(c, "{\"op\":\"select_rows\",\"id\":" + std::to_string(selecttest::TestList) + ",\"rows\":[" +
                       std::to_string(kGluRow) + "]}");
        click(c, idc::Ok);
        click(c, testrun::Aspirate); // distilled water
        request(c, R"({"op":"wait","ms":6000})");
        const std::string sampleOne =
            "{\"op\":\"set_text\",\"id\":" + std::to_string(testrun::SampleSn) + ",\"text\":\"1\"}";
        for (auto _ : state) {
            request(c, sampleOne); // the same sample each time: its GLU result is replaced
            click(c, testrun::Aspirate);
            request(c, R"({"op":"wait","ms":6000})");
        }
    });
}

void GluMeasurementDemonstration(benchmark::State& state) {
    measureGlu(state, false);
}
void GluMeasurementTraining(benchmark::State& state) {
    measureGlu(state, true);
}

BENCHMARK(GluMeasurementDemonstration)->Unit(benchmark::kMicrosecond);
BENCHMARK(GluMeasurementTraining)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The program's own event loop, as quorin runs it.
    setenv("QT_NO_GLIB", "1", 1);
    QApplication qtApp(argc, argv);
    applyAppStyle(qtApp);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter("GluMeasurementDemonstration");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

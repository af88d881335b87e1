#pragma once
#include "domain/core/appstate.h"
#include "domain/measure/photometer.h"
#include "domain/measure/testrun.h"
#include "domain/measure/testsession.h"
#include "domain/training/trainingphotometer.h"
#include "domain/training/trainingrecords.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/measurementthread.h"
#include "platform/printer.h"
#include "platform/sound.h"
#include "platform/timerservice.h"
#include "platform/uicontext.h"
#include "platform/windowregistry.h"
#include "screens/navigation/navigator.h"
#include "screens/print/reportactions.h"

#include <QMetaObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class AutomationEngine;
class DataStore;
class KeptData;
class Dialog;
class KioskKeyboard;
class ChartContext;
class PrintDocument;
class StdioFront;

struct AppOptions {
    enum class Front { None, Stdio, InProcess };
    bool fullscreen = false;
    Front automation = Front::None;
    TimeMode timeMode = TimeMode::Host;
    std::optional<std::int64_t> startSeconds; // virtual start, POSIX seconds
    bool training = false;                    // the training instrument (--training)
    TrainingModelConfig trainingModel;        // --seed, --drift
    std::optional<std::string> dataFile;      // --data[=FILE]: empty for the default FILE
};

// The program: its state, its services and the long-lived chart and print objects. It runs
// the main menu modally; when that closes, the program ends. It builds every screen, giving
// each what it shows and uses, and opens one for another as their navigator.
class AnalyzerApp : public Application, public Navigator {
public:
    explicit AnalyzerApp(const AppOptions& options);
    ~AnalyzerApp() override;

    UiContext& ui() { return m_ui; }
    AppState& state() { return m_state; }
    TestSession& session() { return m_session; }
    MeasurementThreads& measurements() { return m_measurements; }
    Photometer& photometer() { return *m_photometer; }
    // Replaces the photometer the test screen reads (the demonstration photometer until then);
    // only while no test screen is open. A null photometer changes nothing.
    void setPhotometer(std::unique_ptr<Photometer> photometer) {
        if (photometer)
            m_photometer = std::move(photometer);
    }
    // The training instrument's records; null unless the program runs as the training
    // instrument.
    TrainingRecords* training() { return m_training ? &*m_training : nullptr; }
    Clock& clock() { return m_clock; }
    // Keeps the program's data in the opened store from the start on: they are read when the
    // program starts and written as the operator's actions complete. Before run() only.
    void keepData(std::unique_ptr<DataStore> store);
    KeptData* keptData() const { return m_kept.get(); }
    ChartContext* reactionChart() const { return m_reactionChart.get(); }
    ChartContext* qcChart() const { return m_qcChart.get(); }
    ChartContext* calibrationChart() const { return m_calibrationChart.get(); }
    PrintDocument* printDocument() const { return m_printDocument.get(); }
    ReportHost* reportHost() const { return m_reportHost.get(); }
    AutomationEngine* automation() const { return m_automation.get(); }

    // A new screen of the kind, given its state and services; not yet shown.
    std::unique_ptr<Dialog> createScreen(Screen screen);
    int open(Screen screen) override;

    // Ends the program as Power Off would, without its prompts.
    void quitWithoutPrompts();

protected:
    bool initInstance() override;
    int exitInstance() override;

private:
    void fillDefaults();
    // How the test screen turns readings into results: the demonstration rules, or with the
    // training instrument the photometric rules and its saved calibrations.
    RunResultRules runResultRules();
    // A new training instrument starts ready: its tests with standards are calibrated now,
    // and it has the QC history of the days before.
    void startTrainingInstrument();

    AppOptions m_options;
    Clock m_clock;
    TimerService m_timers;
    WindowRegistry m_windows;
    SoundService m_sound;
    PrinterService m_printer;
    UiContext m_ui;
    AppState m_state;
    TestSession m_session;
    std::optional<TrainingRecords> m_training; // before the photometer, which reads its model
    std::unique_ptr<KeptData> m_kept;          // reads and writes the state and the records
    QMetaObject::Connection m_keptWatch;       // writes them whenever the program goes idle
    std::unique_ptr<Photometer> m_photometer = std::make_unique<DemonstrationPhotometer>();
    MeasurementThreads m_measurements{m_ui}; // joined before the session and the services go
    std::unique_ptr<ChartContext> m_reactionChart;
    std::unique_ptr<ChartContext> m_qcChart;
    std::unique_ptr<ChartContext> m_calibrationChart;
    std::unique_ptr<ReportHost> m_reportHost;
    std::unique_ptr<PrintDocument> m_printDocument;
    std::unique_ptr<ReportContext> m_reports;
    std::unique_ptr<AutomationEngine> m_automation;
    std::unique_ptr<StdioFront> m_stdio;
    std::unique_ptr<KioskKeyboard> m_keyboard;
};

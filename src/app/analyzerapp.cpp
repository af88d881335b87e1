/*
 * Builds the program's services, runs it from start to end, and creates its screens. The
 * constructor sets up the clock, kiosk placement, training instrument and automation; keepData may
 * then attach a store before the run. initInstance fills defaults, lets kept data replace them and
 * stays inside the main menu until it closes, and exitInstance writes the data a last time and
 * takes the long-lived objects down. Screens come from createScreen, which hands them references
 * to state and services owned here, so they must not outlive this object.
 */
#include "app/analyzerapp.h"

#include "domain/charts/chartcontext.h"
#include "app/keptdata.h"
#include "app/mainmenudlg.h"
#include "platform/automation.h"
#include "platform/dialog.h"
#include "platform/kioskkeyboard.h"
#include "platform/messagebox.h"
#include "platform/monopage.h"
#include "platform/stdiofront.h"
#include "domain/print/printdocument.h"
#include "domain/training/qchistory.h"
#include "domain/training/trainingcalibration.h"
#include "screens/print/printrequests.h"
#include "screens/manage/selecttestdlg.h"
#include "screens/manage/templateparamdlg.h"
#include "screens/manage/testparamdlg.h"
#include "screens/measure/testrundlg.h"
#include "screens/records/calibrecordsdlg.h"
#include "screens/records/qcrecordsdlg.h"
#include "screens/records/recordsmenudlg.h"
#include "screens/records/samplerecordsdlg.h"
#include "screens/settings/systemsettingdlg.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QScreen>
#include <ctime>

namespace {
// Without a given start the clock begins at the host's current time, in POSIX seconds.
std::int64_t startOf(const AppOptions& o) {
    return o.startSeconds ? *o.startSeconds : static_cast<std::int64_t>(std::time(nullptr));
}
} // namespace

// Members are initialised in their declared order, not in the order written here. The clock has to
// come first because the timers and the sound service take it, and m_ui follows the services it
// refers to.
AnalyzerApp::AnalyzerApp(const AppOptions& options)
    : m_options(options), m_clock(options.timeMode, startOf(options)), m_timers(m_clock),
      m_sound(m_clock), m_ui{m_clock, m_timers, m_windows, m_sound, m_printer, 0, 0, false, {}} {
    // A host clock that starts at a given moment keeps running from it.
    if (options.timeMode == TimeMode::Host && options.startSeconds)
        m_clock.setOffsetSeconds(*options.startSeconds - static_cast<std::int64_t>(std::time(nullptr)));
    if (options.fullscreen) {
        // Kiosk mode: the display area sits in the middle of the (scaled) screen.
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // The geometry is in scaled units. On a 1920 x 1080 screen scaled by 2.25 it is about
            // 853 x 480, so the area starts 26 units in and at the top. std::max keeps a screen
            // smaller than 800 x 480 from giving a negative shift.
            const QRect r = screen->geometry();
            m_ui.screenLeft = r.left() + std::max(0, (r.width() - 800) / 2);
            m_ui.screenTop = r.top() + std::max(0, (r.height() - 480) / 2);
        }
        // The keyboard is owned here; m_ui holds only a plain pointer to it.
        m_keyboard = std::make_unique<KioskKeyboard>();
        m_ui.keyboard = m_keyboard.get();
    }
    if (options.training) {
        m_ui.aboutEdition = "Training instrument: readings are modelled.";
        m_ui.aboutData = "Nothing is kept when the program ends.";
        // The records must exist before the photometer is made, since it is given their model.
        m_training.emplace();
        m_photometer = std::make_unique<TrainingPhotometer>(options.trainingModel, m_training->model);
    }
    if (options.automation != AppOptions::Front::None) {
        // The engine is only created and equipped here. It starts in initInstance, once the state
        // is filled and kept data are loaded, so no request meets half-built state.
        m_automation = std::make_unique<AutomationEngine>(m_ui);
        addPrintRequests(*m_automation);
        m_automation->setQuitHandler([this] { quitWithoutPrompts(); });
        if (options.automation == AppOptions::Front::Stdio)
            m_stdio = std::make_unique<StdioFront>(*m_automation);
    }
}

// The measurement workers are joined (m_measurements) before the session and the services
// they use go.
AnalyzerApp::~AnalyzerApp() = default;

// Has to run before any screen is created: createScreen dereferences the charts and the report
// context made here. The report parts are built in order of need, first the host, then the
// document drawn on it, then the context that is given both.
void AnalyzerApp::fillDefaults() {
    m_session.abortRequested = 0;
    m_state.fillDefaults();
    auto makeChart = [](ChartKind kind) {
        auto chart = std::make_unique<ChartContext>();
        chart->kind = kind;
        chart->ConfigureScreenStyle();
        return chart;
    };
    m_reactionChart = makeChart(ReactionKind);
    m_qcChart = makeChart(QcKind);
    m_calibrationChart = makeChart(CalibrationKind);
    m_reportHost = std::make_unique<ReportHost>(m_ui, screenPixelsPerInch());
    m_printDocument = std::make_unique<PrintDocument>(*m_reportHost);
    m_reports = std::make_unique<ReportContext>(ReportContext{m_state, *m_printDocument, *m_reportHost});
}

std::unique_ptr<Dialog> AnalyzerApp::createScreen(Screen screen) {
    switch (screen) {
    case Screen::SelectTest:
        return std::make_unique<SelectTestDlg>(m_ui, m_state, *this);
    case Screen::TestRun:
        return std::make_unique<TestRunDlg>(m_ui, m_state, m_session, m_measurements, *m_photometer,
                                            *m_reactionChart, *this, runResultRules(), training());
    case Screen::TestParameters:
        return std::make_unique<TestParamDlg>(m_ui, m_state, *m_reports);
    case Screen::TemplateParameters:
        return std::make_unique<TemplateParamDlg>(m_ui, m_state);
    case Screen::SampleRecords:
        return std::make_unique<SampleRecordsDlg>(m_ui, m_state, *m_reports);
    case Screen::CalibrationRecords:
        return std::make_unique<CalibRecordsDlg>(m_ui, m_state, *m_calibrationChart, *m_reports, training());
    case Screen::QcRecords:
        return std::make_unique<QcRecordsDlg>(m_ui, m_state, *m_qcChart, *m_reports, training());
    case Screen::SystemSetting:
        // The settings screen gets null for both when no store was attached.
        return std::make_unique<SystemSettingDlg>(m_ui, m_state.settings, m_kept.get(),
                                                  m_kept ? m_kept->general() : nullptr);
    case Screen::RecordsMenu:
        return std::make_unique<RecordsMenuDlg>(m_ui, *this);
    }
    // Reached only by a value without a case above. open uses the result directly, so a new Screen
    // value needs its own case.
    return nullptr;
}

// Without the training instrument the default rules are returned. With it, the lookup runs
// whenever it is called rather than being copied now, so a calibration saved later is found too.
RunResultRules AnalyzerApp::runResultRules() {
    if (!m_training)
        return {};
    return {ResultRules::Photometric,
            [this](const std::string& testName) { return m_training->lastCalibration(testName); }};
}

// The temporary that owns the screen lives to the end of the statement, so the screen is destroyed
// only after its modal run has returned a result.
int AnalyzerApp::open(Screen screen) {
    return createScreen(screen)->doModal();
}

void AnalyzerApp::startTrainingInstrument() {
    // One clock reading serves both steps, so calibrations and QC history are based on the same
    // moment.
    const std::int64_t now = m_clock.nowSeconds();
    calibrateTestsAtStart(*m_training, m_state.tests, m_state.currentTest, *m_photometer, now);
    measureQcHistory(*m_training, m_state.tests, m_options.trainingModel, now);
}

void AnalyzerApp::keepData(std::unique_ptr<DataStore> store) {
    if (!store)
        return;
    // A host clock with a given start already had its offset set in the constructor; taking a kept
    // offset as well would move it away from the requested time.
    const auto clockOffset = m_options.timeMode == TimeMode::Host && m_options.startSeconds
                                 ? KeptData::ClockOffset::Ignored
                                 : KeptData::ClockOffset::Kept;
    m_kept = std::make_unique<KeptData>(std::move(store), m_state, m_clock, training(), clockOffset);
    m_ui.aboutData = "Data are kept in " + m_kept->path() + ".";
}

bool AnalyzerApp::initInstance() {
    fillDefaults();
    // Kept data replace the defaults; a training instrument that kept nothing starts ready.
    const bool kept = m_kept && m_kept->load();
    // A successful load is not enough to skip this. If it brought neither calibrations nor QC
    // results the instrument is still made ready, while a single entry of either kind leaves the
    // kept records as they are.
    if (m_training && !(kept && (!m_training->calibrations.empty() || !m_training->qcResults.empty())))
        startTrainingInstrument();
    if (m_kept) {
        // Writes once at once, so that the defaults and any training records just made are in the
        // store before the first idle moment.
        m_kept->persist();
        // Before the automation engine's own watch: an action is written before it is answered.
        m_keptWatch =
            QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                             [this] { m_kept->persist(); });
    }
    if (m_automation) {
        m_automation->start();
        if (m_stdio)
            m_stdio->start();
    }
    // The whole session takes place inside this modal run; what follows it is already the end of
    // the program.
    MainMenuDlg menu(m_ui, *this);
    menu.doModal();
    return false;
}

int AnalyzerApp::exitInstance() {
    if (m_kept) {
        // The watch was connected without a receiver object, so it would otherwise stay active
        // until the dispatcher goes. The write below then is the final one.
        QObject::disconnect(m_keptWatch);
        m_kept->persist();
    }
    if (m_automation)
        m_automation->programExiting();
    endMeasurements(m_session); // the workers end; they are joined when the program object goes
    // From here on createScreen must not be called, as it dereferences these charts.
    m_reactionChart.reset();
    m_qcChart.reset();
    m_calibrationChart.reset();
    m_printDocument.reset();
    return 0;
}

// Only closes the windows. Data are still written in exitInstance, once the main menu's modal run
// has ended.
void AnalyzerApp::quitWithoutPrompts() {
    closeAllWindows(m_ui);
}

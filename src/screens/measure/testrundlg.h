#pragma once
#include "screens/measure/reactioncurveview.h"
#include "domain/measure/testrun.h"
#include "domain/training/qcresults.h"
#include "platform/dialog.h"
#include "screens/widgets/screenheader.h"

#include <memory>
#include <optional>

struct AppState;
class ChartContext;
class MeasurementThreads;
class Navigator;
class Photometer;
class TestSession;
struct TrainingRecords;
struct UiContext;

// The test screen: shows the loaded test, prompts what to aspirate next, starts and stops
// the simulated measurements and shows their reaction curve. Its rules live in TestRun. With
// the training instrument's records its QC runs keep their results there.
class TestRunDlg : public Dialog, private RunEffects {
    Q_OBJECT
public:
    TestRunDlg(UiContext& ui, AppState& state, TestSession& session, MeasurementThreads& measurements,
               Photometer& photometer, ChartContext& reactionChart, Navigator& navigator,
               RunResultRules rules = {}, TrainingRecords* training = nullptr);
    ~TestRunDlg() override;

    const TestRun& run() const { return m_run; }
    const ChartContext* chartAt(int id) const override;

protected:
    void onInitDialog() override;
    void onDestroy() override;
    void onPaint(QPainter& painter, const QRect& dirty) override;

private:
    // RunEffects
    void showNowAndPause(int ms) override;
    void message(const std::string& text) override;
    void showCalibrationResult() override;
    void resetCurve(int seconds) override;
    void addReading(float seconds, float absorbance) override;
    void startMeasurement(int seconds) override;
    std::int64_t now() override;

    // Reads the Sample SN box; a box that holds no number shows the prompt and fails.
    bool readSampleNumber();
    void writeScreen();
    void testButton();
    void paraButton();
    void qcButton();

    AppState& m_state;
    TestSession& m_session;
    MeasurementThreads& m_measurements;
    Navigator& m_navigator;
    TrainingRecords* m_training = nullptr; // the training instrument's records, or null
    std::optional<TrainingQcRecorder> m_qcRecorder; // before the run, which records through it
    TestRun m_run;
    ScreenHeader m_header;
    ReactionCurveView m_curve;
};

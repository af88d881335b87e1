/*
 * Connects the controls of the test screen to a TestRun, which decides what happens. Handlers that
 * depend on the sample number read it into the run first, then call the run, then copy its texts
 * and model back to the controls with writeScreen. The run calls back through RunEffects for what
 * needs the window or the session: the curve, pauses, message boxes and new measurements. Each
 * measurement has a generation number, by which late messages of an earlier one are recognised and
 * dropped.
 */
#include "screens/measure/testrundlg.h"

#include "domain/core/appstate.h"
#include "domain/measure/testsession.h"
#include "platform/measurementthread.h"
#include "screens/navigation/navigator.h"
#include "domain/core/valuehelpers.h"
#include "dialogs/measure/testrun.h"
#include "screens/measure/calibresultdlg.h"
#include "domain/training/trainingcalibration.h"
#include "domain/measure/measurementmessage.h"
#include "screens/measure/selectqcdlg.h"
#include "platform/clock.h"
#include "platform/measurementthread.h"

// Members are built in the order of their declaration, so m_run receives this dialog as its
// RunEffects before m_header and m_curve exist. An effect called from the run's constructor would
// reach a curve that is not yet built.
TestRunDlg::TestRunDlg(UiContext& ui, AppState& state, TestSession& session, MeasurementThreads& measurements,
                       Photometer& photometer, ChartContext& reactionChart, Navigator& navigator,
                       RunResultRules rules, TrainingRecords* training)
    : Dialog(kTestRunTemplate, ui), m_state(state), m_session(session), m_measurements(measurements),
      m_navigator(navigator), m_run(state, session, *this, photometer),
      m_header(*this, ScreenHeader::ReturnButton::Enabled, ScreenHeader::LogoClick::About),
      m_curve(reactionChart) {
    using namespace testrun;
    m_run.setResultRules(std::move(rules));
    m_training = training;
    if (training) {
        m_qcRecorder.emplace(*training);
        // The run is given the address of the recorder inside the optional. That member is
        // declared ahead of m_run and is therefore destroyed after it.
        m_run.setQcRecorder(&*m_qcRecorder);
    }
    bind(TestButton, Notify::Clicked, [this] { testButton(); });
    bind(Para, Notify::Clicked, [this] { paraButton(); });
    bind(PresentRecord, Notify::Clicked, [this] {
        m_navigator.open(Screen::SampleRecords);
    });
    bind(Rinse, Notify::Clicked, [] {});
    bind(PrintOnline, Notify::Clicked, [this] { m_run.printOnline = isChecked(PrintOnline) ? 1 : 0; });
    bind(Aspirate, Notify::Clicked, [this] {
        // A failed read ends the action before writeScreen, which would replace what was typed
        // with the run's number.
        if (!readSampleNumber())
            return;
        m_run.aspirate();
        writeScreen();
    });
    bind(Stop, Notify::Clicked, [this] {
        if (!readSampleNumber())
            return;
        m_run.stop();
        writeScreen();
    });
    bind(Calib, Notify::Clicked, [this] {
        if (!readSampleNumber())
            return;
        m_run.calibrate();
        writeScreen();
    });
    bind(Qc, Notify::Clicked, [this] { qcButton(); });
    bind(SampleSn, Notify::KillFocus, [this] {
        if (!readSampleNumber())
            return;
        m_run.sampleSnFocusLost();
        writeScreen();
    });
    bindMessage(WM_MEASUREMENT, [this](std::intptr_t wParam, std::intptr_t lParam) {
        // A message of a measurement that has been superseded (stopped, or started by a
        // screen since closed) changes nothing.
        const MeasurementMessage message = readMeasurementMessage(wParam, lParam);
        // The generation is the one startMeasurement handed to the measurement. It is checked
        // before the Sample SN box is read, so a stale message does not alter the sample number
        // either.
        if (!isCurrentMeasurement(m_session, message.generation))
            return;
        // A number typed into the Sample SN box counts; a box left without one keeps the
        // number the run had, so that a measurement always runs to its end.
        readWholeInteger(text(SampleSn), m_run.sampleNumber);
        // The box has to be read before this point: writeScreen rewrites it from
        // m_run.sampleNumber, and a number being typed would otherwise be lost at the next
        // message.
        m_run.onMeasurement(message.code, message.second);
        writeScreen();
    });
}

TestRunDlg::~TestRunDlg() = default;

void TestRunDlg::onInitDialog() {
    // The run is opened before writeScreen shows its model, and the curve gets its window and
    // rectangle before its first reset here.
    m_run.open(handle());
    m_header.setUp();
    m_curve.Attach(this, controlRect(testrun::Chart), client()->pos());
    m_curve.Reset(5);
    writeScreen();
    setFocusTo(testrun::SampleSn);
    m_header.startClock();
}

void TestRunDlg::onDestroy() {
    // Closing the screen ends the measurement in progress; nothing of it reaches a later screen.
    endMeasurements(m_session);
}

void TestRunDlg::onPaint(QPainter& painter, const QRect& dirty) {
    // The header clock and the labels repaint what lies behind them: the curve only when
    // its own area is concerned.
    if (dirty.intersects(controlRect(testrun::Chart)))
        m_curve.Paint(painter);
}

const ChartContext* TestRunDlg::chartAt(int id) const {
    return id == testrun::Chart ? &m_curve.chart() : nullptr;
}

// Meant for actions of the operator, who can answer the prompt. The measurement messages read the
// box with readWholeInteger instead and go on whether or not it holds a number.
bool TestRunDlg::readSampleNumber() {
    DataExchange dx(*this, Exchange::Read);
    dx.integer(testrun::SampleSn, m_run.sampleNumber);
    return !dx.failed();
}

// Copies the run's state to the controls as a whole, so a caller need not know what its action
// changed. It also overwrites the Sample SN box, so anything typed there must be read first.
void TestRunDlg::writeScreen() {
    using namespace testrun;
    const RunScreenModel& m = m_run.model();
    setText(Prompt, m_run.promptText);
    setText(Object, m_run.objectText);
    setText(Abs, m_run.absText);
    setText(Conc, m_run.concText);
    setText(SampleSn, formatInteger(m_run.sampleNumber));
    setChecked(PrintOnline, m_run.printOnline != 0);

    setText(TestName, m.testNameText);
    show(FirstRowLabel, m.firstRowVisible);
    show(FirstRowValue, m.firstRowVisible);
    setText(FirstRowLabel, m.firstWavelengthLabel);
    setText(FirstRowValue, m.firstWavelengthValue);
    setText(SecondRowLabel, m.secondWavelengthLabel);
    setText(SecondRowValue, m.secondWavelengthValue);
    setText(TempValue, m.temperatureValue);
    setText(BlankValue, m.blankMethodValue);
    // One flag shows or hides these four label and value pairs together. Their values are written
    // below even while hidden, so they are up to date when the rows appear again.
    for (int id :
         {MethodLabel, MethodValue, FactorLabel, FactorValue, UpperLabel, UpperValue, LowerLabel, LowerValue})
        show(id, m.methodAndLimitRowsVisible);
    setText(MethodValue, m.testMethodValue);
    setText(FactorValue, m.factorValue);
    setText(UpperValue, m.upperLimitValue);
    setText(LowerValue, m.lowerLimitValue);

    setText(TestButton, m.testButtonText);
    enable(Stop, m.stopEnabled);
    enable(Calib, m.calibEnabled);
    enable(Qc, m.qcEnabled);
    enable(TestButton, m.testButtonEnabled);
    enable(Para, m.paraEnabled);
    enable(SampleSn, m.sampleSnEnabled);
    show(Aspirate, m.aspirateVisible);
    show(RateMarker, m.rateMarkerVisible);
}

void TestRunDlg::testButton() {
    if (m_run.testButtonOpensSelectTest()) {
        // The selection screen is modal, so afterSelectTest runs once it has closed, whatever its
        // end code was.
        m_run.beforeSelectTest();
        m_navigator.open(Screen::SelectTest);
        m_run.afterSelectTest();
    } else {
        m_run.nextTest();
    }
    writeScreen();
}

void TestRunDlg::paraButton() {
    if (m_navigator.open(Screen::TestParameters) != IDOK)
        return;
    m_run.afterParametersConfirmed();
    writeScreen();
}

void TestRunDlg::qcButton() {
    if (!readSampleNumber())
        return;
    SelectQcDlg select(ui(), m_state.currentTest);
    if (select.doModal() != IDOK)
        return;
    // SelectQcDlg has written the choice into currentTest before it ends with IDOK, so the run
    // starts with the materials just ticked.
    m_run.startQcRun();
    writeScreen();
}

void TestRunDlg::showNowAndPause(int ms) {
    writeScreen();
    // With ms at 0 or below there is no pause. The window is then painted at once instead of at
    // the next pass of the event loop, except under a virtual clock.
    if (ms > 0)
        pause(ms);
    else if (!ui().clock.isVirtual())
        repaint();
}

void TestRunDlg::message(const std::string& text) {
    messageBox(text);
}

void TestRunDlg::showCalibrationResult() {
    if (!m_training) {
        CalibResultDlg result(ui(), m_state.currentTest);
        result.doModal();
        return;
    }
    // The training instrument: Save keeps what the run measured, Cancel nothing.
    const CalibrationRecord measured = measuredCalibration(m_state.currentTest, m_run.standardSignals(), now());
    // The record was built before the dialog opens, so now() gave the time the result came up, not
    // the time of Save. The dialog gets a pointer to this local, which stays valid because doModal
    // returns before the function ends.
    CalibResultDlg result(ui(), m_state.currentTest, &measured);
    if (result.doModal() == IDOK)
        saveCalibration(*m_training, m_state.tests, m_state.currentTest, measured);
}

void TestRunDlg::resetCurve(int seconds) {
    m_curve.Reset(seconds);
}

void TestRunDlg::addReading(float seconds, float absorbance) {
    m_curve.AddReading(seconds, absorbance);
}

void TestRunDlg::startMeasurement(int seconds) {
    // The new generation is drawn before the thread starts, so messages still queued from the
    // previous measurement already fail the check in the WM_MEASUREMENT handler.
    const std::uint32_t generation = beginMeasurement(m_session);
    m_measurements.start(m_session, seconds, generation);
}

std::int64_t TestRunDlg::now() {
    return ui().clock.nowSeconds();
}

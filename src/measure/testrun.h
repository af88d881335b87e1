#pragma once
#include "core/appstate.h"
#include "core/windowhandle.h"
#include "measure/testsession.h"

#include <cstdint>
#include <string>

// Everything the test screen shows apart from the four text members of TestRun. Hidden
// controls keep whatever text they last had.
struct RunScreenModel {
    // Parameter panel.
    std::string testNameText;              // 1141, "[" name "]"
    bool firstRowVisible = false;          // 1013 and 1148
    std::string firstWavelengthLabel;      // 1013
    std::string firstWavelengthValue;      // 1148
    std::string secondWavelengthLabel;     // 1014
    std::string secondWavelengthValue;     // 1143
    std::string temperatureValue;          // 1144
    std::string blankMethodValue;          // 1071
    bool methodAndLimitRowsVisible = true; // 1234/1145, 1235/1142, 1236/1146, 1237/1147
    std::string testMethodValue;           // 1145
    std::string factorValue;               // 1142
    std::string upperLimitValue;           // 1146
    std::string lowerLimitValue;           // 1147

    // Buttons.
    std::string testButtonText = "Test..."; // 1086: "Test..." or "Next Test"
    bool stopEnabled = false;               // 1094
    bool calibEnabled = false;              // 1089
    bool qcEnabled = false;                 // 1090
    bool testButtonEnabled = true;          // 1086
    bool paraEnabled = true;                // 1087
    bool sampleSnEnabled = true;            // 1133
    bool aspirateVisible = true;            // 1224 "Aspirate Key Down"
    bool rateMarkerVisible = false;         // 1266

    bool operator==(const RunScreenModel&) const = default;
};

// What the run needs the test screen to do. All calls come on the user-interface thread.
class RunEffects {
public:
    virtual ~RunEffects();
    // Write the members and the model to the controls, repaint, then hold the
    // user-interface thread for ms milliseconds (0: only write and repaint).
    virtual void showNowAndPause(int ms) = 0;
    // Modal message box with an OK button.
    virtual void message(const std::string& text) = 0;
    // The modal calibration result dialog for the current test.
    virtual void showCalibrationResult() = 0;
    // Reaction curve: reset to a time axis of `seconds`; add one reading.
    virtual void resetCurve(int seconds) = 0;
    virtual void addReading(float seconds) = 0;
    // Start one measurement worker of that length (after beginMeasurement).
    virtual void startMeasurement(int seconds) = 0;
    // Current local time, seconds since 1 January 1970.
    virtual std::int64_t now() = 0;
};

// The test screen's logic: the test being run, what to aspirate next, the buttons, and the
// handling of the measurement worker's messages. The screen reads the Sample SN box into
// sampleNumber before every call and writes the members and model() back after it.
class TestRun {
public:
    TestRun(AppState& state, TestSession& session, RunEffects& effects);

    // The screen's members, exchanged with its controls.
    int sampleNumber = 1;      // Sample SN box; the number of the next sample
    int templateTestIndex = 1; // position (from 1) in currentTemplate of the test being run
    int repeatIndex = 0;       // calibration: current repeat of the standard (from 1)
    int standardIndex = 0;     // calibration: current standard (from 1)
    int qcIndex = 0;           // QC run: material being measured (1..3)
    std::string promptText;    // 1135
    std::string objectText;    // 1137
    std::string absText;       // 1138
    std::string concText;      // 1139
    int printOnline = 0;       // "Print online" box; nothing reads it

    const RunScreenModel& model() const { return m_model; }
    RunStep step() const;

    // The screen has opened: it becomes the target of the measurement messages, the run
    // starts with distilled water, and the current test is shown. (The screen attaches and
    // resets its curve itself.)
    void open(WindowHandle screen);

    // Loads the test to run (the next test of the template in template mode) and shows its
    // parameters; asks for distilled water; disables Stop, Calib. and QC.
    void showCurrentTest();

    // Button 1086. When it reads "Test...", the screen calls beforeSelectTest(), shows the
    // select-test screen, then afterSelectTest(); when it reads "Next Test", nextTest().
    bool testButtonOpensSelectTest() const;
    void beforeSelectTest();
    void afterSelectTest();
    void nextTest();

    // "Para..." confirmed: the edited test is loaded again.
    void afterParametersConfirmed();

    // "Aspirate Key Down": starts a measurement of the length measurementSeconds gives.
    // A negative length starts nothing and changes nothing.
    void aspirate();

    // "Stop": ends the running measurement and waits for a sample.
    void stop();

    // "Calib.": starts a calibration run, or refuses when the test has no standards.
    void calibrate();

    // After the select-QC dialog was confirmed (and applyQcSelection wrote the choice into
    // currentTest): starts a QC run with the first ticked material. Returns false, changing
    // nothing, when no material is ticked.
    bool startQcRun();

    // The Sample SN box lost the focus: while the run waits for a sample, the prompt asks
    // for sample sampleNumber.
    void sampleSnFocusLost();

    // A WM_MEASUREMENT message (code, second). Messages that arrive while no measurement
    // started by aspirate() is running (it was stopped or has finished) are ignored.
    void onMeasurement(int code, int second);

private:
    void setStep(RunStep step);
    void loadTestAndAskDistilledWater();
    void setMeasuringButtons();
    void restoreIdleButtons();
    void showRate();
    void askNextSample();
    void onTick(int second);
    void onDone();
    void storeSampleResult(int measuredNumber);
    void calibrationDone();
    void qcDone();

    AppState& m_state;
    TestSession& m_session;
    RunEffects& m_effects;
    RunScreenModel m_model;
    bool m_measuring = false;        // a measurement started by aspirate() is running
    bool m_waitingAfterStop = false; // Stop was pressed; the run waits for a sample
};

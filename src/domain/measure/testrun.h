#pragma once
#include "domain/core/appstate.h"
#include "domain/core/windowhandle.h"
#include "domain/measure/photometer.h"
#include "domain/measure/photometricresult.h"
#include "domain/measure/qcrecorder.h"
#include "domain/measure/testsession.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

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
    // Reaction curve: reset to a time axis of `seconds`; add one reading (its second and the
    // absorbance it shows).
    virtual void resetCurve(int seconds) = 0;
    virtual void addReading(float seconds, float absorbance) = 0;
    // Start one measurement worker of that length (after beginMeasurement).
    virtual void startMeasurement(int seconds) = 0;
    // Current local time, seconds since 1 January 1970.
    virtual std::int64_t now() = 0;
};

// How the run turns its readings into results: the rules, and where it finds the last saved
// calibration of a test (unset, or null for a test: the test has none).
struct RunResultRules {
    ResultRules rules = ResultRules::Demonstration;
    std::function<const CalibrationRecord*(const std::string& testName)> lastCalibration;
};

// The test screen's logic: the test being run, what to aspirate next, the buttons, and the
// handling of the measurement worker's messages. The screen reads the Sample SN box into
// sampleNumber before every call and writes the members and model() back after it.
//
// Every reading comes from the photometer: at each second of a measurement the run asks it
// for the reading of what was aspirated, shows it ("Abs: ...") and adds it to the reaction
// curve. At the end the readings go through the results function (measuredValues,
// blankCorrected with the blanks measured for the loaded test, photometricResult) to the
// shown absorbance or rate and concentration and to the stored sample result. With the
// photometric rules a "Sample blank" test asks for the reagent blank after the distilled water
// and for each sample's own blank before the sample; standards and QC materials subtract only
// the reagent blank.
class TestRun {
public:
    // The photometer must outlive the run. The rules start as RunResultRules{} (Demonstration).
    TestRun(AppState& state, TestSession& session, RunEffects& effects, Photometer& photometer);

    // How the measurements that finish from now on are turned into results.
    void setResultRules(RunResultRules rules) { m_rules = std::move(rules); }

    // Where the QC runs started from now on keep their results (null, as at first: nowhere).
    // The recorder must outlive the run. With one, each QC material's result is recorded when
    // its measurement finishes, and the recorder's messages follow "QC Finished!".
    void setQcRecorder(QcRecorder* recorder) { m_qcRecorder = recorder; }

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

    // What the last aspirate() measures or measured: the kind (by the step: distilled water,
    // reagent blank, sample blank of sample sampleNumber, sample sampleNumber, standard
    // standardIndex, QC material qcIndex; after Stop the sample the prompt asked for), its
    // number and the program time (RunEffects::now) at which it started.
    const Aspiration& aspiration() const { return m_aspiration; }
    // The readings of that measurement so far, in the order of its seconds.
    std::span<const PhotometerReading> readings() const { return m_readings; }
    // The blanks measured since the test was loaded (the last of each kind).
    const MeasuredBlanks& blanks() const { return m_blanks; }
    // The result of the last finished sample or QC measurement; none before one, and none
    // again once the test is loaded anew.
    const std::optional<PhotometricResult>& lastResult() const { return m_lastResult; }
    // Calibration: the mean blank-corrected signal (what the factor multiplies) of each
    // standard measured so far in the last calibration run started, standard 1 first.
    std::span<const float> standardSignals() const { return m_standardSignals; }

private:
    void setStep(RunStep step);
    // With the photometric rules a "Sample blank" test measures the reagent blank after the
    // distilled water and each sample's own blank before that sample.
    bool asksEverySampleBlank() const;
    void loadTestAndAskDistilledWater();
    void setMeasuringButtons();
    void restoreIdleButtons();
    void showRate(float rate);
    void showResultAbsorbance(const MeasuredValues& values);
    PhotometricResult resultOf(const MeasuredValues& corrected) const;
    void addStandardSignal(float signal);
    void askNextSample();
    void onTick(int second);
    void onDone();
    void storeSampleResult(int measuredNumber, const PhotometricResult& result);
    void calibrationDone(const MeasuredValues& corrected);
    void qcDone(const MeasuredValues& result);

    AppState& m_state;
    TestSession& m_session;
    RunEffects& m_effects;
    Photometer& m_photometer;
    RunResultRules m_rules;
    QcRecorder* m_qcRecorder = nullptr;
    std::int64_t m_qcRun = 0; // the recorder's number of the QC run in progress
    RunScreenModel m_model;
    Aspiration m_aspiration;
    std::vector<PhotometerReading> m_readings;
    MeasuredBlanks m_blanks;
    std::optional<PhotometricResult> m_lastResult;
    std::vector<float> m_standardSignals;
    std::vector<int> m_standardRepeats; // readings averaged into each standard's signal
    bool m_measuring = false;           // a measurement started by aspirate() is running
    bool m_waitingAfterStop = false;    // Stop was pressed; the run waits for a sample
};

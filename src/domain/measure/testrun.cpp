/*
 * Runs the test screen as a state machine whose current step is kept in the session. aspirate()
 * starts a measurement for the current step, onMeasurement() takes its ticks and its end, onTick()
 * reads the photometer and shows progress, and onDone() turns the collected readings into a blank,
 * a standard, a sample result or a QC result and picks the next step. The screen draws from
 * m_model and the public texts, and work outside the run goes through m_effects. open() puts the
 * run in its starting state.
 */
#include "domain/measure/testrun.h"

#include "domain/core/valuehelpers.h"
#include "domain/measure/calibration.h"
#include "domain/measure/measurementmessage.h"

namespace {

constexpr const char* kDistilledWaterPrompt = "Please aspirate distilled water!";
constexpr const char* kSampleBlankPrompt = "Please aspirate Sample blank!";
constexpr int kSecondaryWavelengthPauseMs = 2000;

std::string qcPrompt(int material) {
    return "Please aspirate QC Material " + formatInteger(material) + "!";
}

bool isSelected(const TestDefinition& test, int material) {
    // Materials count from 1 to 3, the array from 0; a material of 0 must not be passed.
    return test.qcMaterials[static_cast<std::size_t>(material - 1)].selected != 0;
}

// The next number, wrapping instead of overflowing at INT_MAX.
int nextNumber(int number) {
    // Adding in unsigned turns INT_MAX into INT_MIN, where a signed increment would be undefined.
    return static_cast<int>(static_cast<unsigned>(number) + 1u);
}

} // namespace

RunEffects::~RunEffects() = default;

TestRun::TestRun(AppState& state, TestSession& session, RunEffects& effects, Photometer& photometer)
    : m_state(state), m_session(session), m_effects(effects), m_photometer(photometer) {}

bool TestRun::asksEverySampleBlank() const {
    // Under the demonstration rules a sample blank is measured once and then serves the samples
    // that follow; under the photometric rules each sample needs its own.
    return m_rules.rules == ResultRules::Photometric && m_state.currentTest.blankMethod == SampleBlank;
}

RunStep TestRun::step() const {
    return static_cast<RunStep>(m_session.step.load());
}

void TestRun::setStep(RunStep step) {
    m_session.step.store(step);
    // Any change of step ends the wait after Stop, so stop() has to set the flag after calling
    // this.
    m_waitingAfterStop = false;
}

void TestRun::open(WindowHandle screen) {
    // Whatever an earlier screen left running must not report to this one.
    endMeasurements(m_session);
    m_measuring = false;
    m_session.screenWindow.store(screen);
    setStep(DistilledWaterStep);
    // showCurrentTest() picks the template's entry by this index, so it must be set before the
    // call below.
    templateTestIndex = 1;
    repeatIndex = 0;
    standardIndex = 0;
    showCurrentTest();
}

// Loads the test to run and fills the screen's fields from it. In template mode the entry at
// templateTestIndex is copied into currentTest first; an entry whose name is empty or not in the
// table leaves currentTest as it was. The step and the curve are left to the callers.
void TestRun::showCurrentTest() {
    if (m_state.templateMode == 1) {
        const TestTemplate& tmpl = m_state.currentTemplate;
        // On the template's last test the button text is left alone: nextTest() has set it by
        // then, and a template with a single test keeps the text it had.
        if (templateTestIndex < tmpl.testCount) {
            m_model.testButtonText = "Next Test";
        }
        const int entry = templateTestIndex - 1;
        if (entry >= 0 && entry < static_cast<int>(tmpl.testNames.size())) {
            const std::string& name = tmpl.testNames[static_cast<std::size_t>(entry)];
            // An empty name would match the first free slot of the table.
            const int slot = name.empty() ? -1 : m_state.tests.find(name);
            if (slot >= 0) {
                copyTestDefinition(m_state.currentTest, m_state.tests.slot(slot));
            }
        }
    } else {
        m_model.testButtonText = "Test...";
    }
    // Blanks and results belong to the test they were measured for.
    m_blanks = {};
    m_lastResult.reset();

    const TestDefinition& test = m_state.currentTest;
    RunScreenModel& m = m_model;
    m.testNameText = "[" + test.name + "]";
    m.temperatureValue = test.temperature;
    m.blankMethodValue = blankMethodText(test.blankMethod);
    if (test.name != "ABS") {
        if (test.secondaryWavelength != "None") {
            m.firstRowVisible = true;
            m.firstWavelengthLabel = "Wavelength: ";
            m.firstWavelengthValue = test.primaryWavelength;
            m.secondWavelengthLabel = "Secondary: ";
            m.secondWavelengthValue = test.secondaryWavelength;
        } else {
            // A single wavelength goes into the second row, so the first row is emptied as well as
            // hidden.
            m.firstRowVisible = false;
            m.firstWavelengthLabel.clear();
            m.firstWavelengthValue.clear();
            m.secondWavelengthLabel = "Wavelength: ";
            m.secondWavelengthValue = test.primaryWavelength;
        }
        m.methodAndLimitRowsVisible = true;
        m.testMethodValue = testMethodText(test.testMethod);
        m.factorValue = formatOneDecimal(test.factor);
        m.upperLimitValue = formatOneDecimal(test.refUpper);
        m.lowerLimitValue = formatOneDecimal(test.refLower);
    } else {
        m.methodAndLimitRowsVisible = false;
        m.firstRowVisible = false;
        m.secondWavelengthLabel = "Wavelength: ";
        m.secondWavelengthValue = test.primaryWavelength;
    }

    promptText = kDistilledWaterPrompt;
    m.stopEnabled = false;
    // Calibration and QC stay disabled until restoreIdleButtons() enables them, after a
    // measurement has ended or been stopped.
    m.calibEnabled = false;
    m.qcEnabled = false;
}

bool TestRun::testButtonOpensSelectTest() const {
    // The button's text doubles as its state, so this string must match the one written by
    // showCurrentTest() and nextTest().
    return m_model.testButtonText == "Test...";
}

void TestRun::beforeSelectTest() {
    // The run falls back to a single test unless TestSelection::confirm() sets the mode to
    // templates again.
    m_state.templateMode = 0;
}

void TestRun::afterSelectTest() {
    templateTestIndex = 1;
    loadTestAndAskDistilledWater();
}

void TestRun::nextTest() {
    templateTestIndex = nextNumber(templateTestIndex);
    // In a template of three tests the index goes from 1 to 2, where the button still reads "Next
    // Test", and then to 3, where it changes to "Test...".
    if (templateTestIndex == m_state.currentTemplate.testCount) {
        m_model.testButtonText = "Test...";
    }
    loadTestAndAskDistilledWater();
}

void TestRun::afterParametersConfirmed() {
    loadTestAndAskDistilledWater();
}

void TestRun::loadTestAndAskDistilledWater() {
    // This discards the blanks and the last result, which is why a distilled water reading has to
    // start the sequence again. sampleNumber is not reset, so sample numbering goes on across
    // tests.
    showCurrentTest();
    setStep(DistilledWaterStep);
    m_effects.resetCurve(5);
    promptText = kDistilledWaterPrompt;
}

// Records what is being measured before the measurement starts, because onTick() and onDone() work
// from m_aspiration. The number is the sample, standard or material that the current step is
// about; water and the reagent blank have 0.
void TestRun::aspirate() {
    const int seconds = measurementSeconds(step(), m_state.currentTest);
    if (seconds < 0) {
        // Such a measurement would never report back; the run stays ready to aspirate.
        return;
    }
    switch (step()) {
    case DistilledWaterStep:
        m_aspiration = {AspiratedKind::DistilledWater, 0, 0};
        break;
    case ReagentBlankStep:
        // After Stop the prompt asks for a sample; the run treats that reading as a blank
        // step but stores nothing of it.
        m_aspiration = m_waitingAfterStop ? Aspiration{AspiratedKind::Sample, sampleNumber, 0}
                                          : Aspiration{AspiratedKind::ReagentBlank, 0, 0};
        break;
    case SampleBlankStep:
        m_aspiration = {AspiratedKind::SampleBlank, sampleNumber, 0};
        break;
    case SampleStep:
        m_aspiration = {AspiratedKind::Sample, sampleNumber, 0};
        break;
    case CalibrationStep:
        m_aspiration = {AspiratedKind::Standard, standardIndex, 0};
        break;
    case QcStep:
        m_aspiration = {AspiratedKind::QcMaterial, qcIndex, 0};
        break;
    default:
        break;
    }
    m_aspiration.startTime = m_effects.now();
    // measuredValues() takes a reading's position as its second, so readings of an earlier
    // measurement must not remain in front.
    m_readings.clear();
    concText.clear();
    m_effects.resetCurve(seconds);
    m_model.rateMarkerVisible = false;
    // onMeasurement() drops messages while this is false, so it is set before the measurement can
    // report.
    m_measuring = true;
    m_effects.startMeasurement(seconds);
    m_model.aspirateVisible = false;
}

void TestRun::stop() {
    m_session.abortRequested.store(1);
    // The worker notices the stop request only after its current wait. Clearing this at once makes
    // the run ignore ticks or an end message that still arrive.
    m_measuring = false;
    setStep(ReagentBlankStep);
    // With this flag set, the next aspiration is marked as a sample although the step is
    // ReagentBlankStep. onDone() then stores neither a blank nor a result and moves on to
    // SampleStep.
    m_waitingAfterStop = true;
    promptText = "Please aspirate sample!";
    restoreIdleButtons();
    m_model.aspirateVisible = true;
}

void TestRun::calibrate() {
    const TestDefinition& test = m_state.currentTest;
    if (test.standardCount <= 0) {
        m_effects.message("Please input calibration parameter!");
        return;
    }
    setStep(CalibrationStep);
    // The means of an earlier calibration would otherwise be averaged into the new one.
    m_standardSignals.clear();
    m_standardRepeats.clear();
    promptText =
        "Please aspirate " + formatOneDecimal(standardConcentration(test, 1)) + test.unit + " liquid 1st!";
    // Both indices count from 1 and must match the prompt above, which names the first repeat of
    // standard 1.
    repeatIndex = 1;
    standardIndex = 1;
    m_model.stopEnabled = true;
    m_model.calibEnabled = false;
    m_model.qcEnabled = false;
}

// Starts with the lowest selected material. With none selected it returns false and changes
// nothing, and the recorder is not asked for a run number.
bool TestRun::startQcRun() {
    for (int material = 1; material <= 3; ++material) {
        if (isSelected(m_state.currentTest, material)) {
            qcIndex = material;
            m_qcRun = m_qcRecorder ? m_qcRecorder->beginRun() : 0;
            promptText = qcPrompt(material);
            setStep(QcStep);
            m_model.stopEnabled = true;
            m_model.calibEnabled = false;
            m_model.qcEnabled = false;
            return true;
        }
    }
    return false;
}

void TestRun::sampleSnFocusLost() {
    // The prompt is rewritten only when it asks for a sample; otherwise leaving the number box
    // would replace the prompt for a blank or a standard.
    if (step() == SampleStep || m_waitingAfterStop) {
        askNextSample();
    }
}

void TestRun::setMeasuringButtons() {
    m_model.stopEnabled = true;
    m_model.calibEnabled = false;
    m_model.qcEnabled = false;
    m_model.testButtonEnabled = false;
    m_model.paraEnabled = false;
    m_model.sampleSnEnabled = false;
}

void TestRun::restoreIdleButtons() {
    m_model.stopEnabled = false;
    m_model.calibEnabled = true;
    m_model.qcEnabled = true;
    m_model.testButtonEnabled = true;
    m_model.paraEnabled = true;
    m_model.sampleSnEnabled = true;
}

void TestRun::showRate(float rate) {
    // An End-point test has no rate to show, so its text and marker are left unchanged.
    if (m_state.currentTest.testMethod != EndPoint) {
        absText = rateText(rate);
        m_model.rateMarkerVisible = true;
    }
}

void TestRun::showResultAbsorbance(const MeasuredValues& values) {
    if (m_state.currentTest.testMethod != EndPoint) {
        showRate(values.rate);
    } else {
        absText = absorbanceText(values.absorbance);
    }
}

PhotometricResult TestRun::resultOf(const MeasuredValues& corrected) const {
    const TestDefinition& test = m_state.currentTest;
    // Without a lookup function, or when it returns null, photometricResult() uses the test's own
    // factor.
    const CalibrationRecord* calibration =
        m_rules.lastCalibration ? m_rules.lastCalibration(test.name) : nullptr;
    return photometricResult(test, corrected, calibration, m_rules.rules);
}

void TestRun::addStandardSignal(float signal) {
    if (standardIndex < 1) {
        return;
    }
    const auto k = static_cast<std::size_t>(standardIndex - 1);
    // Both vectors grow together, so a standard has a mean and a repeat count at the same index.
    if (m_standardSignals.size() <= k) {
        m_standardSignals.resize(k + 1, 0.0f);
        m_standardRepeats.resize(k + 1, 0);
    }
    const int n = ++m_standardRepeats[k];
    // This is a running mean, so single repeats need not be kept: signals 0.30, 0.32 and 0.34
    // leave 0.30, then 0.31, then 0.32.
    m_standardSignals[k] += (signal - m_standardSignals[k]) / static_cast<float>(n);
}

void TestRun::askNextSample() {
    promptText = "Please aspirate Sample" + formatInteger(sampleNumber);
}

// Takes the code and second of a measurement message. No generation is passed in, so sorting out
// messages of a superseded measurement is up to the caller.
void TestRun::onMeasurement(int code, int second) {
    if (!m_measuring) {
        return;
    }
    if (code == MEASUREMENT_TICK) {
        onTick(second);
    } else if (code == MEASUREMENT_DONE) {
        // The measurement counts as over before its result is handled, so a further message is
        // ignored until the next aspirate().
        m_measuring = false;
        onDone();
    }
}

void TestRun::onTick(int second) {
    const TestDefinition& test = m_state.currentTest;
    const PhotometerReading reading = m_photometer.read(test, m_aspiration, second);
    // Ticks run from 0 to the length, so a complete measurement leaves one reading more than its
    // seconds.
    m_readings.push_back(reading);
    const float shown = readingAbsorbance(test, reading);
    m_effects.addReading(static_cast<float>(second), shown);
    const std::string readingText = absorbanceText(shown);
    switch (step()) {
    case DistilledWaterStep:
        promptText = "Distilled water testing...";
        objectText = "distilled water";
        absText = readingText;
        break;
    case SampleStep:
        promptText = "Sample " + formatInteger(sampleNumber) + " testing...";
        objectText = "Sample " + formatInteger(sampleNumber);
        absText = readingText;
        break;
    case CalibrationStep: {
        const std::string liquid =
            formatOneDecimal(standardConcentration(test, standardIndex)) + test.unit + " liquid";
        promptText = liquid + " testing...";
        objectText = liquid;
        absText = readingText;
        break;
    }
    case QcStep:
        promptText = "QC Material " + formatInteger(qcIndex) + " testing...";
        objectText = "QC Material " + formatInteger(qcIndex);
        absText = readingText;
        break;
    // The blank steps keep the prompt and texts they had; their ticks show up on the curve alone.
    default:
        break;
    }
    setMeasuringButtons();
}

// Reduces the readings to measured values, then acts on the step that was measured and sets the
// next step and prompt. The switch reads the step before any branch changes it, while the button
// handling at the end reads the new one.
void TestRun::onDone() {
    const TestDefinition& test = m_state.currentTest;
    const MeasuredValues measured = measuredValues(test, m_readings);
    std::optional<float> concentration; // of a sample or QC material
    if (test.secondaryWavelength != "None") {
        promptText = "Secondary Wavelength Test";
        m_effects.showNowAndPause(kSecondaryWavelengthPauseMs);
    }

    switch (step()) {
    case SampleStep: {
        const PhotometricResult result = resultOf(blankCorrected(test, measured, m_blanks));
        m_lastResult = result;
        concentration = result.concentration;
        // The number is saved because the prompt already needs the next one, while the result must
        // be stored under the one just measured.
        const int measuredNumber = sampleNumber;
        sampleNumber = nextNumber(sampleNumber);
        if (asksEverySampleBlank()) {
            // Each sample's own colour is measured before it.
            m_blanks.sampleBlank.reset();
            setStep(SampleBlankStep);
            promptText = kSampleBlankPrompt;
        } else {
            askNextSample();
        }
        showResultAbsorbance({result.absorbance, result.rate, 0});
        // The result and the next prompt are shown before storing, which may bring up a message
        // about a full table.
        m_effects.showNowAndPause(0);
        storeSampleResult(measuredNumber, result);
        break;
    }
    case ReagentBlankStep:
    case SampleBlankStep:
        // The kind of aspiration decides here and not the step, because after Stop a sample is
        // measured in ReagentBlankStep and must not become a blank.
        if (m_aspiration.kind == AspiratedKind::ReagentBlank) {
            m_blanks.reagentBlank = measured;
        } else if (m_aspiration.kind == AspiratedKind::SampleBlank) {
            m_blanks.sampleBlank = measured;
        }
        // Under the photometric rules a SampleBlank test goes from water to the reagent blank,
        // then to the sample blank, then to the sample.
        if (m_aspiration.kind == AspiratedKind::ReagentBlank && asksEverySampleBlank()) {
            setStep(SampleBlankStep);
            promptText = kSampleBlankPrompt;
        } else {
            askNextSample();
            setStep(SampleStep);
        }
        showResultAbsorbance(measured);
        break;
    case DistilledWaterStep:
        switch (test.blankMethod) {
        case ReagentBlank:
            setStep(ReagentBlankStep);
            promptText = "Please aspirate Reagent blank!";
            break;
        case SampleBlank:
            // The photometric formulas subtract the reagent blank as well as the sample's own.
            if (m_rules.rules == ResultRules::Photometric) {
                setStep(ReagentBlankStep);
                promptText = "Please aspirate Reagent blank!";
            } else {
                setStep(SampleBlankStep);
                promptText = kSampleBlankPrompt;
            }
            break;
        case NoBlank:
            setStep(SampleStep);
            askNextSample();
            break;
        default:
            break;
        }
        absText = absorbanceText(measured.absorbance);
        break;
    case CalibrationStep: {
        // A standard has no colour of a sample's: only the reagent blank is subtracted.
        const MeasuredValues corrected =
            blankCorrected(test, measured, {m_blanks.reagentBlank, std::nullopt});
        // The signal must be added before calibrationDone(), which may move standardIndex to the
        // next standard.
        addStandardSignal(corrected.signal);
        calibrationDone(corrected);
        break;
    }
    case QcStep: {
        const PhotometricResult result =
            resultOf(blankCorrected(test, measured, {m_blanks.reagentBlank, std::nullopt}));
        m_lastResult = result;
        concentration = result.concentration;
        // Recording comes before qcDone() for the same reason: that call moves qcIndex on and may
        // finish the run.
        if (m_qcRecorder) {
            m_qcRecorder->record(test, qcIndex, result.concentration, m_aspiration.startTime, m_qcRun);
        }
        qcDone({result.absorbance, result.rate, 0});
        break;
    }
    }

    // Water, blanks and standards have no concentration and show 0.000.
    concText = concentrationText(concentration.value_or(0.0f));
    // While further standards or materials are due, Stop stays enabled and the other buttons stay
    // locked. The last one has set SampleStep by now, so the buttons are released.
    if (step() != QcStep && step() != CalibrationStep) {
        restoreIdleButtons();
    }
    m_model.aspirateVisible = true;
}

// Files the result under the sample's number, creating the sample record first if there is none. A
// full sample table or a sample without a free entry brings a message and the result is not
// stored; the result on the screen stays.
void TestRun::storeSampleResult(int measuredNumber, const PhotometricResult& measured) {
    const TestDefinition& test = m_state.currentTest;
    SampleTable& samples = m_state.samples;
    const std::string sn = formatInteger(measuredNumber);
    if (samples.find(sn) < 0) {
        if (samples.isFull()) {
            m_effects.message("Max 50 records in this demo.");
            return;
        }
        SampleRecord record;
        record.sampleSn = sn;
        record.sex = 0;
        record.age = 0;
        record.deliverDate = m_effects.now();
        // The time is read once, so a new record has the same delivery and test date.
        record.testedDate = record.deliverDate;
        samples.storeSample(record);
    }
    TestResult result;
    result.testName = test.name;
    result.concentration = measured.concentration;
    result.absorbance = measured.absorbance;
    result.refUpper = test.refUpper;
    result.refLower = test.refLower;
    result.flag = measured.flag;
    if (samples.storeResult(sn, result) == StoreResultOutcome::NoFreeEntry) {
        m_effects.message("Max 25 tests in one sample.");
    }
}

// Moves the calibration on after a standard was measured: first through the repeats of a standard,
// then to the next one. Two standards with repeatTimes 3 take six measurements. A repeatTimes of 0
// or 1 measures each standard once.
void TestRun::calibrationDone(const MeasuredValues& corrected) {
    const TestDefinition& test = m_state.currentTest;
    // The prompt is built from the indices at the time of the call, so they must be advanced
    // before it.
    auto askStandard = [&] {
        promptText = "Please aspirate " + formatOneDecimal(standardConcentration(test, standardIndex)) +
                     test.unit + " liquid " + ordinalText(repeatIndex);
    };
    if (repeatIndex < test.repeatTimes) {
        ++repeatIndex;
        askStandard();
        showResultAbsorbance(corrected);
    } else if (standardIndex < usedStandardCount(test)) {
        ++standardIndex;
        repeatIndex = 1;
        askStandard();
        showResultAbsorbance(corrected);
    } else {
        if (test.testMethod == EndPoint) {
            absText = absorbanceText(corrected.absorbance);
        }
        m_effects.showCalibrationResult();
        // A saved Linear calibration has made its factor the test's.
        if (test.name != "ABS") {
            m_model.factorValue = formatOneDecimal(test.factor);
        }
        askNextSample();
        setStep(SampleStep);
    }
}

void TestRun::qcDone(const MeasuredValues& result) {
    const TestDefinition& test = m_state.currentTest;
    int next = 0;
    if (qcIndex == 1) {
        // Materials that are not selected are skipped: with 1 and 3 selected the run goes from 1
        // to 3 and then ends.
        next = isSelected(test, 2) ? 2 : (isSelected(test, 3) ? 3 : 0);
    } else if (qcIndex == 2) {
        next = isSelected(test, 3) ? 3 : 0;
    }
    if (next != 0) {
        qcIndex = next;
        promptText = qcPrompt(next);
    } else {
        m_effects.message("QC Finished!");
        if (m_qcRecorder) {
            // The recorder judges the run after its last material was recorded, and its messages
            // follow the one that QC has finished. A run broken off by stop() does not get here.
            for (const std::string& message : m_qcRecorder->finishRun(test.name, m_qcRun)) {
                m_effects.message(message);
            }
        }
        qcIndex = 1;
        askNextSample();
        setStep(SampleStep);
    }
    showResultAbsorbance(result);
}

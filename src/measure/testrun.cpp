/*
 * Drives the test screen through a run: distilled water, a blank if the test asks for one, then
 * sample after sample, with calibration and QC as detours that end back at the samples. The button
 * handlers choose the step and the prompt, and aspirate starts a measurement. Its messages come
 * back through onMeasurement, which passes ticks to onTick and the end to onDone, where the next
 * step is chosen. The step is kept in the shared session, while m_measuring decides whether a
 * message still counts.
 */
#include "measure/testrun.h"

#include "core/valuehelpers.h"
#include "measure/calibration.h"
#include "measure/measurementmessage.h"

namespace {

constexpr const char* kDistilledWaterPrompt = "Please aspirate distilled water!";
constexpr const char* kRateText = "      A/min: 0.000";
constexpr const char* kAbsText = "Abs: 0.000";
constexpr int kSecondaryWavelengthPauseMs = 2000;

std::string qcPrompt(int material) {
    return "Please aspirate QC Material " + formatInteger(material) + "!";
}

// Materials count from 1 and the array from 0; the number is not checked, so callers must pass 1
// to 3.
bool isSelected(const TestDefinition& test, int material) {
    return test.qcMaterials[static_cast<std::size_t>(material - 1)].selected != 0;
}

// The next number, wrapping instead of overflowing at INT_MAX.
int nextNumber(int number) {
    return static_cast<int>(static_cast<unsigned>(number) + 1u);
}

} // namespace

RunEffects::~RunEffects() = default;

TestRun::TestRun(AppState& state, TestSession& session, RunEffects& effects)
    : m_state(state), m_session(session), m_effects(effects) {}

RunStep TestRun::step() const {
    return static_cast<RunStep>(m_session.step.load());
}

// Also ends the waiting state left by stop, so code that wants that state must set the flag after
// this call.
void TestRun::setStep(RunStep step) {
    m_session.step.store(step);
    m_waitingAfterStop = false;
}

void TestRun::open(WindowHandle screen) {
    // Whatever an earlier screen left running must not report to this one.
    endMeasurements(m_session);
    // From here onMeasurement drops messages of the earlier measurement that are still on their
    // way.
    m_measuring = false;
    m_session.screenWindow.store(screen);
    setStep(DistilledWaterStep);
    templateTestIndex = 1;
    repeatIndex = 0;
    standardIndex = 0;
    showCurrentTest();
}

void TestRun::showCurrentTest() {
    if (m_state.templateMode == 1) {
        const TestTemplate& tmpl = m_state.currentTemplate;
        // At the last entry the text is left alone, so the "Test..." that nextTest has just set
        // survives.
        if (templateTestIndex < tmpl.testCount) {
            m_model.testButtonText = "Next Test";
        }
        const int entry = templateTestIndex - 1;
        if (entry >= 0 && entry < static_cast<int>(tmpl.testNames.size())) {
            const std::string& name = tmpl.testNames[static_cast<std::size_t>(entry)];
            // An empty name would match the first free slot of the table.
            const int slot = name.empty() ? -1 : m_state.tests.find(name);
            // A name that is not in the table leaves currentTest as it was, and the rows below
            // then show that test.
            if (slot >= 0) {
                copyTestDefinition(m_state.currentTest, m_state.tests.slot(slot));
            }
        }
    } else {
        m_model.testButtonText = "Test...";
    }

    const TestDefinition& test = m_state.currentTest;
    RunScreenModel& m = m_model;
    m.testNameText = "[" + test.name + "]";
    m.temperatureValue = test.temperature;
    m.blankMethodValue = blankMethodText(test.blankMethod);
    if (test.name != "ABS") {
        // The second row is the one in use for a single wavelength; the first appears just for a
        // pair, and the primary then moves up into it.
        if (test.secondaryWavelength != "None") {
            m.firstRowVisible = true;
            m.firstWavelengthLabel = "Wavelength: ";
            m.firstWavelengthValue = test.primaryWavelength;
            m.secondWavelengthLabel = "Secondary: ";
            m.secondWavelengthValue = test.secondaryWavelength;
        } else {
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
    m.calibEnabled = false;
    m.qcEnabled = false;
}

// The button's text doubles as its state, so a change of wording in showCurrentTest or nextTest
// must be made here too.
bool TestRun::testButtonOpensSelectTest() const {
    return m_model.testButtonText == "Test...";
}

// Template mode must be off before a test is picked, or showCurrentTest would copy the template's
// entry over the choice.
void TestRun::beforeSelectTest() {
    m_state.templateMode = 0;
}

void TestRun::afterSelectTest() {
    templateTestIndex = 1;
    loadTestAndAskDistilledWater();
}

// With three tests in the template, the first call moves to 2 and keeps "Next Test"; the second
// moves to 3, the last, and turns the button into "Test...".
void TestRun::nextTest() {
    templateTestIndex = nextNumber(templateTestIndex);
    if (templateTestIndex == m_state.currentTemplate.testCount) {
        m_model.testButtonText = "Test...";
    }
    loadTestAndAskDistilledWater();
}

void TestRun::afterParametersConfirmed() {
    loadTestAndAskDistilledWater();
}

// A changed test or changed parameters send the run back to distilled water, so the blank chosen
// by the test's blank method comes round again before the samples.
void TestRun::loadTestAndAskDistilledWater() {
    showCurrentTest();
    setStep(DistilledWaterStep);
    m_effects.resetCurve(5);
    promptText = kDistilledWaterPrompt;
}

void TestRun::aspirate() {
    const int seconds = measurementSeconds(step(), m_state.currentTest);
    if (seconds < 0) {
        // Such a measurement would never report back; the run stays ready to aspirate.
        return;
    }
    concText.clear();
    m_effects.resetCurve(seconds);
    m_model.rateMarkerVisible = false;
    // Set before the measurement starts, since onMeasurement would ignore a message that arrived
    // while this was still false.
    m_measuring = true;
    m_effects.startMeasurement(seconds);
    // Stays hidden until onDone or stop shows it again.
    m_model.aspirateVisible = false;
}

void TestRun::stop() {
    m_session.abortRequested.store(1);
    // The abort is only a request; clearing this makes the run deaf at once to ticks that still
    // arrive.
    m_measuring = false;
    setStep(ReagentBlankStep);
    // Has to follow setStep, which clears it. It lets sampleSnFocusLost renew the sample prompt
    // although the step is not SampleStep.
    m_waitingAfterStop = true;
    promptText = "Please aspirate sample!";
    restoreIdleButtons();
    m_model.aspirateVisible = true;
}

void TestRun::calibrate() {
    const TestDefinition& test = m_state.currentTest;
    // Without standards the step, prompt and buttons stay untouched.
    if (test.standardCount <= 0) {
        m_effects.message("Please input calibration parameter!");
        return;
    }
    setStep(CalibrationStep);
    promptText =
        "Please aspirate " + formatOneDecimal(standardConcentration(test, 1)) + test.unit + " liquid 1st!";
    // Both count from 1 and match the prompt just set, the first aspiration of standard 1;
    // calibrationDone advances them from there.
    repeatIndex = 1;
    standardIndex = 1;
    m_model.stopEnabled = true;
    m_model.calibEnabled = false;
    m_model.qcEnabled = false;
}

// Starts with the lowest selected material, and qcDone then works upwards. If none is selected, it
// returns false and changes nothing.
bool TestRun::startQcRun() {
    for (int material = 1; material <= 3; ++material) {
        if (isSelected(m_state.currentTest, material)) {
            qcIndex = material;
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
    // In other steps the prompt asks for a different liquid and must not be replaced.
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

// Undoes setMeasuringButtons, so a flag added to one of the two belongs in the other as well.
void TestRun::restoreIdleButtons() {
    m_model.stopEnabled = false;
    m_model.calibEnabled = true;
    m_model.qcEnabled = true;
    m_model.testButtonEnabled = true;
    m_model.paraEnabled = true;
    m_model.sampleSnEnabled = true;
}

// End-point tests keep their absorbance text. The marker shown for the other methods stays until
// the next aspirate hides it.
void TestRun::showRate() {
    if (m_state.currentTest.testMethod != EndPoint) {
        absText = kRateText;
        m_model.rateMarkerVisible = true;
    }
}

void TestRun::askNextSample() {
    promptText = "Please aspirate Sample" + formatInteger(sampleNumber);
}

void TestRun::onMeasurement(int code, int second) {
    if (!m_measuring) {
        return;
    }
    if (code == MEASUREMENT_TICK) {
        onTick(second);
    } else if (code == MEASUREMENT_DONE) {
        // Cleared before onDone, so a message that gets here while onDone is still at work is
        // dropped.
        m_measuring = false;
        onDone();
    }
}

void TestRun::onTick(int second) {
    m_effects.addReading(static_cast<float>(second));
    const TestDefinition& test = m_state.currentTest;
    switch (step()) {
    case DistilledWaterStep:
        promptText = "Distilled water testing...";
        objectText = "distilled water";
        absText = kAbsText;
        break;
    case SampleStep:
        promptText = "Sample " + formatInteger(sampleNumber) + " testing...";
        objectText = "Sample " + formatInteger(sampleNumber);
        absText = kAbsText;
        break;
    case CalibrationStep: {
        const std::string liquid =
            formatOneDecimal(standardConcentration(test, standardIndex)) + test.unit + " liquid";
        promptText = liquid + " testing...";
        objectText = liquid;
        absText = kAbsText;
        break;
    }
    case QcStep:
        promptText = "QC Material " + formatInteger(qcIndex) + " testing...";
        objectText = "QC Material " + formatInteger(qcIndex);
        absText = kAbsText;
        break;
    // The blank steps end up here and keep the prompt and texts they already have.
    default:
        break;
    }
    setMeasuringButtons();
}

void TestRun::onDone() {
    const TestDefinition& test = m_state.currentTest;
    if (test.secondaryWavelength != "None") {
        promptText = "Secondary Wavelength Test";
        // The switch below sets a new prompt in most steps, so this one has to be shown now to be
        // seen at all.
        m_effects.showNowAndPause(kSecondaryWavelengthPauseMs);
    }

    switch (step()) {
    case SampleStep: {
        // Taken before the increment: after sample 7 the prompt asks for 8, but the result is
        // stored under 7.
        const int measured = sampleNumber;
        sampleNumber = nextNumber(sampleNumber);
        askNextSample();
        showRate();
        // Brings the new prompt to the screen before storeSampleResult, which may put up a
        // message.
        m_effects.showNowAndPause(0);
        storeSampleResult(measured);
        break;
    }
    case ReagentBlankStep:
    case SampleBlankStep:
        askNextSample();
        setStep(SampleStep);
        showRate();
        break;
    case DistilledWaterStep:
        switch (test.blankMethod) {
        case ReagentBlank:
            setStep(ReagentBlankStep);
            promptText = "Please aspirate Reagent blank!";
            break;
        case SampleBlank:
            setStep(SampleBlankStep);
            promptText = "Please aspirate Sample blank!";
            break;
        case NoBlank:
            setStep(SampleStep);
            askNextSample();
            break;
        // An unknown blank method leaves the step at distilled water.
        default:
            break;
        }
        absText = kAbsText;
        break;
    case CalibrationStep:
        calibrationDone();
        break;
    case QcStep:
        qcDone();
        break;
    }

    concText = "Conc: 0.000";
    // Reads the step again after the switch. Between standards or QC materials the buttons stay
    // locked; once the last one has led back to SampleStep, they are released.
    if (step() != QcStep && step() != CalibrationStep) {
        restoreIdleButtons();
    }
    m_model.aspirateVisible = true;
}

void TestRun::storeSampleResult(int measuredNumber) {
    const TestDefinition& test = m_state.currentTest;
    SampleTable& samples = m_state.samples;
    const std::string sn = formatInteger(measuredNumber);
    // A known number gets the result added to its existing record, so a full table refuses new
    // samples only.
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
        record.testedDate = record.deliverDate;
        samples.storeSample(record);
    }
    TestResult result;
    result.testName = test.name;
    result.concentration = 0;
    result.absorbance = 0;
    result.refUpper = test.refUpper;
    result.refLower = test.refLower;
    result.flag = FlagLow;
    if (samples.storeResult(sn, result) == StoreResultOutcome::NoFreeEntry) {
        m_effects.message("Max 25 tests in one sample.");
    }
}

// Repeats of one standard come before the next standard. With two used standards and two repeats,
// the pairs of standard and repeat run 1/1, 1/2, 2/1, 2/2, and then the calibration ends.
void TestRun::calibrationDone() {
    const TestDefinition& test = m_state.currentTest;
    // Captures by reference, so it words the prompt from the indexes as they stand after the
    // increments below.
    auto askStandard = [&] {
        promptText = "Please aspirate " + formatOneDecimal(standardConcentration(test, standardIndex)) +
                     test.unit + " liquid " + ordinalText(repeatIndex);
    };
    if (repeatIndex < test.repeatTimes) {
        ++repeatIndex;
        askStandard();
        showRate();
    } else if (standardIndex < usedStandardCount(test)) {
        ++standardIndex;
        repeatIndex = 1;
        askStandard();
        showRate();
    } else {
        m_effects.showCalibrationResult();
        askNextSample();
        // Leaving CalibrationStep is what lets onDone restore the idle buttons.
        setStep(SampleStep);
    }
}

// Looks for the next selected material above the current one, with 0 meaning none. If 1 and 3 are
// selected, 1 leads to 3, and after 3 the QC run is finished.
void TestRun::qcDone() {
    const TestDefinition& test = m_state.currentTest;
    int next = 0;
    if (qcIndex == 1) {
        next = isSelected(test, 2) ? 2 : (isSelected(test, 3) ? 3 : 0);
    } else if (qcIndex == 2) {
        next = isSelected(test, 3) ? 3 : 0;
    }
    if (next != 0) {
        qcIndex = next;
        promptText = qcPrompt(next);
    } else {
        m_effects.message("QC Finished!");
        qcIndex = 1;
        askNextSample();
        setStep(SampleStep);
    }
    showRate();
}

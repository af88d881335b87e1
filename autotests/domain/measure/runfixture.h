#pragma once
#include "domain/core/appstate.h"
#include "domain/measure/photometer.h"
#include "domain/measure/measurementmessage.h"
#include "domain/measure/measurementworker.h"
#include "domain/measure/testrun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Records what the run asks of the screen. A message box notes the prompt that the run last
// had written to the screen in the middle of its handling (through showNowAndPause).
class FakeEffects : public RunEffects {
public:
    const TestRun* run = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> messages;
    std::vector<int> started;
    std::vector<float> readings;    // the seconds of the curve's points
    std::vector<float> absorbances; // their absorbances
    std::vector<int> resets;
    int calibrationResults = 0;
    std::int64_t clock = 1'700'000'000;
    std::string shownPrompt;

    void showNowAndPause(int ms) override {
        shownPrompt = run->promptText;
        log.push_back("pause " + std::to_string(ms) + ": " + shownPrompt);
    }
    void message(const std::string& text) override {
        messages.push_back(text);
        log.push_back("message " + text + ": " + shownPrompt);
    }
    void showCalibrationResult() override {
        ++calibrationResults;
        log.push_back("calibration result");
    }
    void resetCurve(int seconds) override {
        resets.push_back(seconds);
        log.push_back("reset " + std::to_string(seconds));
    }
    void addReading(float seconds, float absorbance) override {
        readings.push_back(seconds);
        absorbances.push_back(absorbance);
    }
    void startMeasurement(int seconds) override {
        started.push_back(seconds);
        log.push_back("start " + std::to_string(seconds));
    }
    std::int64_t now() override { return clock; }
};

// The run's photometer: answers as `answering` does (the demonstration photometer unless a
// test sets another) and notes every question.
class RecordingPhotometer : public Photometer {
public:
    struct Question {
        std::string test;
        Aspiration aspiration;
        int second = 0;
    };
    Photometer* answering = &m_demonstration;
    std::vector<Question> questions;

    PhotometerReading read(const TestDefinition& test, const Aspiration& aspiration, int second) override {
        questions.push_back({test.name, aspiration, second});
        return answering->read(test, aspiration, second);
    }

private:
    DemonstrationPhotometer m_demonstration;
};

// Hands the worker's messages straight to the run (as the screen's message loop would) and
// can press Stop during the wait that follows a given tick.
class DeliveringPacer : public MeasurementPacer {
public:
    DeliveringPacer(TestRun& run, WindowHandle window, int stopAfterTick)
        : m_run(run), m_window(window), m_stopAfterTick(stopAfterTick) {}

    std::vector<std::string> promptsAtTicks;
    std::vector<std::string> absAtTicks;
    std::vector<RunScreenModel> modelsAtTicks;
    int ticks = 0;
    int dones = 0;

    void post(WindowHandle target, const MeasurementMessage& m) override {
        if (target != m_window) {
            return;
        }
        m_run.onMeasurement(m.code, m.second);
        if (m.code == MEASUREMENT_TICK) {
            ++ticks;
            promptsAtTicks.push_back(m_run.promptText);
            absAtTicks.push_back(m_run.absText);
            modelsAtTicks.push_back(m_run.model());
        } else if (m.code == MEASUREMENT_DONE) {
            ++dones;
        }
    }
    void sleepMs(int) override {
        if (ticks - 1 == m_stopAfterTick) {
            m_run.stop();
        }
    }

private:
    TestRun& m_run;
    WindowHandle m_window;
    int m_stopAfterTick;
};

class RunFixture : public ::testing::Test {
public:
    static constexpr WindowHandle kScreen = 42;

    RunFixture() {
        state.fillDefaults();
        effects.run = &run;
    }

    TestDefinition& tableTest(const std::string& name) {
        const int slot = state.tests.find(name);
        EXPECT_GE(slot, 0) << name;
        return state.tests.slot(slot);
    }

    // Selects a single test (as the select-test screen would) and opens the screen.
    void openWith(const std::string& name) {
        copyTestDefinition(state.currentTest, tableTest(name));
        state.templateMode = 0;
        run.sampleNumber = 1; // as on a newly opened screen
        run.open(kScreen);
    }

    // Presses "Aspirate Key Down" and runs the measurement the screen would start, on this
    // thread, delivering its messages to the run. Returns the pacer for inspection.
    DeliveringPacer measure(int stopAfterTick = -1) {
        DeliveringPacer pacer(run, kScreen, stopAfterTick);
        const std::size_t before = effects.started.size();
        run.aspirate();
        if (effects.started.size() == before) {
            return pacer;
        }
        const std::uint32_t generation = beginMeasurement(session);
        measurementWorker(session, effects.started.back(), generation, pacer);
        return pacer;
    }

    AppState state;
    TestSession session;
    FakeEffects effects;
    RecordingPhotometer photometer;
    TestRun run{state, session, effects, photometer};
};

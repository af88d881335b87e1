#pragma once
#include "domain/core/testdefinition.h"
#include "domain/core/windowhandle.h"

#include <atomic>
#include <cstdint>

// What the test screen waits for or measures now.
enum RunStep : int {
    DistilledWaterStep = 0,
    ReagentBlankStep,
    SampleBlankStep,
    SampleStep,
    QcStep,
    CalibrationStep
};

// The run state shared by the test screen (user-interface thread) and the measurement
// worker. Each member is a single word read and written whole; no lock is taken.
struct TestSession {
    std::atomic<int> step{0};                  // a RunStep
    std::atomic<int> abortRequested{0};        // 1: the running measurement is to stop
    std::atomic<WindowHandle> screenWindow{0}; // receives the worker's messages
    std::atomic<std::uint32_t> generation{0};  // identifies the measurement that may post
};

// Length N in seconds of a measurement in the given step of the given test: 5 for distilled
// water; readPoints for the test named "ABS"; delayTime for End-point; delayTime +
// measuringTime for Fixed-time and Kinetics; 0 for any other method. The sum is taken with
// 32-bit wrap-around, so overflowing times give a negative length (no measurement).
int measurementSeconds(int step, const TestDefinition& test);

// Called on the user-interface thread just before a measurement worker starts: clears a
// pending stop request and makes every earlier measurement superseded. Returns the
// generation to hand to the new worker.
std::uint32_t beginMeasurement(TestSession& session);

// Whether a message of the measurement with that generation is one of the current
// measurement's: a message of a superseded measurement changes nothing.
bool isCurrentMeasurement(const TestSession& session, std::uint32_t generation);

// Makes every running measurement superseded (the test screen is closing); they end
// without posting anything more.
void endMeasurements(TestSession& session);

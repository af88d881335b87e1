#pragma once
#include "domain/core/windowhandle.h"
#include "domain/measure/measurementmessage.h"
#include "domain/measure/testsession.h"

#include <cstdint>

// How a measurement worker reaches the outside world: posting a message to a window and
// waiting. The test screen supplies the real one; tests supply a fake.
class MeasurementPacer {
public:
    virtual ~MeasurementPacer();
    // Posts WM_MEASUREMENT with that message to target; called on the worker's thread.
    virtual void post(WindowHandle target, const MeasurementMessage& message) = 0;
    virtual void sleepMs(int ms) = 0;
};

// Runs one simulated measurement of `seconds` seconds (call it on its own thread). A negative
// length ends at once. Otherwise, for i = 0 ... seconds: posts WM_MEASUREMENT
// (MEASUREMENT_TICK, i) to session.screenWindow (read afresh every time), waits 1000 ms,
// ends when a stop was requested (clearing the request), and after the last second posts
// (MEASUREMENT_DONE, seconds). As soon as session.generation differs from `generation` the
// measurement has been superseded: it ends without posting anything more and leaves the
// stop request alone. Every message carries `generation`.
void measurementWorker(TestSession& session, int seconds, std::uint32_t generation, MeasurementPacer& pacer);

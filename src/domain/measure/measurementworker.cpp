/*
 * Paces one measurement on its own thread, sharing only the atomics of the session with the
 * screen. A length of 2 posts ticks 0, 1 and 2, then the end message about three seconds after the
 * start.
 */
#include "domain/measure/measurementworker.h"

#include "domain/measure/measurementmessage.h"

MeasurementPacer::~MeasurementPacer() = default;

void measurementWorker(TestSession& session, int seconds, std::uint32_t generation, MeasurementPacer& pacer) {
    if (seconds < 0) {
        return;
    }
    auto superseded = [&] { return session.generation.load() != generation; };
    for (int i = 0;; ++i) {
        if (superseded()) {
            return;
        }
        pacer.post(session.screenWindow.load(), {MEASUREMENT_TICK, i, generation});
        pacer.sleepMs(1000);
        // A superseded measurement must not take the stop request meant for its successor.
        if (superseded()) {
            return;
        }
        // A failed exchange overwrites requested with the value it found, so it is set to 1 afresh
        // in each round.
        int requested = 1;
        if (session.abortRequested.compare_exchange_strong(requested, 0)) {
            return;
        }
        if (i == seconds) {
            if (!superseded()) {
                pacer.post(session.screenWindow.load(), {MEASUREMENT_DONE, seconds, generation});
            }
            return;
        }
    }
}

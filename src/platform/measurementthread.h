#pragma once
#include "measure/testsession.h"
#include "platform/uicontext.h"

#include <cstdint>

// Starts one measurement worker on a thread of its own. It posts its messages through the
// window registry and sleeps through the program clock, so under virtual time it follows
// the virtual clock. Nobody keeps the thread's handle; the clock's shutdown waits for it.
void startMeasurementThread(UiContext& ui, TestSession& session, int seconds, std::uint32_t generation);

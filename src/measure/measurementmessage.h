#pragma once

// The message a measurement posts to the test screen, and its codes.
constexpr unsigned WM_MEASUREMENT = 0x8102;
constexpr int MEASUREMENT_TICK = 14;
constexpr int MEASUREMENT_DONE = 15;

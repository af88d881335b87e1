#pragma once
#include <cstdint>

// The message a measurement posts to the test screen, and its codes.
constexpr unsigned WM_MEASUREMENT = 0x8102;
constexpr int MEASUREMENT_TICK = 14;
constexpr int MEASUREMENT_DONE = 15;

// One WM_MEASUREMENT: its code, the second it counts and the generation of the measurement
// that posted it, so that the screen can tell a message of a superseded measurement.
struct MeasurementMessage {
    int code = 0;
    int second = 0;
    std::uint32_t generation = 0;
};

static_assert(sizeof(std::intptr_t) >= 8, "the second parameter carries the second and the generation");

// The message's two parameters: the code, then the second (low 32 bits) with the generation
// (high 32 bits).
constexpr std::intptr_t measurementWParam(const MeasurementMessage& m) {
    return m.code;
}
constexpr std::intptr_t measurementLParam(const MeasurementMessage& m) {
    return static_cast<std::intptr_t>((static_cast<std::uint64_t>(m.generation) << 32) |
                                      static_cast<std::uint32_t>(m.second));
}
constexpr MeasurementMessage readMeasurementMessage(std::intptr_t wParam, std::intptr_t lParam) {
    const auto bits = static_cast<std::uint64_t>(lParam);
    return MeasurementMessage{static_cast<int>(wParam), static_cast<int>(static_cast<std::uint32_t>(bits)),
                              static_cast<std::uint32_t>(bits >> 32)};
}

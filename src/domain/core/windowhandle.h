#pragma once
#include <cstdint>

// Identifies an open window to code that must not hold a pointer to it (another thread, a
// stored target). Handles are never reused while the program runs; 0 names no window.
using WindowHandle = std::uint32_t;

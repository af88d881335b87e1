// Reading decimals: any text reads as a finite float, and what is read survives being written
// with one decimal and read again.
#include "domain/core/valuehelpers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const float value = parseDecimal(text);
    if (!std::isfinite(value))
        std::abort();
    const float again = parseDecimal(formatOneDecimal(value));
    if (!std::isfinite(again))
        std::abort();
    // One decimal moves a value by half a tenth at most, plus the float's own step.
    const float step = std::nextafter(std::fabs(value), INFINITY) - std::fabs(value);
    if (std::fabs(again - value) > 0.05f + step)
        std::abort();
    if (parseDecimal(formatOneDecimal(again)) != again)
        std::abort();
    return 0;
}

// Reading integers: any text reads as a 32-bit integer that is written and read back the same.
#include "domain/core/valuehelpers.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int value = parseInteger(text);
    if (parseInteger(formatInteger(value)) != value)
        std::abort();
    return 0;
}

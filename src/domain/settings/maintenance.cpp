#include "domain/settings/maintenance.h"

#include "domain/core/valuehelpers.h"

namespace {
constexpr const char* kReadingLow = "Abs:0.000  AD:0";
constexpr const char* kReadingHigh = "Abs:0.001  AD:1";
} // namespace

DataOptionControls dataOptionControls(DataOption option) {
    return {.date = option == DataOption::Delete, .status = option == DataOption::Transmission};
}

std::string nextReading(const std::string& reading) {
    return reading == kReadingLow ? kReadingHigh : kReadingLow;
}

CoefficientRefusal coefficientRefusal(const Coefficients& coefficients) {
    if (parseDecimal(coefficients.temperature) < -10.0f)
        return {"The temperature coefficient can't be less than -10!", CoefficientField::Temperature};
    const float pump = parseDecimal(coefficients.pump);
    if (pump > 1000.0f || pump <= 0.0f)
        return {"The pump coefficient setting invalid!", CoefficientField::Pump};
    if (parseDecimal(coefficients.absorbance) < 0.1f)
        return {"The ABS coefficient can't be less than 0.1!", CoefficientField::Absorbance};
    return {};
}

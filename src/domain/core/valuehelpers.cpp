/*
 * Turns numbers, codes and names into display text and reads typed text back into numbers. Output
 * goes through std::to_chars, which ignores locales, and input through the strto functions with an
 * explicit "C" locale, so a decimal comma in the process locale changes neither direction. Reading
 * comes in two kinds: the read functions report failure and leave the target untouched, while the
 * parse functions always return a number and fall back to 0 or a clamped value.
 */
#include "domain/core/valuehelpers.h"

#include "domain/core/testdefinition.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <locale.h>

namespace {

// The "C" locale, so that reading numbers does not follow the process locale.
locale_t cLocale() {
    // Created once, on the first call, and never freed, so the handle stays valid for every later
    // conversion.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// Largest magnitude that still rounds to a finite float: FLT_MAX plus half its last step.
constexpr double kFloatRoundingLimit = static_cast<double>(FLT_MAX) + 0x1p103;

} // namespace

std::string formatOneDecimal(float value) {
    // The largest float has 39 digits before the point; with sign, point and one decimal that is
    // 42 characters, so the conversion cannot run out of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    // to_chars writes no terminating zero, so the string has to be built from the end pointer it
    // returns.
    return std::string(buffer, result.ptr);
}

std::string formatInteger(int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string formatFixed(double value, int decimals) {
    // The worst case is 309 digits, a sign, a point and 17 decimals, 328 characters in all.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      std::clamp(decimals, 0, 17));
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : std::string();
}

std::string formatShortDecimal(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                      std::chars_format::general, 6);
    return std::string(buffer, result.ptr);
}

namespace {
// Accepts spaces and tabs only, so a line end after the number makes the read functions refuse the
// text.
bool onlyBlanksFrom(const char* p) {
    for (; *p; ++p)
        if (*p != ' ' && *p != '\t')
            return false;
    return true;
}
} // namespace

bool readWholeInteger(const std::string& text, int& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    // strtoll_l sets errno on overflow but does not clear it on success; a value left by an
    // earlier call would otherwise refuse a good number.
    errno = 0;
    const long long v = strtoll_l(begin, &end, 10, cLocale());
    // The range check is needed besides errno: 3000000000 fits a long long without error but not
    // an int.
    if (end == begin || errno != 0 || v < INT32_MIN || v > INT32_MAX || !onlyBlanksFrom(end))
        return false;
    value = static_cast<int>(v);
    return true;
}

bool readDecimal(const std::string& text, double& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double v = strtod_l(begin, &end, cLocale());
    // The limit itself is refused too: it lies halfway between FLT_MAX and the next step, and that
    // tie rounds to infinity.
    if (end == begin || !std::isfinite(v) || std::fabs(v) >= kFloatRoundingLimit || !onlyBlanksFrom(end))
        return false;
    value = v;
    return true;
}

bool readDecimal(const std::string& text, float& value) {
    double v = 0;
    if (!readDecimal(text, v))
        return false;
    value = static_cast<float>(v);
    return true;
}

std::string formatRoundTrip(double value, std::size_t plainLength) {
    char buffer[400]; // the plain digits of the largest double fit
    // Plain digits are tried first because the shortest form alone would turn 100000000 into
    // "1e+08".
    const auto plain = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (plain.ec == std::errc() && static_cast<std::size_t>(plain.ptr - buffer) <= plainLength)
        return std::string(buffer, plain.ptr);
    // Without a format, to_chars takes the shorter of plain and scientific. 1e20 becomes "1e+20",
    // but 1234567.89123, at 13 characters just over the default length, still comes out plain.
    const auto shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, shortest.ptr);
}

double widenAsWritten(float value) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    // Starts as the ordinary widening, which remains the result if from_chars cannot read the
    // text.
    double widened = value;
    std::from_chars(buffer, written.ptr, widened);
    return widened;
}

float parseDecimal(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, cLocale());
    // "12abc" gives 12, while "abc" and "1e39" give 0. The caller cannot tell that 0 from a typed
    // one; readDecimal can.
    if (end == begin || !std::isfinite(value) || std::fabs(value) >= kFloatRoundingLimit) {
        return 0.0f;
    }
    return static_cast<float>(value);
}

int parseInteger(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const long long value = strtoll_l(begin, &end, 0, cLocale());
    if (end == begin) {
        return 0;
    }
    // strtoll_l itself stops at the long long limits, so even longer numbers arrive here and are
    // clamped as well.
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<int>(value);
}

std::string testMethodText(int code) {
    switch (code) {
    case EndPoint:
        return "End-point";
    case FixedTime:
        return "Fixed-time";
    case Kinetics:
        return "Kinetics";
    default:
        return "Unknown";
    }
}

std::string blankMethodText(int code) {
    switch (code) {
    case NoBlank:
        return "No blank";
    case ReagentBlank:
        return "Reagent blank";
    case SampleBlank:
        return "Sample blank";
    default:
        return "Unknown";
    }
}

std::string sexText(int sex) {
    return sex == 1 ? "Female" : "Male";
}

std::string formatThreeDecimals(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    return std::string(buffer, result.ptr);
}

std::string formatLeftPadded(int value, int width) {
    std::string text = formatInteger(value);
    // The length is compared as a signed int, so a negative width adds nothing; text longer than
    // width is never cut.
    if (static_cast<int>(text.size()) < width) {
        text.append(static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string formatTwoDigits(int value) {
    std::string text = formatInteger(value);
    // A negative number already takes two characters with its sign, so only 0 to 9 get a zero.
    if (value >= 0 && value < 10) {
        text.insert(text.begin(), '0');
    }
    return text;
}

std::string trimBlanks(const std::string& text) {
    const char* blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    // Text made of blanks alone ends here; passing npos on to substr would throw.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

int letterCount(const std::string& text) {
    int letters = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++letters;
    return letters;
}

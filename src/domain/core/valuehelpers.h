#pragma once
#include <cstddef>
#include <string>

// Value-to-text helpers shared by every screen and report. All of them format and parse in
// the "C" locale, whatever the process locale is.

// The value as printf "%.1f" writes it.
std::string formatOneDecimal(float value);

// The value as printf "%d" writes it.
std::string formatInteger(int value);

// The value with that many decimals (0 to 17), as printf "%.*f" writes it.
std::string formatFixed(double value, int decimals);

// The value with up to six significant digits, as printf "%g" writes it.
std::string formatShortDecimal(float value);

// Reads a whole decimal integer (leading blanks skipped, blanks may follow); false when the
// text holds none, holds anything else, or holds one beyond the 32-bit range.
bool readWholeInteger(const std::string& text, int& value);

// Reads a decimal number (leading blanks skipped, blanks may follow) that fits a finite
// 32-bit float; false when the text holds none or anything else.
bool readDecimal(const std::string& text, float& value);

// The same, kept as the double the text reads as (still within the range of a finite 32-bit
// float, where the value is stored).
bool readDecimal(const std::string& text, double& value);

// The shortest text that reads back as the same double ("1234.5678", "987654.3", "0.1",
// "0.0001", "100000000"), in plain digits with a point while that takes at most
// `plainLength` characters, and in scientific notation ("1e+20") only beyond.
std::string formatRoundTrip(double value, std::size_t plainLength = 12);

// The double the shortest text of a float reads as: 12345.68f gives 12345.68, not
// 12345.6796875. Narrowed back to a float it is the same float again.
double widenAsWritten(float value);

// The leading decimal number of the text (leading blanks skipped, trailing characters
// ignored), narrowed to a 32-bit float. Text that is not a number, that reads as infinity or
// NaN, or whose value does not fit a finite 32-bit float reads as 0.
float parseDecimal(const std::string& text);

// The leading integer of the text with C base-0 rules ("0x10" is 16, "010" is 8); text that
// is not a number reads as 0; values beyond the 32-bit range are clamped to INT32_MIN/MAX.
int parseInteger(const std::string& text);

// "End-point", "Fixed-time", "Kinetics"; "Unknown" for any other code.
std::string testMethodText(int code);

// "No blank", "Reagent blank", "Sample blank"; "Unknown" for any other code.
std::string blankMethodText(int code);

// "Female" for 1, "Male" for any other value (not chosen included).
std::string sexText(int sex);

// The value as printf "%.3f" writes it.
std::string formatThreeDecimals(float value);

// The value as printf "%-*d" writes it: left-aligned, padded with blanks to width characters.
std::string formatLeftPadded(int value, int width);

// The value as printf "%02d" writes it.
std::string formatTwoDigits(int value);

// The text without the blanks (spaces, tabs, line ends) before and after it.
std::string trimBlanks(const std::string& text);

// How many letters a UTF-8 text holds (each multi-byte letter counts once).
int letterCount(const std::string& text);

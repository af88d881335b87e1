/*
 * Checks the conversions between numbers, codes and the texts shown or typed for them. Two ways of
 * reading numbers are held apart: the parse functions accept a leading number and fall back to 0,
 * whereas readDecimal refuses the whole text and leaves its target alone. Formatting comes in a
 * lossy form with one decimal and in a form that reads back to the same double.
 */
#include "domain/core/samplerecord.h"
#include "domain/core/valuehelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

struct DecimalCase {
    const char* text;
    float expected;
};

TEST(ValueHelpersTest, ParseDecimal) {
    // The longest leading number counts and the rest is ignored. Whatever is not a number, not
    // finite or too large for a float becomes 0, not the nearest limit. The last two rows mark
    // that edge: FLT_MAX itself passes, and the next step in the last digit gives 0.
    const DecimalCase cases[] = {
        {"2.5", 2.5f},
        {"  2.5abc", 2.5f},
        {"-3.89", -3.89f},
        {"219.525", 219.525f},
        {"1e3", 1000.0f},
        {"", 0.0f},
        {"abc", 0.0f},
        {".", 0.0f},
        {"inf", 0.0f},
        {"-INFINITY", 0.0f},
        {"nan", 0.0f},
        {"1e39", 0.0f},
        {"-1e39", 0.0f},
        {"1e400", 0.0f},
        {"3.4e38", 3.4e38f},
        {"1e-50", 0.0f},
        {"3.4028235e38", FLT_MAX},
        {"3.4028236e38", 0.0f},
    };
    for (const DecimalCase& c : cases) {
        const float value = parseDecimal(c.text);
        EXPECT_TRUE(std::isfinite(value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

struct IntegerCase {
    const char* text;
    int expected;
};

TEST(ValueHelpersTest, ParseInteger) {
    // The prefix chooses the base, so "010" is octal 8 and "0x10" is 16. In "09" the 9 is no octal
    // digit, so reading stops after the 0. Values out of range are held at the int32 limits,
    // unlike decimals, which turn to 0.
    const IntegerCase cases[] = {
        {"42", 42},
        {"  -7x", -7},
        {"010", 8},
        {"0x10", 16},
        {"09", 0},
        {"", 0},
        {"abc", 0},
        {"2147483647", INT32_MAX},
        {"99999999999", INT32_MAX},
        {"-99999999999", INT32_MIN},
        {"99999999999999999999999", INT32_MAX},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(parseInteger(c.text), c.expected) << c.text;
    }
}

TEST(ValueHelpersTest, FormatOneDecimalRoundsLikePrintf) {
    EXPECT_EQ(formatOneDecimal(219.525f), "219.5");
    EXPECT_EQ(formatOneDecimal(0.0f), "0.0");
    EXPECT_EQ(formatOneDecimal(3.89f), "3.9");
    // -2.25 is exact in binary and lies halfway, so the tie goes to the even digit 2.
    EXPECT_EQ(formatOneDecimal(-2.25f), "-2.2");
    EXPECT_EQ(formatOneDecimal(1746.0f), "1746.0");
    EXPECT_EQ(formatOneDecimal(0.05f), "0.1"); // 0.0500000007...
}

TEST(ValueHelpersTest, EditingRoundTripRoundsToOneDecimal) {
    // Text with one decimal loses the rest: 219.525 comes back as 219.5.
    EXPECT_EQ(parseDecimal(formatOneDecimal(219.525f)), 219.5f);
    EXPECT_EQ(parseInteger(formatInteger(-2000)), -2000);
    EXPECT_EQ(formatInteger(INT32_MIN), "-2147483648");
}

TEST(ValueHelpersTest, ADoubleReadsBackFromItsTextAsItself) {
    // Typed texts come back as typed, as long as they are written in the shortest form.
    for (const char* typed :
         {"1234.5678", "5.7000003", "0.1", "-0.5", "12", "0.30000000000000004", "1e+20"}) {
        double value = 0;
        ASSERT_TRUE(readDecimal(typed, value)) << typed;
        EXPECT_EQ(formatRoundTrip(value), typed);
        double again = 0;
        ASSERT_TRUE(readDecimal(formatRoundTrip(value), again));
        EXPECT_EQ(again, value) << typed;
    }
    // The 7 stands for a value already present. "1e39" is refused although a double could hold it,
    // because the limit is the float range.
    double value = 7;
    for (const char* refused : {"", "abc", "1.5x", "1e39"})
        EXPECT_FALSE(readDecimal(refused, value)) << refused;
    EXPECT_EQ(value, 7) << "a refused text changes nothing";

    // A stored float is shown as its own shortest text and narrows back to itself.
    for (const float stored : {12345.68f, 987654.3f, 5.7f, 0.1f, -3.25f, 1e-6f}) {
        // A plain cast of 12345.68f to double gives 12345.6796875, and that is what would be
        // shown. Widening by way of the shortest text gives 12345.68, which still narrows to the
        // same float.
        const double shown = widenAsWritten(stored);
        EXPECT_EQ(static_cast<float>(shown), stored);
        EXPECT_LE(formatRoundTrip(shown).size(), 12u) << formatRoundTrip(shown);
    }
    EXPECT_EQ(formatRoundTrip(widenAsWritten(12345.68f)), "12345.68");

    // Plain digits with a point, the program's own form, while they fit the field.
    for (auto [number, shown] : {std::pair{1e-4, "0.0001"}, std::pair{1e8, "100000000"},
                                std::pair{widenAsWritten(1e-6f), "0.000001"}, std::pair{1e20, "1e+20"},
                                std::pair{-2.5e-7, "-0.00000025"}})
        EXPECT_EQ(formatRoundTrip(number), shown) << shown;
}

TEST(ValueHelpersTest, IgnoresProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text behind the returned pointer.
    const std::string saved = previous != nullptr ? previous : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_NUMERIC, "fr_FR.UTF-8") == nullptr) {
        // Both attempts failed and so changed nothing, which means there is nothing to restore
        // before skipping.
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    EXPECT_EQ(formatOneDecimal(2.5f), "2.5");
    EXPECT_EQ(parseDecimal("2.5"), 2.5f);
    // The locale belongs to the whole process, so leaving it changed would affect the tests that
    // run afterwards.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ValueHelpersTest, CodeTexts) {
    EXPECT_EQ(testMethodText(0), "End-point");
    EXPECT_EQ(testMethodText(1), "Fixed-time");
    EXPECT_EQ(testMethodText(2), "Kinetics");
    EXPECT_EQ(testMethodText(3), "Unknown");
    EXPECT_EQ(testMethodText(-1), "Unknown");
    EXPECT_EQ(blankMethodText(0), "No blank");
    EXPECT_EQ(blankMethodText(1), "Reagent blank");
    EXPECT_EQ(blankMethodText(2), "Sample blank");
    EXPECT_EQ(blankMethodText(7), "Unknown");
    EXPECT_EQ(sexText(0), "Male");
    EXPECT_EQ(sexText(1), "Female");
    // An unknown sex code falls back to "Male", while unknown method codes give "Unknown".
    EXPECT_EQ(sexText(-1), "Male");
    EXPECT_EQ(sexText(2), "Male");
}

TEST(ValueHelpersTest, FlagRuleAndTexts) {
    EXPECT_EQ(flagFor(3.0f, 3.89f, 6.11f), 2);
    EXPECT_EQ(flagFor(7.0f, 3.89f, 6.11f), 1);
    EXPECT_EQ(flagFor(5.0f, 3.89f, 6.11f), 0);
    // Both limits belong to the normal range, so a value equal to either gets flag 0.
    EXPECT_EQ(flagFor(3.89f, 3.89f, 6.11f), 0);
    EXPECT_EQ(flagFor(6.11f, 3.89f, 6.11f), 0);
    // With value and limits all zero, neither comparison is strict enough to set a flag.
    EXPECT_EQ(flagFor(0.0f, 0.0f, 0.0f), 0);
    EXPECT_EQ(flagFor(5.0f, 6.0f, 4.0f), 2); // low is checked first
    EXPECT_EQ(flagText(1), "H");
    EXPECT_EQ(flagText(2), "L");
    EXPECT_EQ(flagText(0), "");
    EXPECT_EQ(flagText(3), "");
}

} // namespace

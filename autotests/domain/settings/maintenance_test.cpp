// The rules of the two maintenance panels: which controls an option shows, the alternating
// reading and the checks of the coefficients.
#include "domain/settings/maintenance.h"

#include <gtest/gtest.h>

TEST(DataMaintenance, OptionsShowTheirControls) {
    EXPECT_FALSE(dataOptionControls(DataOption::Backup).date);
    EXPECT_FALSE(dataOptionControls(DataOption::Import).status);
    EXPECT_TRUE(dataOptionControls(DataOption::Delete).date);
    EXPECT_FALSE(dataOptionControls(DataOption::Delete).status);
    EXPECT_TRUE(dataOptionControls(DataOption::Transmission).status);
    EXPECT_FALSE(dataOptionControls(DataOption::Transmission).date);
    EXPECT_FALSE(dataOptionControls(DataOption::None).date || dataOptionControls(DataOption::None).status);
}

TEST(InstrumentMaintenance, ReadingAlternatesFromAnyText) {
    EXPECT_EQ(nextReading(""), "Abs:0.000  AD:0");
    EXPECT_EQ(nextReading("Abs:0.000  AD:0"), "Abs:0.001  AD:1");
    EXPECT_EQ(nextReading("Abs:0.001  AD:1"), "Abs:0.000  AD:0");
    EXPECT_EQ(nextReading("typed"), "Abs:0.000  AD:0");
}

TEST(InstrumentMaintenance, CoefficientChecksInOrderAtTheirBoundaries) {
    const std::string temperature = "The temperature coefficient can't be less than -10!";
    const std::string pump = "The pump coefficient setting invalid!";
    const std::string absorbance = "The ABS coefficient can't be less than 0.1!";
    struct Case {
        Coefficients c;
        std::string message;
        CoefficientField field;
    };
    const Case cases[] = {
        {{}, "", CoefficientField::None},
        {{"1.000", "-10", "1.000"}, "", CoefficientField::None},
        {{"1.000", "-10.5", "1.000"}, temperature, CoefficientField::Temperature},
        {{"1000", "0.000", "1.000"}, "", CoefficientField::None},
        {{"1000.5", "0.000", "1.000"}, pump, CoefficientField::Pump},
        {{"0", "0.000", "1.000"}, pump, CoefficientField::Pump},
        {{"-3", "0.000", "1.000"}, pump, CoefficientField::Pump},
        {{"pump", "0.000", "1.000"}, pump, CoefficientField::Pump},
        {{"1.000", "warm", "1.000"}, "", CoefficientField::None},
        {{"1.000", "0.000", "0.1"}, "", CoefficientField::None},
        {{"1.000", "0.000", "0.05"}, absorbance, CoefficientField::Absorbance},
        {{"1.000", "0.000", "abs"}, absorbance, CoefficientField::Absorbance},
        // The temperature comes first, then the pump.
        {{"0", "-11", "0"}, temperature, CoefficientField::Temperature},
        {{"0", "0", "0"}, pump, CoefficientField::Pump},
    };
    for (const Case& c : cases) {
        const CoefficientRefusal refusal = coefficientRefusal(c.c);
        EXPECT_EQ(refusal.message, c.message) << c.c.pump << " " << c.c.temperature << " " << c.c.absorbance;
        EXPECT_EQ(refusal.field, c.field) << c.c.pump << " " << c.c.temperature << " " << c.c.absorbance;
    }
}

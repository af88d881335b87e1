// The rules of the two maintenance panels: which controls an option shows, the alternating
// reading and the checks of the coefficients.
#include "domain/settings/maintenance.h"

#include <gtest/gtest.h>

// Calls the maintenance rules directly, without a panel, and pins their answers at the edges. The
// option, reading and coefficient tests hand a function its input and compare what it returns. The
// deletion test instead fills a sample table and a list of QC results, deletes by one cut-off day
// and looks at what is left. The tests share no state, so they can run in any order.
TEST(DataMaintenance, OptionsShowTheirControls) {
    EXPECT_FALSE(dataOptionControls(DataOption::Backup).date);
    EXPECT_FALSE(dataOptionControls(DataOption::Import).status);
    EXPECT_TRUE(dataOptionControls(DataOption::Delete).date);
    EXPECT_FALSE(dataOptionControls(DataOption::Delete).status);
    EXPECT_TRUE(dataOptionControls(DataOption::Transmission).status);
    EXPECT_FALSE(dataOptionControls(DataOption::Transmission).date);
    EXPECT_FALSE(dataOptionControls(DataOption::None).date || dataOptionControls(DataOption::None).status);
}

// The next reading follows from the text passed in, not from a counter: the 0.000 reading leads to
// 0.001 and that one back, while an empty or typed text starts again at 0.000.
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
    // Each row lists pump, temperature and absorbance, though the temperature is checked first.
    // The limits themselves pass: -10, 1000 and 0.1. A text that is no number fares like 0, so
    // "warm" passes as a temperature while "pump" and "abs" are refused.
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

TEST(DataMaintenance, DeleteRemovesOnlyWhatIsDatedBeforeTheDay) {
    const std::int64_t day = startOfLocalDay(1'800'000'000);
    EXPECT_EQ(startOfLocalDay(day), day);
    EXPECT_EQ(startOfLocalDay(day + 86399), day);
    EXPECT_LE(1'800'000'000 - day, 86400);

    SampleTable samples;
    struct Case {
        const char* sn;
        std::int64_t tested, delivered;
        bool kept;
    };
    // A tested date decides when there is one: 6 goes although it was delivered after the day, and
    // 2 stays although it was delivered before. With tested at 0 the delivery date decides, so 4
    // goes and 5 stays. A date equal to the day is not before it.
    const Case cases[] = {
        {"1", day - 1, day - 1, false}, {"2", day, day - 5, true}, {"3", day + 5, 0, true},
        {"4", 0, day - 86400, false},   {"5", 0, day + 1, true},   {"6", day - 1, day + 1, false},
    };
    for (const Case& c : cases) {
        SampleRecord r;
        r.sampleSn = c.sn;
        r.testedDate = c.tested;
        r.deliverDate = c.delivered;
        samples.storeSample(r);
    }
    samples.storeResult("2", TestResult{"GLU", 5, 0.5f, 6, 3, 0});
    EXPECT_EQ(deleteSamplesBefore(samples, day), 3);
    for (const Case& c : cases)
        EXPECT_EQ(samples.find(c.sn) >= 0, c.kept) << c.sn;
    // Removing the neighbours must not cost a kept sample its results.
    EXPECT_EQ(samples.slot(samples.find("2")).resultCount, 1);

    TrainingRecords records;
    // The times are deliberately unsorted: day - 10 and day - 1 go, and the other three must keep
    // their relative order.
    for (std::int64_t t : {day - 10, day + 10, day - 1, day, day + 20})
        records.qcResults.push_back(QcResult{"GLU", 1, "B", 5, 4, 5, t, t});
    EXPECT_EQ(deleteQcResultsBefore(records, day), 2);
    std::vector<std::int64_t> left;
    for (const QcResult& r : records.qcResults)
        left.push_back(r.time);
    EXPECT_EQ(left, (std::vector<std::int64_t>{day + 10, day, day + 20}));
}

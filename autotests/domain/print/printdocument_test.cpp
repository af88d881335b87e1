// The strip reports: every line at its y on a page 384 pixels wide.
#include "domain/print/printdocument.h"

#include "domain/core/samplerecord.h"
#include "domain/core/testdefinition.h"
#include "domain/core/testtable.h"
#include "reportfixture.h"
#include "domain/records/calibrationrecord.h"
#include "domain/records/qcrecord.h"

#include "support/localdate.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Concentration and absorbance keep their defaults, so a test that prints a value has to set it;
// the GLU row further down shows 0.000 for that reason.
TestResult result(const char* name, float lower, float upper, int flag) {
    TestResult r;
    r.testName = name;
    r.refLower = lower;
    r.refUpper = upper;
    r.flag = flag;
    return r;
}

// The left and top of every text, with the text.
struct Placed {
    std::string text;
    int x;
    int y;
    friend bool operator==(const Placed&, const Placed&) = default;
};
// The order of drawing is kept, so comparing the returned vector checks the sequence of the texts
// as well as their places. Right and bottom edges are dropped.
std::vector<Placed> placed(const DrawLog& log) {
    std::vector<Placed> out;
    for (const DrawnText& t : log.texts) {
        out.push_back(Placed{t.text, t.rect.left, t.rect.top});
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Placed. Without it a failed comparison would print raw bytes.
void PrintTo(const Placed& p, std::ostream* os) {
    *os << "{\"" << p.text << "\", " << p.x << ", " << p.y << "}";
}

// The parentheses matter: with braces the initializer-list constructor would win and give two
// characters, the one with code 61 and a dash.
const std::string Dashes61(61, '-');
const std::string Dashes64(64, '-');

// GoogleTest builds a new fixture for each test, so previews start empty. services has to be
// declared before document, because members are initialised in that order and document is
// constructed from it.
struct StripFixture : ::testing::Test {
    FakeReportServices services;
    PrintDocument document{services};
    // Needs at least one preview, since back() on an empty vector is undefined. The reference
    // points into previews, so fetch it again after another report is shown: the vector may have
    // moved its elements.
    const DrawLog& shown() const { return services.previews.back().drawing; }
};

} // namespace

// With two results the rows stand at 270 and 300, and the page is 510 + 2 * 30 = 570 high.
TEST_F(StripFixture, TestReportPutsEveryLineAtItsY) {
    SampleRecord sample;
    sample.sampleSn = "1";
    sample.patientName = "Ann";
    sample.sex = 1;
    sample.age = 7;
    sample.bedNo = "12";
    sample.refBy = "Dr A";
    sample.testedBy = "Dr B";
    sample.testedDate = localTime(2026, 1, 5);
    // Slot 1 deleted: the results of slots 0 and 2 take rows 0 and 1.
    sample.results[0] = result("GLU", 3.89f, 6.11f, FlagLow);
    sample.results[2] = result("TP", 60.0f, 80.0f, FlagNone);
    sample.results[2].concentration = 71.25f;
    // This is the number of results held, not the highest slot in use: a loop that stopped at
    // index 2 would lose TP.
    sample.resultCount = 2;
    document.printTestReport("City Hospital", sample, 1);

    ASSERT_EQ(services.previews.size(), 1u);
    EXPECT_EQ(services.previews[0].width, 384);
    EXPECT_EQ(services.previews[0].height, 570);
    // A centred title starts at 192 minus half its box, in integer arithmetic: 13 characters give
    // 15 * 13 = 195, half is 97, so x is 95. Limits are rounded to one decimal, 3.89 to 3.9, while
    // the concentration has three.
    const std::vector<Placed> expected{
        {"City Hospital", 192 - (13 + 2) * 13 / 2, 0},
        {"Test Report", 192 - (11 + 2) * 13 / 2, 30},
        {"Sample SN: 1", 0, 90},
        {"Name: Ann", 0, 120},
        {"Sex: Female         Age: 7   ", 0, 150},
        {"Bed NO.: 12", 0, 180},
        {Dashes61, 0, 210},
        {"Project     Result            Ref Range", 0, 225},
        {Dashes61, 0, 240},
        {"GLU", 0, 270},
        {"0.000", 84, 270},
        {"3.9-6.1", 216, 270},
        {"L", 360, 270},
        {"TP", 0, 300},
        {"71.250", 84, 300},
        {"60.0-80.0", 216, 300},
        {"", 360, 300},
        {"Deliver Doctor: Dr A", 0, 360},
        {"Test Doctor: Dr B", 0, 390},
        {"Signature: ", 0, 420},
        {"Test Date: 01-05-2026", 0, 450},
    };
    EXPECT_EQ(placed(shown()), expected);
}

// Without result rows the lines below the table move up by the 60 pixels that two rows take in the
// test above: Deliver Doctor goes from 360 to 300.
TEST_F(StripFixture, TestReportWithoutResults) {
    SampleRecord sample;
    sample.sampleSn = "2";
    sample.age = 1234;
    document.printTestReport("", sample, 1);
    EXPECT_EQ(services.previews.at(0).height, 510);
    EXPECT_EQ(findPrefix(shown(), "Deliver Doctor:")->rect.top, 300);
    // The match is exact, so it also checks the padding: four digits fill the field in which the
    // age 7 above is followed by three blanks.
    EXPECT_NE(findText(shown(), "Sex: Male         Age: 1234"), nullptr);
}

// No preview records the size here, so the height is read from the canvas itself. It shows that
// the page was laid out although nothing was displayed.
TEST_F(StripFixture, FlagZeroComposesWithoutShowing) {
    SampleRecord sample;
    document.printTestReport("", sample, 0);
    EXPECT_TRUE(services.previews.empty());
    EXPECT_EQ(document.canvas().pageHeight(), 510);
}

TEST_F(StripFixture, EndPointParameterReport) {
    TestTable tests;
    tests.fillDefaults();
    TestDefinition glu = tests.slot(tests.find("GLU"));
    // Gives the factor line a known number to print, 219.500 with three decimals.
    glu.factor = 219.5f;
    document.printTestParameterReport(glu, 1);
    const DrawLog& log = shown();
    EXPECT_EQ(services.previews[0].height, 700 + 30 * 1);
    // This title is not centred as in the other reports: for 14 characters centring would give 192
    // - 16 * 13 / 2 = 88.
    EXPECT_EQ(findText(log, "Test Parameter")->rect.left, 120);
    // The list holds the complete report, because whole vectors are compared below: one more line
    // at the end would fail the test too. The single standard has its row at 630 and adds 30 to
    // the page height.
    const std::vector<Placed> expectedStart{
        {"Test Parameter", 120, 0},
        {"Test Name: GLU", 0, 60},
        {"Test Method: End-point", 0, 90},
        {"Primary Wavelength:   620", 0, 120},
        {"Secondary Wavelength: None", 0, 150},
        {"Sample Vol(ul): 50  ", 0, 180},
        {"Reagent Vol(ul): 2000", 0, 210},
        {"Aspirate Vol(ul): 500 ", 0, 240},
        {"Delay Time(s): 5   ", 0, 270},
        {"Test Time(s):  ---", 0, 300},
        {"Factor: 219.500", 0, 330},
        {"Unit: mmol/L", 0, 360},
        {"Temperature: R.T.", 0, 390},
        {"Reference Range: 3.9-6.1", 0, 420},
        {"Linear Range: 0.000-140.000", 0, 450},
        {"Cali Parameter", 0, 510},
        {"Calibrate Method: Linear", 0, 540},
        {"Repeat Times: 1", 0, 570},
        {"No. of Standard: 1", 0, 600},
        {"Standard Conc. 1: 2.000mmol/L", 0, 630},
    };
    EXPECT_EQ(placed(log), expectedStart);
}

TEST_F(StripFixture, KineticsParameterReportEndsAtTheLineError) {
    TestTable tests;
    tests.fillDefaults();
    TestDefinition chol = tests.slot(tests.find("CHOL"));
    // With the non-linear method the factor line is expected to read Multi-Factor in place of a
    // number.
    chol.calibrationMethod = NonLinear;
    document.printTestParameterReport(chol, 1);
    const DrawLog& log = shown();
    EXPECT_EQ(services.previews[0].height, 540);
    EXPECT_EQ(findText(log, "Test Time(s): 10  ")->rect.top, 300);
    EXPECT_EQ(findText(log, "Factor: Multi-Factor")->rect.top, 330);
    EXPECT_EQ(log.texts.back().text, "Line Error: 15.0%");
    EXPECT_EQ(log.texts.back().rect.top, 480);
    // The calibration part of the end-point report has to be absent, which goes with the shorter
    // page of 540.
    EXPECT_EQ(findText(log, "Cali Parameter"), nullptr);
}

TEST_F(StripFixture, CalibrationReport) {
    const std::optional<CalibrationRecord> chol = builtInCalibration("CHOL", localTime(2026, 1, 5));
    ASSERT_TRUE(chol);
    document.printCalibrationReport(*chol, 1);
    const DrawLog& log = shown();
    EXPECT_EQ(services.previews[0].height, 390);
    // The factor 40.0 is the concentration of the only standard over its absorbance, 2.0 / 0.05.
    // The closing rule follows the last row by 30, here 240 + 30.
    const std::vector<Placed> expected{
        {"Calibration Records", 192 - (19 + 2) * 13 / 2, 0},
        {"Date: 01-05-2026", 0, 60},
        {"Project Name: CHOL", 0, 90},
        {"Factor: 40.0", 0, 120},
        {"Calibration Method: Linear", 0, 150},
        {Dashes64, 0, 180},
        {"Index     Abs      Conc.", 0, 195},
        {Dashes64, 0, 210},
        {" 1", 0, 240},
        {"0.050", 96, 240},
        {"2.0", 216, 240},
        {Dashes64, 0, 270},
    };
    EXPECT_EQ(placed(log), expected);
}

// Five records split into three on the left and two on the right, so three rows set the height:
// 450 + 90 = 540. They are passed oldest first and printed from the last one back, down the left
// column and then the right.
TEST_F(StripFixture, QcReportFillsTwoColumnsNewestFirst) {
    std::vector<QcRecord> records(20);
    for (int k = 0; k < 20; ++k) {
        // Only material index 1 is filled; the report prints it as QC Material 2.
        QcRecordEntry& e = records[static_cast<std::size_t>(k)].entries[1];
        e.batchNo = "A2";
        e.result = 100.0f + static_cast<float>(k);
        e.date = localTime(2026, 1, 1 + k);
    }
    TestDefinition test;
    test.name = "CHOL";
    test.primaryWavelength = "505";
    // The first argument appears nowhere in the expected texts. Mean and deviation are passed in,
    // and the CV comes from them: 1.5 / 102 * 100 = 1.471.
    document.printQcReport("ignored", records[0].entries[1].date, records[4].entries[1].date,
                           std::span(records).first(5), 5, test, 1, 102.0f, 1.5f, "Result: under control", 1);
    const DrawLog& log = shown();
    EXPECT_EQ(services.previews.back().height, 450 + 30 * 3);
    const std::vector<Placed> expected{
        {"QC Records", 192 - (10 + 2) * 13 / 2, 0},
        {"Date: 01-01-2026--01-05-2026", 0, 60},
        {"Test Name: CHOL", 0, 90},
        {"Main Wavelength: 505", 0, 120},
        {"QC Material:  2", 0, 150},
        {"Batch No.:     A2", 0, 180},
        {"Result: under control", 0, 210},
        {Dashes64, 0, 240},
        {"Date     Result       Date   Result", 0, 255},
        {Dashes64, 0, 270},
        {"01-05   104.0", 0, 300},
        {"01-04   103.0", 0, 330},
        {"01-03   102.0", 0, 360},
        {"01-02   101.0", 180, 300},
        {"01-01   100.0", 180, 330},
        {"Avg: 102.000", 0, 420},
        {"SD: 1.500   CV: 1.471%", 0, 450},
    };
    EXPECT_EQ(placed(log), expected);

    // Twenty records make ten rows, 450 + 30 * 10 = 750. The mean of zero leaves no valid divisor
    // for the CV, and the line then shows 99999.999%.
    document.printQcReport("", 0, 0, records, 20, test, 0, 0.0f, 0.0f, "", 1);
    EXPECT_EQ(services.previews.back().height, 750);
    EXPECT_NE(findText(shown(), "SD: 0.000   CV: 99999.999%"), nullptr);

    // The span still holds twenty records; the count of 1 limits what is printed.
    document.printQcReport("", 0, 0, records, 1, test, 0, 1.0f, 0.0f, "", 1);
    EXPECT_EQ(findPrefix(shown(), "01-01")->rect.left, 0) << "one record stands alone on the left";
}

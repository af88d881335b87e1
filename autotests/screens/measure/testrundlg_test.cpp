// The test screen driven end to end through the automation interface, mostly under virtual
// time: what it shows, how long each measurement lasts, the calibration and QC runs, and what
// a run leaves in the sample table.
#include "support/driver.h"

#include "domain/core/valuehelpers.h"
#include "domain/measure/measurementmessage.h"
#include "domain/measure/photometer.h"
#include "ids/app.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "platform/dialog.h"

#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <vector>

using namespace drive;
using ::testing::ElementsAre;

namespace {

// Rows of the default test list.
constexpr int kAbsRow = 0;
constexpr int kCholRow = 1;
constexpr int kGluRow = 2;
constexpr int kTgRow = 3;

// An answer that lacks the "ok" field reads as false, just as a refused command does, so a test
// cannot tell the two apart here.
bool ok(const QJsonObject& answer) {
    return answer.value("ok").toBool();
}

QJsonObject focus(AutomationClient& c, int id) {
    return send(c, "{\"op\":\"focus\",\"id\":" + std::to_string(id) + "}");
}
// The value is pasted into the JSON text without escaping, so it must hold no quote or backslash.
// The tests pass digits or nothing at all.
QJsonObject setText(AutomationClient& c, int id, const std::string& value) {
    return send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(id) + ",\"text\":\"" + value + "\"}");
}
// The template test passes index 1 before it selects a row in the template list.
QJsonObject selectTab(AutomationClient& c, int index) {
    return send(c, "{\"op\":\"select\",\"id\":1262,\"index\":" + std::to_string(index) + "}");
}
// The answer is a snapshot: "points" holds the curve, "texts" the axis labels in drawing order and
// "xMax" the end of the time axis.
QJsonObject chart(AutomationClient& c) {
    return send(c, R"({"op":"chart","id":1136})");
}

// Fetches the window anew at each call, so it follows a running measurement, while a QJsonObject
// kept from topWindow stays as it was. It reads whichever window is on top, so a message box has
// to be answered first.
std::string promptText(AutomationClient& c) {
    return text(topWindow(c), testrun::Prompt);
}

// The reaction chart's points as (x, y) pairs.
std::vector<std::pair<double, double>> points(const QJsonObject& chartAnswer) {
    std::vector<std::pair<double, double>> out;
    for (const QJsonValue p : chartAnswer.value("points").toArray())
        out.emplace_back(p.toArray().at(0).toDouble(), p.toArray().at(1).toDouble());
    return out;
}
// Serves the tests as a clock that does not depend on the prompt: a measurement adds one point for
// second 0 and one for each further second, so a curve that has reached second 5 has 6 points.
std::size_t pointCount(AutomationClient& c) {
    return points(chart(c)).size();
}

// Program started, self-test done, the test screen open on that row of the test list.
void openOn(AutomationClient& c, int row) {
    // The self-test has to be over before the test screen can be opened. The screen then waits for
    // distilled water, which is why nearly every test goes on with a measurement of
    // kDistilledWaterMs.
    finishStartup(c);
    openTestScreen(c, row);
}

// Presses "Aspirate Key Down" and lets ms of program time pass.
void measure(AutomationClient& c, int ms) {
    // A refused press fails the test but does not end it. Time is counted from the press, so
    // measure(c, 1000) stops one second into the measurement and a later wait supplies the rest.
    EXPECT_TRUE(ok(click(c, testrun::Aspirate)));
    wait(c, ms);
}

// Distilled water always takes 6 s; a measurement of N seconds is done (N + 1) s after it starts.
constexpr int kDistilledWaterMs = 6000;
// Readings are taken at seconds 0 to N, and the end comes one second after the last. For GLU, N =
// 5 gives six readings and 6000 ms; for CHOL, N = 20 gives 21 readings and 21000 ms.
int doneAfterMs(int seconds) {
    return (seconds + 1) * 1000;
}

// Yields null when the table has no such number, which is how the tests show that nothing was
// stored. Otherwise the pointer leads into the live table, not to a copy, so it shows later
// changes and has to be looked up again if the slot is given to another sample.
const SampleRecord* sampleWithSn(AnalyzerApp& app, const std::string& sn) {
    const int slot = app.state().samples.find(sn);
    return slot < 0 ? nullptr : &app.state().samples.slot(slot);
}

// Walks the whole results array, whatever resultCount says, and takes the first match. A test that
// cares about the count has to check resultCount as well.
const TestResult* resultNamed(const SampleRecord& record, const std::string& test) {
    for (const TestResult& r : record.results)
        if (r.testName == test)
            return &r;
    return nullptr;
}

} // namespace

// Follows one complete run: the freshly opened screen, the screen during and after distilled
// water, then sample 1 and its record. The built-in photometer reads 0 here, so the values are
// predictable and the test is about the sequence of states.
TEST(TestRunScreen, GluRunsDistilledWaterThenSampleOneAndStoresItsResult) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openOn(c, kGluRow);
        const QJsonObject opened = topWindow(c);
        EXPECT_EQ(opened.value("dialog").toInt(), dlg::TestRun);
        EXPECT_EQ(text(opened, testrun::TestName), "[GLU]");
        EXPECT_EQ(text(opened, testrun::SecondRowLabel), "Wavelength: ");
        EXPECT_EQ(text(opened, testrun::SecondRowValue), "620");
        EXPECT_FALSE(visible(opened, testrun::FirstRowLabel));
        EXPECT_FALSE(visible(opened, testrun::FirstRowValue));
        EXPECT_EQ(text(opened, testrun::TempValue), "R.T.");
        EXPECT_EQ(text(opened, testrun::BlankValue), "No blank");
        EXPECT_EQ(text(opened, testrun::MethodValue), "End-point");
        // The screen rounds to one decimal while the full values are kept: the factor 219.525
        // shows as 219.5, and the limits 6.11 and 3.89 show as 6.1 and 3.9.
        EXPECT_EQ(text(opened, testrun::FactorValue), "219.5");
        EXPECT_EQ(text(opened, testrun::UpperValue), "6.1");
        EXPECT_EQ(text(opened, testrun::LowerValue), "3.9");
        EXPECT_EQ(text(opened, testrun::Prompt), "Please aspirate distilled water!");
        EXPECT_EQ(text(opened, testrun::SampleSn), "1");
        // Calibration and QC stay locked until distilled water has been measured, and Stop has
        // nothing to stop yet.
        for (int id : {testrun::Stop, testrun::Calib, testrun::Qc})
            EXPECT_FALSE(enabled(opened, id)) << id;
        EXPECT_TRUE(visible(opened, testrun::Aspirate));

        measure(c, 1000);
        const QJsonObject during = topWindow(c);
        EXPECT_EQ(text(during, testrun::Prompt), "Distilled water testing...");
        EXPECT_EQ(text(during, testrun::Object), "distilled water");
        EXPECT_EQ(text(during, testrun::Abs), "Abs: 0.000");
        EXPECT_TRUE(enabled(during, testrun::Stop));
        // While a measurement runs, the test, its parameters and the sample number must not change
        // under it, so these controls are locked and Stop is the one enabled here.
        for (int id : {testrun::Calib, testrun::Qc, testrun::TestButton, testrun::Para, testrun::SampleSn})
            EXPECT_FALSE(enabled(during, id)) << id;
        // Aspirate is hidden rather than disabled, so the tests ask for its visibility and not for
        // its enabled state.
        EXPECT_FALSE(visible(during, testrun::Aspirate));

        // One second has passed in measure, so this brings the total to exactly 6000 ms, the
        // moment at which the measurement ends.
        wait(c, kDistilledWaterMs - 1000);
        const QJsonObject done = topWindow(c);
        EXPECT_EQ(text(done, testrun::Prompt), "Please aspirate Sample1");
        EXPECT_EQ(text(done, testrun::Abs), "Abs: 0.000");
        EXPECT_EQ(text(done, testrun::Conc), "Conc: 0.000");
        EXPECT_FALSE(enabled(done, testrun::Stop));
        for (int id : {testrun::Calib, testrun::Qc, testrun::TestButton, testrun::Para, testrun::SampleSn})
            EXPECT_TRUE(enabled(done, id)) << id;
        EXPECT_TRUE(visible(done, testrun::Aspirate));

        // Reset to 5 s and six readings: the curve lies on the middle line of a 0-5 s axis.
        const QJsonObject curve = chart(c);
        EXPECT_THAT(points(curve),
                    ElementsAre(std::pair{0.0, 0.0}, std::pair{1.0, 0.0}, std::pair{2.0, 0.0},
                                std::pair{3.0, 0.0}, std::pair{4.0, 0.0}, std::pair{5.0, 0.0}));
        std::vector<std::string> texts;
        for (const QJsonValue t : curve.value("texts").toArray())
            texts.push_back(t.toObject().value("text").toString().toStdString());
        EXPECT_THAT(texts,
                    ElementsAre("(s)", "(Abs)", "0", "1", "2", "3", "4", "5", "-0.300A", "0.000A", "0.300A"));

        measure(c, 1000);
        EXPECT_EQ(promptText(c), "Sample 1 testing...");
        EXPECT_EQ(text(topWindow(c), testrun::Object), "Sample 1");
        // 1000 ms and 5000 ms make the 6000 ms of a GLU sample, the same as doneAfterMs(5).
        wait(c, 5000);
        const QJsonObject next = topWindow(c);
        EXPECT_EQ(text(next, testrun::Prompt), "Please aspirate Sample2");
        // The number moves on by itself when a sample is done, so the operator can aspirate again
        // without typing.
        EXPECT_EQ(text(next, testrun::SampleSn), "2");

        const SampleRecord* record = sampleWithSn(app, "1");
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->resultCount, 1);
        const TestResult* glu = resultNamed(*record, "GLU");
        ASSERT_NE(glu, nullptr);
        EXPECT_EQ(glu->concentration, 0.0f);
        EXPECT_EQ(glu->absorbance, 0.0f);
        // The flag is not evidence that the limits were compared. Here 0 lies below 3.89, but the
        // next test stores about 109.76, far above 6.11, and expects the same flag.
        EXPECT_EQ(glu->flag, FlagLow);
        EXPECT_EQ(flagText(glu->flag), "L");
        // Rounding belongs to the display: the record keeps 3.89, which the next check confirms,
        // and formatting turns it into 3.9.
        EXPECT_EQ(formatOneDecimal(glu->refLower), "3.9");
        EXPECT_FLOAT_EQ(glu->refLower, 3.89f);
        EXPECT_FLOAT_EQ(glu->refUpper, 6.11f);
        // Sample 2 has been offered in the prompt but not measured. A record comes into being with
        // a finished result, not with the number.
        EXPECT_EQ(sampleWithSn(app, "2"), nullptr);
    });
}

// A sample that reads 0.1 A more every second (distilled water reads 0).
class RisingSamplePhotometer : public Photometer {
public:
    // The value depends on the second alone, with no state between calls, so a repeated
    // measurement gives the same curve. Second 3 reads 0.3 A and second 5, the last of a GLU
    // sample, reads 0.5 A. Anything that is not a sample, standards and QC materials included,
    // reads 0.
    PhotometerReading read(const TestDefinition&, const Aspiration& aspiration, int second) override {
        const bool sample = aspiration.kind == AspiratedKind::Sample;
        return {sample ? 0.1f * static_cast<float>(second) : 0.0f, std::nullopt};
    }
};

// With readings that differ from second to second, this shows that the screen follows the current
// reading, that the result comes from the last one, and that the chart, the text lines and the
// record agree.
TEST(TestRunScreen, TheScreenShowsAndStoresWhatItsPhotometerReads) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        // Put in place before the screen opens, so that distilled water is already read by it. The
        // application takes over ownership through the unique_ptr.
        app.setPhotometer(std::make_unique<RisingSamplePhotometer>());
        openOn(c, kGluRow);
        measure(c, kDistilledWaterMs);
        measure(c, 3000);
        EXPECT_EQ(text(topWindow(c), testrun::Abs), "Abs: 0.300"); // the reading at second 3
        // Completes the 6000 ms of the sample. The last reading was taken at second 5, so the line
        // stops at 0.500 and does not reach 0.600.
        wait(c, 3000);
        const QJsonObject done = topWindow(c);
        EXPECT_EQ(text(done, testrun::Abs), "Abs: 0.500");
        EXPECT_EQ(text(done, testrun::Conc), "Conc: 109.762"); // 0.5 A x 219.525 in float, 109.76249...

        // The axis follows the readings beyond 0.3 A in whole steps: at 0.4 A it moves to the
        // centre 0.2 A (the nearest 0.1 A) and 0.3 A each way, which still holds 0.5 A.
        const QJsonObject curve = chart(c);
        // The y values are compared exactly, not within a tolerance. This works because the
        // readings are floats widened to double, and the float products 0.1f x 2 to 0.1f x 5 round
        // to the same floats as the literals 0.2f to 0.5f.
        EXPECT_THAT(points(curve),
                    ElementsAre(std::pair{0.0, 0.0}, std::pair{1.0, 0.1f}, std::pair{2.0, 0.2f},
                                std::pair{3.0, static_cast<double>(0.3f)}, std::pair{4.0, 0.4f},
                                std::pair{5.0, 0.5f}));
        std::vector<std::string> texts;
        for (const QJsonValue t : curve.value("texts").toArray())
            texts.push_back(t.toObject().value("text").toString().toStdString());
        // Only the three labels of the absorbance axis matter here: 0.2 - 0.3, 0.2 and 0.2 + 0.3.
        // The time axis is left to the test before this one.
        EXPECT_THAT(texts, ::testing::IsSupersetOf({"-0.100A", "0.200A", "0.500A"}));

        const SampleRecord* record = sampleWithSn(app, "1");
        ASSERT_NE(record, nullptr);
        const TestResult* glu = resultNamed(*record, "GLU");
        ASSERT_NE(glu, nullptr);
        EXPECT_FLOAT_EQ(glu->absorbance, 0.5f);
        EXPECT_FLOAT_EQ(glu->concentration, 0.5f * 219.525f);
        EXPECT_EQ(glu->flag, FlagLow); // the demonstration rules flag every result low
    });
}

// How long distilled water and a sample take, counted in ticks (points of the curve), and
// what the absorbance line shows after each.
struct LengthCase {
    // Used as the suffix of the generated test name, so it has to be unique within the suite and
    // made of letters, digits or underscores.
    const char* name;
    int row;
    // The second of the last reading, not the time until the end: the curve gets sampleSeconds + 1
    // points and the measurement ends at doneAfterMs(sampleSeconds).
    int sampleSeconds;
    // True if the finished sample is shown as a change per minute, with the rate marker visible,
    // instead of a plain absorbance.
    bool showsRate;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the same namespace as
// the struct. Without it, a failure would print the parameter as raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os) {
    *os << c.name;
}

class TestRunLength : public ::testing::TestWithParam<LengthCase> {};

// Each end is checked from both sides, 1 ms before it is due and exactly on it, so a measurement
// that is too short fails as surely as one that is too long. Such precision is possible only under
// virtual time.
TEST_P(TestRunLength, DistilledWaterTakesSixTicksAndASampleItsOwnLength) {
    const LengthCase& p = GetParam();
    runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        openOn(c, p.row);
        // At 5999 ms the readings of seconds 0 to 5 are in, which makes six points, yet the
        // measurement still counts as running.
        measure(c, kDistilledWaterMs - 1);
        EXPECT_EQ(promptText(c), "Distilled water testing...");
        EXPECT_EQ(pointCount(c), 6u);
        wait(c, 1);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample1");
        EXPECT_EQ(text(w, testrun::Abs), "Abs: 0.000");
        EXPECT_FALSE(visible(w, testrun::RateMarker));

        // For CHOL this is 20999 ms: 21 points are drawn and the axis ends at 20, but the prompt
        // and the rate marker must not have changed yet.
        measure(c, doneAfterMs(p.sampleSeconds) - 1);
        w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Sample 1 testing...");
        EXPECT_FALSE(visible(w, testrun::RateMarker));
        EXPECT_EQ(pointCount(c), static_cast<std::size_t>(p.sampleSeconds + 1));
        // The axis ends at the last reading, not at the end of the measurement one second later.
        EXPECT_EQ(chart(c).value("xMax").toDouble(), p.sampleSeconds);
        wait(c, 1);
        w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample2");
        // The comparison is exact, so the leading spaces of the rate line are part of what is
        // expected.
        EXPECT_EQ(text(w, testrun::Abs), p.showsRate ? "      A/min: 0.000" : "Abs: 0.000");
        EXPECT_EQ(visible(w, testrun::RateMarker), p.showsRate);
        // The end of a measurement is a message of its own and adds no point: the count is the
        // same as 1 ms earlier.
        EXPECT_EQ(pointCount(c), static_cast<std::size_t>(p.sampleSeconds + 1));
    });
}

// The three rows cover three lengths, ending after 6, 21 and 11 seconds. CHOL is the one among
// them that shows a rate.
INSTANTIATE_TEST_SUITE_P(Tests, TestRunLength,
                         ::testing::Values(LengthCase{"GLU", kGluRow, 5, false},
                                           LengthCase{"CHOL", kCholRow, 20, true},
                                           LengthCase{"ABS", kAbsRow, 10, false}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// One screen is reused for both tests, so rows hidden for ABS would stay hidden for GLU if loading
// a test did not bring them back.
TEST(TestRunScreen, AbsHidesMethodAndLimitRowsUntilAnotherTestIsLoaded) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openOn(c, kAbsRow);
        // Labels are listed along with their values, because a label left standing beside a hidden
        // value would be a fault too. The same list is used for both directions.
        const std::vector<int> methodAndLimits{
            testrun::MethodValue, testrun::MethodLabel, testrun::FactorValue, testrun::FactorLabel,
            testrun::UpperValue,  testrun::UpperLabel,  testrun::LowerValue,  testrun::LowerLabel};
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, testrun::TestName), "[ABS]");
        EXPECT_EQ(text(w, testrun::SecondRowLabel), "Wavelength: ");
        EXPECT_EQ(text(w, testrun::SecondRowValue), "340");
        EXPECT_EQ(text(w, testrun::TempValue), "R.T.");
        EXPECT_EQ(text(w, testrun::BlankValue), "No blank");
        for (int id : methodAndLimits)
            EXPECT_FALSE(visible(w, id)) << id;
        EXPECT_FALSE(visible(w, testrun::FirstRowLabel));
        EXPECT_FALSE(visible(w, testrun::FirstRowValue));

        // "Test..." loads GLU on the same screen: the rows come back.
        click(c, testrun::TestButton);
        selectRows(c, selecttest::TestList, std::to_string(kGluRow));
        // Button 1 accepts the selection, closes Select Test and loads the test into the screen
        // underneath.
        click(c, 1);
        w = topWindow(c);
        EXPECT_EQ(text(w, testrun::TestName), "[GLU]");
        for (int id : methodAndLimits)
            EXPECT_TRUE(visible(w, id)) << id;
        EXPECT_EQ(text(w, testrun::MethodValue), "End-point");
        EXPECT_EQ(text(w, testrun::SecondRowValue), "620");
    });
}

// Stop has to end the measurement for good. The test waits past the time at which the sample would
// have finished and then measures again, to see that neither the table nor the sample number has
// moved.
TEST(TestRunScreen, StopDuringASampleStoresNothingAndKeepsTheNumber) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openOn(c, kGluRow);
        measure(c, kDistilledWaterMs);
        measure(c, 2000);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Sample 1 testing...");
        EXPECT_FALSE(visible(w, testrun::Aspirate));
        // A hidden button refuses the press of the automation as well, so a second measurement
        // cannot be started over a running one.
        EXPECT_FALSE(ok(click(c, testrun::Aspirate)));

        EXPECT_TRUE(ok(click(c, testrun::Stop)));
        w = topWindow(c);
        // The prompt after Stop names no sample number, unlike the "Please aspirate Sample1" that
        // follows a finished distilled-water run.
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate sample!");
        EXPECT_EQ(text(w, testrun::SampleSn), "1");
        EXPECT_TRUE(visible(w, testrun::Aspirate));
        EXPECT_FALSE(enabled(w, testrun::Stop));
        for (int id : {testrun::Calib, testrun::Qc, testrun::TestButton, testrun::Para, testrun::SampleSn})
            EXPECT_TRUE(enabled(w, id)) << id;
        // Counted after Stop, so that the comparison below shows growth after the stop and nothing
        // else.
        const std::size_t ticksAtStop = pointCount(c);

        // The sample had 4 s left, so 10 s go well past its end. A worker that had kept running
        // would by now have added points, changed the prompt and stored a result.
        wait(c, 10000);
        w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate sample!");
        EXPECT_EQ(pointCount(c), ticksAtStop);
        EXPECT_EQ(sampleWithSn(app, "1"), nullptr);

        // The next measurement counts as a blank: it asks for the same sample again.
        measure(c, doneAfterMs(5));
        w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample1");
        EXPECT_EQ(text(w, testrun::SampleSn), "1");
        EXPECT_EQ(sampleWithSn(app, "1"), nullptr);
    });
}

// Steps through a whole template without measuring anything: the button moves on even though
// distilled water is still awaited.
TEST(TestRunScreen, LiverFunctionTemplateRunsItsTestsInOrder) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        click(c, mainmenu::TestButton);
        selectTab(c, 1);
        selectRows(c, selecttest::TemplateList, "0");
        click(c, 1);
        const std::vector<std::string> tests{"ALB", "ALP", "ALT", "AST", "DBIL", "TBIL", "TP", "GGT"};
        for (std::size_t i = 0; i < tests.size(); ++i) {
            const QJsonObject w = topWindow(c);
            EXPECT_EQ(text(w, testrun::TestName), "[" + tests[i] + "]") << i;
            // The caption tells what the next press will do: it offers the next test up to GGT,
            // where no test is left and the ordinary caption returns.
            EXPECT_EQ(text(w, testrun::TestButton), i + 1 < tests.size() ? "Next Test" : "Test...")
                << tests[i];
            EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate distilled water!") << tests[i];
            // On the last test the same button opens Select Test, so the loop must stop short of
            // that press; the steps after the loop make it on purpose.
            if (i + 1 < tests.size()) {
                EXPECT_TRUE(ok(click(c, testrun::TestButton)));
            }
        }
        // Reaching the last test does not end template mode. It is still on here and goes off with
        // the press that opens Select Test.
        EXPECT_EQ(app.state().templateMode, 1);

        // On the last test the button opens Select Test and leaves template mode.
        click(c, testrun::TestButton);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::SelectTest);
        EXPECT_EQ(app.state().templateMode, 0);
        // Button 2 leaves Select Test without loading a test. Template mode is not restored by
        // going back, hence the ordinary caption.
        click(c, 2);
        const QJsonObject back = topWindow(c);
        EXPECT_EQ(back.value("dialog").toInt(), dlg::TestRun);
        EXPECT_EQ(text(back, testrun::TestButton), "Test...");
    });
}

// CHOL has no standards to calibrate with. The refusal must leave the screen as it was, waiting
// for sample 1, and not half way into a calibration.
TEST(TestRunCalibration, TestWithoutStandardsIsRefused) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openOn(c, kCholRow);
        // The calibration button is locked until distilled water is done, so this has to come
        // before the press.
        measure(c, kDistilledWaterMs);
        EXPECT_TRUE(ok(click(c, testrun::Calib)));
        const QJsonObject box = topWindow(c);
        EXPECT_EQ(box.value("class").toString(), "MessageBox");
        EXPECT_EQ(box.value("text").toString(), "Please input calibration parameter!");
        answer(c, "OK");
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample1");
        EXPECT_TRUE(enabled(w, testrun::Calib));
        EXPECT_FALSE(enabled(w, testrun::Stop));
    });
}

struct CalibrationCase {
    const char* name;
    int row;
    // The full time of one aspiration. The test splits it into 1000 ms and a remainder, so it must
    // not be less than 1000.
    int aspirationMs;
    // One entry for each aspiration, in order: standards times repeats. GLU has one standard
    // measured once, so one entry; TG has three standards measured twice, so six.
    std::vector<std::string> prompts;
    std::string firstTesting; // the prompt while the first standard is measured
    // The expected cells of the result list, one row for each standard and not for each
    // aspiration: the six aspirations of TG make three rows.
    std::vector<std::vector<std::string>> rows;
    std::string factor;
};
void PrintTo(const CalibrationCase& c, std::ostream* os) {
    *os << c.name;
}

class TestRunCalibrationRun : public ::testing::TestWithParam<CalibrationCase> {};

// Plays the operator through a whole calibration: one aspiration for each prompt, then the result
// dialog, then back to sample 1. The number of prompts decides how many measurements are made, so
// a run that asks once too often or too seldom fails.
TEST_P(TestRunCalibrationRun, AsksForEachStandardAndRepeatThenShowsTheResult) {
    const CalibrationCase& p = GetParam();
    runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        openOn(c, p.row);
        measure(c, kDistilledWaterMs);
        EXPECT_TRUE(ok(click(c, testrun::Calib)));
        for (std::size_t k = 0; k < p.prompts.size(); ++k) {
            const QJsonObject w = topWindow(c);
            // An assertion, not an expectation: if the result dialog came up early, the presses
            // that follow would go to the wrong window and bury the real cause.
            ASSERT_EQ(w.value("dialog").toInt(), dlg::TestRun) << k;
            EXPECT_EQ(text(w, testrun::Prompt), p.prompts[k]) << k;
            // During a calibration Stop is enabled even between two aspirations, when nothing is
            // being measured, because it ends the calibration as a whole.
            EXPECT_TRUE(enabled(w, testrun::Stop)) << k;
            EXPECT_FALSE(enabled(w, testrun::Calib)) << k;
            EXPECT_FALSE(enabled(w, testrun::Qc)) << k;
            measure(c, 1000);
            // The text during a measurement names the standard but not the repeat, and it is
            // checked for the first aspiration alone.
            if (k == 0) {
                EXPECT_EQ(promptText(c), p.firstTesting);
            }
            wait(c, p.aspirationMs - 1000);
        }
        const QJsonObject result = topWindow(c);
        // The last aspiration opens the result by itself; no button is pressed for it.
        ASSERT_EQ(result.value("dialog").toInt(), dlg::CalibResult);
        EXPECT_EQ(result.value("caption").toString(), "Calibration Result");
        const QJsonObject list = control(result, calibresult::List);
        std::vector<std::string> titles;
        for (const QJsonValue col : list.value("columns").toArray())
            titles.push_back(col.toObject().value("title").toString().toStdString());
        EXPECT_THAT(titles, ElementsAre("Index", "Conc.", "Abs"));
        // Widths 0.3, 0.35 and 0.35 of the client width, which is the list's width less its frame.
        std::vector<int> widths;
        for (const QJsonValue col : list.value("columns").toArray())
            widths.push_back(col.toObject().value("width").toInt());
        const int listWidth = list.value("rect").toArray()[2].toInt();
        bool fits = false;
        // The frame width depends on the style, so client widths from 8 pixels under the list's
        // width up to the full width are tried. All three columns must fit the same one, with
        // fractions cut off: a client width of 333 gives 99, 116 and 116.
        for (int client = listWidth - 8; client <= listWidth; ++client)
            fits = fits ||
                   widths == std::vector<int>{static_cast<int>(0.3 * client), static_cast<int>(0.35 * client),
                                              static_cast<int>(0.35 * client)};
        EXPECT_TRUE(fits) << widths[0] << " " << widths[1] << " " << widths[2] << " of " << listWidth;
        std::vector<std::vector<std::string>> rows;
        for (const QJsonValue row : list.value("rows").toArray()) {
            std::vector<std::string> cells;
            for (const QJsonValue cell : row.toArray())
                cells.push_back(cell.toString().toStdString());
            rows.push_back(cells);
        }
        // Cells are compared as text, so the number of decimals counts: one for the concentration,
        // three for the absorbance.
        EXPECT_EQ(rows, p.rows);
        EXPECT_EQ(text(result, calibresult::Factor), p.factor);

        click(c, 1);
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(w.value("dialog").toInt(), dlg::TestRun);
        // The calibration has used up no sample number: the run resumes with sample 1, as it would
        // have right after distilled water.
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample1");
        EXPECT_FALSE(enabled(w, testrun::Stop));
        EXPECT_TRUE(enabled(w, testrun::Calib));
        EXPECT_TRUE(enabled(w, testrun::Qc));
    });
}

// The standards read 0, so the factor cannot come from a plain 2.0 / 0; the expected text is
// 0.000. TG has three standards and gets the word "Multi-Factor" in place of one number. Prompts
// are compared exactly, and only the first of a run ends in an exclamation mark.
INSTANTIATE_TEST_SUITE_P(
    Tests, TestRunCalibrationRun,
    ::testing::Values(CalibrationCase{"GLU",
                                      kGluRow,
                                      doneAfterMs(5),
                                      {"Please aspirate 2.0mmol/L liquid 1st!"},
                                      "2.0mmol/L liquid testing...",
                                      {{"1", "2.0", "0.000"}},
                                      "New Factor: 0.000"},
                      CalibrationCase{
                          "TG",
                          kTgRow,
                          doneAfterMs(20),
                          {"Please aspirate 1.0mmol/L liquid 1st!", "Please aspirate 1.0mmol/L liquid 2nd",
                           "Please aspirate 2.0mmol/L liquid 1st", "Please aspirate 2.0mmol/L liquid 2nd",
                           "Please aspirate 3.0mmol/L liquid 1st", "Please aspirate 3.0mmol/L liquid 2nd"},
                          "1.0mmol/L liquid testing...",
                          {{"1", "1.0", "0.000"}, {"2", "2.0", "0.000"}, {"3", "3.0", "0.000"}},
                          "Multi-Factor"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

struct QcCase {
    const char* name;
    // The ids of the check boxes to press in the selection dialog.
    std::vector<int> ticks;
    // The numbers of the materials as the prompts give them, counted from 1, in the order in which
    // they must be asked for.
    std::vector<int> materials;
};
void PrintTo(const QcCase& c, std::ostream* os) {
    *os << c.name;
}

class TestRunQc : public ::testing::TestWithParam<QcCase> {};

// Checks the selection dialog first, then that the run asks for the ticked materials and no
// others, and finally that it reports its end and hands the screen back to the samples.
TEST_P(TestRunQc, MeasuresTheTickedMaterialsInOrderThenFinishes) {
    const QcCase& p = GetParam();
    runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        openOn(c, kCholRow);
        measure(c, kDistilledWaterMs);
        EXPECT_TRUE(ok(click(c, testrun::Qc)));
        const QJsonObject select = topWindow(c);
        ASSERT_EQ(select.value("dialog").toInt(), dlg::SelectQc);
        // The boxes start out unticked, so the presses below are the whole selection.
        for (int box : {selectqc::Check1, selectqc::Check2, selectqc::Check3})
            EXPECT_FALSE(control(select, box).value("checked").toBool()) << box;
        EXPECT_EQ(text(select, selectqc::Batch1), "A1");
        EXPECT_EQ(text(select, selectqc::Mean1), "5.0");
        EXPECT_EQ(text(select, selectqc::Min1), "3.0");
        QStringList labels; // the labels share id -1; each reads its own text
        for (const QJsonValue v : select.value("controls").toArray())
            if (v.toObject().value("id").toInt() == -1 && v.toObject().value("type").toString() == "static")
                labels.append(v.toObject().value("text").toString());
        // The dialog repeats its group of labels for each of the three materials. Counting them
        // catches a missing label that no id could point to.
        EXPECT_EQ(labels.count("Batch No.:"), 3);
        EXPECT_EQ(labels.count("Mean Value:"), 3);
        EXPECT_EQ(labels.count("Min Value:"), 3);
        for (int box : p.ticks)
            EXPECT_TRUE(ok(click(c, box)));
        click(c, 1);

        // Unticked materials are passed over without a prompt: after material 1, the first case
        // expects material 3 at once.
        for (int material : p.materials) {
            const std::string n = std::to_string(material);
            QJsonObject w = topWindow(c);
            ASSERT_EQ(w.value("dialog").toInt(), dlg::TestRun) << material;
            EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate QC Material " + n + "!");
            EXPECT_TRUE(enabled(w, testrun::Stop));
            EXPECT_FALSE(enabled(w, testrun::Qc));
            measure(c, 1000);
            w = topWindow(c);
            EXPECT_EQ(text(w, testrun::Prompt), "QC Material " + n + " testing...");
            EXPECT_EQ(text(w, testrun::Object), "QC Material " + n);
            // A QC material is measured as long as a CHOL sample, 21 s in all, of which one second
            // has already passed.
            wait(c, doneAfterMs(20) - 1000);
        }
        // The message stands over the test screen and has to be answered before the prompt
        // underneath can be read.
        const QJsonObject box = topWindow(c);
        EXPECT_EQ(box.value("class").toString(), "MessageBox");
        EXPECT_EQ(box.value("text").toString(), "QC Finished!");
        answer(c, "OK");
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample1");
        EXPECT_FALSE(enabled(w, testrun::Stop));
        EXPECT_TRUE(enabled(w, testrun::Qc));
    });
}

// One case leaves a gap in the middle and the other skips the first material, so neither can pass
// if the run simply counts up from 1.
INSTANTIATE_TEST_SUITE_P(
    Tests, TestRunQc,
    ::testing::Values(QcCase{"OneAndThree", {selectqc::Check1, selectqc::Check3}, {1, 3}},
                      QcCase{"TwoAlone", {selectqc::Check2}, {2}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Leaves the screen in the middle of a sample and opens it again. The new screen must start from
// nothing, and what was left of the old measurement must neither reach it nor store a result.
TEST(TestRunScreen, ClosingDuringAMeasurementEndsIt) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openOn(c, kGluRow);
        measure(c, kDistilledWaterMs);
        measure(c, 2000); // sample 1, due to end 4 s from now
        EXPECT_TRUE(ok(click(c, header::Return)));
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::MainMenu);

        openTestScreen(c, kGluRow);
        const QJsonObject reopened = topWindow(c);
        // Distilled water done on the closed screen does not count for the new one, which asks for
        // it again.
        EXPECT_EQ(text(reopened, testrun::Prompt), "Please aspirate distilled water!");
        wait(c, 1000);
        const QJsonObject later = topWindow(c);
        // The old sample would have had its next reading within this second. If its message still
        // arrived, one of these texts or the chart would differ.
        for (int id : {testrun::Prompt, testrun::Object, testrun::Abs, testrun::Conc, testrun::SampleSn})
            EXPECT_EQ(text(later, id), text(reopened, id)) << id;
        for (int id : {testrun::Stop, testrun::Calib, testrun::Qc})
            EXPECT_FALSE(enabled(later, id)) << id;
        EXPECT_TRUE(visible(later, testrun::Aspirate));
        EXPECT_EQ(pointCount(c), 0u);

        // A new measurement runs its own length, with no message of the closed one among its own.
        measure(c, kDistilledWaterMs - 1);
        EXPECT_EQ(promptText(c), "Distilled water testing...");
        EXPECT_EQ(pointCount(c), 6u);
        wait(c, 1);
        EXPECT_EQ(promptText(c), "Please aspirate Sample1");
        // A long idle wait after the end: no further point, prompt or record may turn up, from
        // either measurement.
        wait(c, 10000);
        EXPECT_EQ(promptText(c), "Please aspirate Sample1");
        EXPECT_EQ(pointCount(c), 6u);
        EXPECT_EQ(sampleWithSn(app, "1"), nullptr);
    });
}

// The test before this one shows that closing stops the worker. This one covers messages that were
// already on their way, by posting such messages by hand to the new screen while its own
// measurement is running.
TEST(TestRunScreen, StaleMessagesOfAClosedScreensMeasurementChangeNothingOnTheReopenedOne) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openOn(c, kGluRow);
        measure(c, kDistilledWaterMs);
        measure(c, 2000); // sample 1, still running
        // Has to be read while the old sample is running. Later the session holds the number of
        // the measurement that replaced it, and the messages below would no longer be stale.
        const std::uint32_t stale = app.session().generation.load();
        EXPECT_TRUE(ok(click(c, header::Return)));
        openTestScreen(c, kGluRow);
        EXPECT_TRUE(ok(click(c, testrun::Aspirate))); // within the second: distilled water
        const QJsonObject before = topWindow(c);
        const std::size_t pointsBefore = pointCount(c);

        // What the closed screen's worker might still have had under way when it was superseded.
        const WindowHandle screen = app.session().screenWindow.load();
        // One message of each sort, complete but for the old generation number. They go to the
        // window of the new screen, so the window cannot tell them apart and the generation has
        // to. Taken at face value, the first would add a point and the second would end the
        // distilled water early.
        for (const MeasurementMessage m :
             {MeasurementMessage{MEASUREMENT_TICK, 3, stale}, MeasurementMessage{MEASUREMENT_DONE, 5, stale}})
            app.ui().windows.post(screen, WM_MEASUREMENT, measurementWParam(m), measurementLParam(m));
        const QJsonObject after = topWindow(c);
        for (int id : {testrun::Prompt, testrun::Object, testrun::Abs, testrun::Conc, testrun::SampleSn})
            EXPECT_EQ(text(after, id), text(before, id)) << id;
        EXPECT_EQ(pointCount(c), pointsBefore);

        // No program time was let pass since the press, so 5999 ms and 1 ms make up the full
        // length: the stale messages have neither shortened nor restarted the measurement.
        wait(c, kDistilledWaterMs - 1);
        EXPECT_EQ(promptText(c), "Distilled water testing...");
        EXPECT_EQ(pointCount(c), 6u);
        wait(c, 1);
        EXPECT_EQ(promptText(c), "Please aspirate Sample1");
        EXPECT_EQ(sampleWithSn(app, "1"), nullptr);
    });
}

// Stop pressed while nothing runs has no measurement to end. If the request were left standing, it
// would cut short the next measurement, so this one is followed to its full length.
TEST(TestRunScreen, NewMeasurementClearsAStopPressedBetweenAspirations) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        // TG measures its standards twice, which gives the pause between two aspirations that this
        // test needs.
        openOn(c, kTgRow);
        measure(c, kDistilledWaterMs);
        click(c, testrun::Calib);
        measure(c, doneAfterMs(20));
        EXPECT_EQ(promptText(c), "Please aspirate 1.0mmol/L liquid 2nd");
        EXPECT_TRUE(ok(click(c, testrun::Stop))); // no measurement runs now
        EXPECT_EQ(promptText(c), "Please aspirate sample!");

        // 20999 ms into a 21 s measurement, with readings at seconds 0 to 20: the 21 points show
        // that nothing was cut off.
        measure(c, doneAfterMs(20) - 1);
        EXPECT_FALSE(visible(topWindow(c), testrun::Aspirate));
        EXPECT_EQ(pointCount(c), 21u);
        wait(c, 1);
        const QJsonObject w = topWindow(c);
        // The first measurement after a stop counts as a blank here too, so the screen now asks
        // for sample 1 and does not go on to sample 2.
        EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample1");
        EXPECT_TRUE(visible(w, testrun::Aspirate));
        EXPECT_FALSE(enabled(w, testrun::Stop));
    });
}

// The number may be edited at different stages, but the prompt must follow it only when a sample
// is what comes next, and not while distilled water or a standard is awaited.
TEST(TestRunScreen, SampleSnBoxRenewsThePromptOnlyWhenASampleIsAwaited) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openOn(c, kGluRow);
        EXPECT_EQ(topWindow(c).value("focus").toInt(), testrun::SampleSn);
        // Setting the text alone does not renew the prompt; leaving the box does. So the focus is
        // put into the box first and then moved to another control, and the check on the focus
        // shows that it really left.
        auto leaveBoxWith = [&](const std::string& number) {
            focus(c, testrun::SampleSn);
            setText(c, testrun::SampleSn, number);
            focus(c, testrun::Para);
            const QJsonObject w = topWindow(c);
            EXPECT_EQ(w.value("focus").toInt(), testrun::Para);
            return text(w, testrun::Prompt);
        };
        EXPECT_EQ(leaveBoxWith("3"), "Please aspirate distilled water!");

        measure(c, kDistilledWaterMs);
        // The 3 typed earlier changed no prompt at that time, but it was kept and is used now.
        EXPECT_EQ(promptText(c), "Please aspirate Sample3");
        EXPECT_EQ(leaveBoxWith("7"), "Please aspirate Sample7");

        click(c, testrun::Calib);
        // The calibration has the prompt now. Sample number 8 is taken without disturbing the
        // request for the standard.
        EXPECT_EQ(leaveBoxWith("8"), "Please aspirate 2.0mmol/L liquid 1st!");

        click(c, testrun::Stop);
        // Stop leaves the prompt without a number; leaving the box puts the number in, because a
        // sample is awaited again.
        EXPECT_EQ(leaveBoxWith("5"), "Please aspirate Sample5");
    });
}

// A press on a button, with the Sample SN box left empty: leaving the box prompts once, and
// the press is spent on the prompt, whether a finger, the mouse or the automation presses.
TEST(TestRunScreen, APressLeavingAnEmptySampleSnPromptsOnceMouseOrAutomation) {
    // Both ways run in a program of their own, so the count of opened windows and the focus start
    // afresh.
    for (const bool mouse : {true, false}) {
        runWithDriver(virtualOptions(), [&](AnalyzerApp& app, AutomationClient& c) {
            openOn(c, kGluRow);
            setText(c, testrun::SampleSn, "");
            // Written on the user-interface thread, read here: atomics, so that the thread
            // sanitizer sees the hand-over (Qt's own is outside what it watches).
            std::atomic<std::uint32_t> openedBefore{0}, openedAfter{0};
            // Runs fn on the thread that the automation object lives in. The functions capture
            // local variables by reference, so a call that is not waited for must touch only
            // things that outlive it.
            auto onUi = [&](auto fn, Qt::ConnectionType type) {
                QMetaObject::invokeMethod(app.automation(), fn, type);
            };
            // Blocking, so that the count is in place before the press is made.
            onUi([&] { openedBefore = app.ui().windows.openedCount(); }, Qt::BlockingQueuedConnection);
            if (mouse) {
                // Queued and not blocking: the press brings up a message box that this very thread
                // has to answer, so waiting here for the press to finish could wait for ever.
                onUi(
                    [&] {
                        auto* screen = dynamic_cast<Dialog*>(app.ui().windows.top());
                        QTest::mouseClick(screen->control(testrun::Aspirate), Qt::LeftButton);
                    },
                    Qt::QueuedConnection);
            } else {
                // The press is accepted even though it does not aspirate: it is spent on the
                // prompt.
                EXPECT_TRUE(ok(click(c, testrun::Aspirate)));
            }
            const QJsonObject box = topWindow(c);
            EXPECT_EQ(box.value("class").toString(), "MessageBox") << mouse;
            EXPECT_EQ(box.value("text").toString(), "Please enter an integer.") << mouse;
            answer(c, "OK");
            const QJsonObject after = topWindow(c);
            onUi([&] { openedAfter = app.ui().windows.openedCount(); }, Qt::BlockingQueuedConnection);
            EXPECT_EQ(after.value("dialog").toInt(), dlg::TestRun) << mouse;
            // The focus is back in the empty box, so the operator can type the number straight
            // away.
            EXPECT_EQ(after.value("focus").toInt(), testrun::SampleSn) << mouse;
            EXPECT_EQ(text(after, testrun::Prompt), "Please aspirate distilled water!")
                << "nothing was aspirated";
            // Leaving the box and pressing the button could each raise a prompt. Exactly one
            // window may have been opened, and the count is taken after the answer, so that a
            // second prompt following the first would show.
            EXPECT_EQ(openedAfter - openedBefore, 1u) << "one prompt, mouse " << mouse;
        });
    }
}

// A finished sample whose result cannot be kept: the screen says why and the run goes on.
struct FullCase {
    const char* name;
    // Fills the table through the setup callback of runWithDriver, apart from the script that
    // drives the screen.
    std::function<void(AppState&)> fill;
    std::string message;
    bool tableFull; // no record can be added (otherwise only sample 1 is full)
};
void PrintTo(const FullCase& c, std::ostream* os) {
    *os << c.name;
}

class TestRunFullTable : public ::testing::TestWithParam<FullCase> {};

// Measures samples 1 and 2 in a table prepared by the case. A refusal must not stop the run: the
// number moves on, and sample 2 is stored if the limit concerned sample 1 alone.
TEST_P(TestRunFullTable, ReportsTheLimitAndGoesOn) {
    const FullCase& p = GetParam();
    runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp& app, AutomationClient& c) {
            openOn(c, kGluRow);
            measure(c, kDistilledWaterMs);
            // The number the screen must ask for afterwards, one ahead of the sample being
            // measured: the pass for "2" measures sample 1, the pass for "3" measures sample 2.
            for (const std::string next : {"2", "3"}) {
                measure(c, doneAfterMs(5));
                // Sample 1 is refused in both cases. Sample 2 is refused only if no record can be
                // added; otherwise it gets a new record and no message appears.
                const bool refused = next == "2" || p.tableFull;
                const QJsonObject box = topWindow(c);
                if (refused) {
                    EXPECT_EQ(box.value("class").toString(), "MessageBox") << next;
                    EXPECT_EQ(box.value("text").toString(), QString::fromStdString(p.message)) << next;
                    answer(c, "OK");
                }
                const QJsonObject w = topWindow(c);
                EXPECT_EQ(text(w, testrun::Prompt), "Please aspirate Sample" + next);
                EXPECT_TRUE(visible(w, testrun::Aspirate));
                EXPECT_TRUE(enabled(w, testrun::SampleSn));
            }
            const SampleRecord* one = sampleWithSn(app, "1");
            const SampleRecord* two = sampleWithSn(app, "2");
            if (p.tableFull) {
                EXPECT_EQ(one, nullptr);
                EXPECT_EQ(two, nullptr);
            } else {
                ASSERT_NE(one, nullptr);
                // The full record is left as it was: still 25 results, with none of them replaced
                // by GLU.
                EXPECT_EQ(one->resultCount, 25);
                EXPECT_EQ(resultNamed(*one, "GLU"), nullptr);
                ASSERT_NE(two, nullptr);
                EXPECT_NE(resultNamed(*two, "GLU"), nullptr);
            }
        },
        [&](AnalyzerApp& app) { p.fill(app.state()); });
}

// The two limits are reached in different ways. In the first case sample 1 exists and has no room
// for another result. In the second no slot is free for a new sample.
INSTANTIATE_TEST_SUITE_P(Tests, TestRunFullTable,
                         ::testing::Values(FullCase{"SampleWith25Results",
                                                    [](AppState& s) {
                                                        SampleRecord r;
                                                        r.sampleSn = "1";
                                                        for (int i = 0; i < 25; ++i)
                                                            r.results[static_cast<std::size_t>(i)].testName =
                                                                "T" + std::to_string(i);
                                                        // Set by hand to match the 25 names, since the
                                                        // results are written straight into the record.
                                                        r.resultCount = 25;
                                                        s.samples.slot(0) = r;
                                                    },
                                                    "Max 25 tests in one sample.", false},
                                           FullCase{"FiftyRecords",
                                                    [](AppState& s) {
                                                        // Takes every slot with the numbers S0, S1 and so
                                                        // on. None of them equals "1" or "2", so both
                                                        // samples would need a new record and find no slot.
                                                        for (int i = 0; i < SampleTable::kSlotCount; ++i)
                                                            s.samples.slot(i).sampleSn =
                                                                "S" + std::to_string(i);
                                                    },
                                                    "Max 50 records in this demo.", true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Real threads sleeping real seconds: a distilled-water measurement lasts about 6 s, and a
// measurement cut short by closing the screen sends nothing to the screen opened after it.
TEST(TestRunHostTime, DistilledWaterTakesSixSecondsAndClosingTheScreenEndsTheMeasurement) {
    using Steady = std::chrono::steady_clock;
    // Uses the steady clock, which does not jump when the system time is set, so the measured
    // durations hold.
    auto msSince = [](Steady::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - t).count();
    };
    // Default options instead of virtualOptions: wait now takes real time, so the checks below
    // allow some slack instead of testing to the millisecond.
    runWithDriver(AppOptions{}, [&](AnalyzerApp&, AutomationClient& c) {
        const auto started = Steady::now();
        // Polls until the main menu offers its test button, for at most 20 s, so that a start that
        // hangs ends in a failure and not in an endless loop.
        while (!enabled(topWindow(c), mainmenu::TestButton) && msSince(started) < 20000)
            wait(c, 100);
        openTestScreen(c, kGluRow);
        ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::TestRun);
        EXPECT_TRUE(ok(click(c, testrun::Aspirate)));
        wait(c, 1500);
        EXPECT_EQ(promptText(c), "Distilled water testing...");
        EXPECT_TRUE(ok(click(c, header::Return)));

        openTestScreen(c, kGluRow);
        // Taken before the press, so the measured time can come out slightly too long but not too
        // short, which keeps the lower bound of 6000 ms firm.
        const auto aspirated = Steady::now();
        EXPECT_TRUE(ok(click(c, testrun::Aspirate)));
        // The closed screen's measurement would have ended about 4.5 s from here.
        wait(c, 5000);
        // Five seconds in, the new measurement has to be running still. An end message from the
        // closed screen's measurement would have changed the prompt by now.
        EXPECT_EQ(promptText(c), "Distilled water testing...");
        EXPECT_LE(pointCount(c), 6u);
        // Polls every 50 ms, with a limit of 12 s in case the measurement does not end.
        while (promptText(c) == "Distilled water testing..." && msSince(aspirated) < 12000)
            wait(c, 50);
        const auto took = msSince(aspirated);
        EXPECT_EQ(promptText(c), "Please aspirate Sample1");
        EXPECT_GE(took, 6000);
        // The upper bound leaves 3 s for a slow or busy machine, while the lower one allows no
        // early end.
        EXPECT_LT(took, 9000);
        EXPECT_EQ(pointCount(c), 6u);
    });
}

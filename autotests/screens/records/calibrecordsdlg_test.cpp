// The calibration records screen driven through the automation interface: the built-in
// records, the factor, the standards list and the standard curve.
#include "ids/records.h"
#include "recordsfixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace drive;
using namespace records;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Finishes startup first, then goes through the menu. The test with MYTEST takes these two steps
// itself, because it renames a test slot between them, before the screen opens.
void openCalibRecords(AutomationClient& c) {
    finishStartup(c);
    openFromMenu(c, recordsmenu::CalibRecords);
}

} // namespace

TEST(CalibRecordsScreen, OpensEmptyWithTheTestNamesAndAnEmptyChart) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openCalibRecords(c);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::CalibRecords);
        const QJsonObject names = control(w, calibrecords::TestName);
        // Index -1 means that no test is chosen, and the checks below follow from it: no points,
        // no method to read, and nothing to preview or print.
        EXPECT_EQ(names.value("index").toInt(), -1);
        EXPECT_EQ(names.value("items").toArray().size(), 20); // the default tests without ABS
        EXPECT_EQ(names.value("items").toArray().first().toString(), "CHOL");
        EXPECT_FALSE(enabled(w, calibrecords::Method));
        // The method list is filled even while it is disabled; the later tests read the chosen
        // test's method from it as "Linear" or "Non-linear".
        EXPECT_EQ(control(w, calibrecords::Method).value("items").toArray().size(), 2);
        EXPECT_EQ(text(w, calibrecords::PointCount), "0");
        EXPECT_FALSE(enabled(w, calibrecords::Date));
        // Without a test the date shows the program's clock; the test with MYTEST waits a minute
        // and finds it a minute later.
        EXPECT_EQ(control(w, calibrecords::Date).value("value").toString(), "2026-01-05T09:05:11");
        EXPECT_FALSE(enabled(w, calibrecords::Preview));
        EXPECT_FALSE(enabled(w, calibrecords::Print));
        const QJsonArray columns = control(w, calibrecords::DataList).value("columns").toArray();
        // An ASSERT, because the next two lines index into the array.
        ASSERT_EQ(columns.size(), 2);
        EXPECT_EQ(columns[0].toObject().value("title").toString(), "Conc.");
        EXPECT_EQ(columns[1].toObject().value("title").toString(), "Abs");
        // Grid, axes and captions only.
        const QJsonObject curve = chart(c);
        EXPECT_EQ(curve.value("kind").toInt(), 1);
        EXPECT_TRUE(curve.value("points").toArray().isEmpty());
        EXPECT_THAT(chartTexts(curve), ElementsAre("C", "Abs"));
    });
}

TEST(CalibRecordsScreen, CholIsOneLinearStandardWithItsFactor) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openCalibRecords(c);
        selectText(c, calibrecords::TestName, "CHOL");
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, calibrecords::PointCount), "1");
        EXPECT_EQ(text(w, calibrecords::Method), "Linear");
        // The factor is concentration over absorbance: 2.0 / 0.05 = 40.0.
        EXPECT_EQ(text(w, calibrecords::Factor), "40.0");
        // The list rounds to one decimal, so the absorbance 0.05 reads "0.1" here; the chart below
        // holds the finer value.
        EXPECT_EQ(rows(w, calibrecords::DataList), (Rows{{"2.0", "0.1"}}));
        EXPECT_TRUE(enabled(w, calibrecords::Preview));
        EXPECT_TRUE(enabled(w, calibrecords::Print));

        const QJsonObject curve = chart(c);
        const QJsonArray points = curve.value("points").toArray();
        // One standard gives two points, since the curve starts at the origin.
        ASSERT_EQ(points.size(), 2);
        EXPECT_EQ(points[0].toArray(), (QJsonArray{0, 0}));
        EXPECT_EQ(points[1].toArray()[0].toDouble(), 2.0);
        // 0.05f widened to a double differs from the double 0.05, so both sides are compared as
        // floats. The 2.0 above is exact in either type.
        EXPECT_FLOAT_EQ(static_cast<float>(points[1].toArray()[1].toDouble()), 0.05f);
        EXPECT_EQ(curve.value("xMin").toDouble(), 0.0);
        EXPECT_EQ(curve.value("xMax").toDouble(), 2.0);
        // The chart states its y range as a centre and a half range. Both are about 0.025 here, so
        // the ends come out as 0.025 - 0.025 = 0 and 0.025 + 0.025 = 0.05.
        const double low = curve.value("yCentre").toDouble() - curve.value("yHalfRange").toDouble();
        const double high = curve.value("yCentre").toDouble() + curve.value("yHalfRange").toDouble();
        EXPECT_EQ(low, 0.0);
        EXPECT_FLOAT_EQ(static_cast<float>(high), 0.05f);
        // Both axes are cut into five steps, 2.0 / 5 = 0.4 and 0.05 / 5 = 0.01, which makes six
        // labels an axis. ElementsAre fixes the order as well: captions, then the x labels, then
        // the y labels.
        EXPECT_THAT(chartTexts(curve),
                    ElementsAre("C", "Abs", "0.000", "0.400", "0.800", "1.200", "1.600", "2.000", "0.000",
                                "0.010", "0.020", "0.030", "0.040", "0.050"));
    });
}

TEST(CalibRecordsScreen, TpIsNonLinearWithMultipleFactors) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openCalibRecords(c);
        selectText(c, calibrecords::TestName, "TP");
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, calibrecords::PointCount), "2");
        EXPECT_EQ(text(w, calibrecords::Method), "Non-linear");
        EXPECT_EQ(text(w, calibrecords::Factor), "Multi-Factor");
        // 1.05 is held as a float slightly below 1.05.
        EXPECT_EQ(rows(w, calibrecords::DataList), (Rows{{"6.9", "1.0"}, {"15.1", "3.6"}}));
        const QJsonObject curve = chart(c);
        // The origin and the two standards.
        EXPECT_EQ(curve.value("points").toArray().size(), 3);
        // The x axis ends at 15.09, which the list rounds to 15.1, and a fifth of it is 3.018.
        // From ten up a label has two decimals, so 4 x 3.018 = 12.072 reads "12.07". IsSupersetOf
        // leaves the remaining y labels unchecked.
        EXPECT_THAT(chartTexts(curve),
                    IsSupersetOf({"0.000", "3.018", "6.036", "9.054", "12.07", "15.09", "3.600"}));
    });
}

TEST(CalibRecordsScreen, ATestOutsideTheTableShowsTheEmptyState) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        app.state().tests.slot(21).name = "MYTEST";
        openFromMenu(c, recordsmenu::CalibRecords);
        // Another test is chosen first, so the empty state below has to come from the change to
        // MYTEST and not from the opening of the screen.
        selectText(c, calibrecords::TestName, "GLU");
        wait(c, 60000); // the date follows the clock
        selectText(c, calibrecords::TestName, "MYTEST");
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, calibrecords::PointCount), "0");
        EXPECT_EQ(control(w, calibrecords::Method).value("index").toInt(), -1);
        EXPECT_EQ(text(w, calibrecords::Factor), "");
        EXPECT_TRUE(rows(w, calibrecords::DataList).empty());
        // The screen opened at 09:05:11 and 60000 ms were waited before MYTEST was chosen; a date
        // kept from the opening would fail here.
        EXPECT_EQ(control(w, calibrecords::Date).value("value").toString(), "2026-01-05T09:06:11");
        EXPECT_FALSE(enabled(w, calibrecords::Preview));
        EXPECT_FALSE(enabled(w, calibrecords::Print));
        const QJsonObject curve = chart(c);
        EXPECT_TRUE(curve.value("points").toArray().isEmpty());
        EXPECT_THAT(chartTexts(curve), ElementsAre("C", "Abs"));

        // Choosing the same test again changes nothing; a listed test fills the screen again.
        selectText(c, calibrecords::TestName, "MYTEST");
        EXPECT_EQ(text(topWindow(c), calibrecords::PointCount), "0");
        selectText(c, calibrecords::TestName, "NA");
        EXPECT_EQ(rows(topWindow(c), calibrecords::DataList),
                  (Rows{{"1.0", "0.1"}, {"2.0", "0.1"}, {"3.0", "1.1"}}));
        // Print answers ok and leaves no message box: the calibration screen is still the top
        // window.
        EXPECT_TRUE(ok(click(c, calibrecords::Print)));
        EXPECT_EQ(dialogId(topWindow(c)), dlg::CalibRecords);
    });
}

TEST(CalibRecordsScreen, PreviewShowsTheCalibrationReport) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openCalibRecords(c);
        selectText(c, calibrecords::TestName, "TP");
        click(c, calibrecords::Preview);
        // 163 is the report preview, the same dialog that the QC records screen opens. It has to
        // be closed before the records screen is on top again.
        EXPECT_EQ(dialogId(topWindow(c)), 163);
        EXPECT_TRUE(containsPart(pageTexts(c), "TP"));
        send(c, R"({"op":"close"})");
        EXPECT_EQ(dialogId(topWindow(c)), dlg::CalibRecords);
    });
}

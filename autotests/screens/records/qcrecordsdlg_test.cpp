// The QC records screen driven through the automation interface: the query and its range
// rule, the generated records, the QC chart with its judgement and the GLU alarm.
#include "recordsfixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ids/records.h"
#include "platform/dialog.h"

#include <QDateTime>

using namespace drive;
using namespace records;
using ::testing::ElementsAre;
using ::testing::IsSupersetOf;

namespace {

void openQcRecords(AutomationClient& c) {
    finishStartup(c);
    openFromMenu(c, recordsmenu::QcRecords);
}

// Not the opposite of actionsDisabled: when the three buttons disagree, both functions return
// false, so a test that expects either one also checks that the buttons change together.
bool actionsEnabled(const QJsonObject& w) {
    return enabled(w, qcrecords::ShowCurve) && enabled(w, qcrecords::Preview) && enabled(w, qcrecords::Print);
}
bool actionsDisabled(const QJsonObject& w) {
    return !enabled(w, qcrecords::ShowCurve) && !enabled(w, qcrecords::Preview) &&
           !enabled(w, qcrecords::Print);
}

// Reads the second column, after the date, back from its displayed text. A row without that column
// makes at() throw, and a text that is no number makes stod throw, so a malformed row cannot pass
// as a zero.
std::vector<double> results(const QJsonObject& w) {
    std::vector<double> out;
    for (const auto& row : rows(w, qcrecords::DataList))
        out.push_back(std::stod(row.at(1)));
    return out;
}

// The program times of the sounds played so far.
std::vector<qint64> soundTimes(AutomationClient& c) {
    // The list runs from the start of the program and reading it does not empty it, so a later
    // call returns the earlier sounds too. Callers compare against the running total.
    std::vector<qint64> out;
    for (const QJsonValue v : send(c, R"({"op":"sounds"})").value("sounds").toArray()) {
        EXPECT_EQ(v.toObject().value("name").toString(), "question");
        out.push_back(v.toObject().value("ms").toInteger());
    }
    return out;
}

} // namespace

TEST(QcRecordsScreen, DefaultRangeMakesTwentyRecords) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openQcRecords(c);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::QcRecords);
        EXPECT_EQ(text(w, qcrecords::TestName), "CHOL");
        EXPECT_EQ(text(w, qcrecords::Material), "QC Material1");
        // The default range is the 28 days up to the program's clock, with the same time of day at
        // both ends.
        EXPECT_EQ(control(w, qcrecords::DateFrom).value("value").toString(), "2025-12-08T09:05:11");
        EXPECT_EQ(control(w, qcrecords::DateTo).value("value").toString(), "2026-01-05T09:05:11");
        EXPECT_TRUE(actionsDisabled(w));

        selectText(c, qcrecords::TestName, "GLU");
        click(c, qcrecords::Query);
        // The window is a JSON snapshot, so it has to be read again after the click; the old one
        // would still show the state before the query.
        w = topWindow(c);
        const auto listed = rows(w, qcrecords::DataList);
        // Twenty is a ceiling here: 28 days are 2419200 s, room for 26 full steps of 90061 s and
        // so for 27 records.
        ASSERT_EQ(listed.size(), 20u);
        // 90061 s apart: one day, one hour, one minute and one second.
        EXPECT_EQ(listed[0][0], "12-08-2025");
        EXPECT_EQ(listed[1][0], "12-09-2025");
        // Record 14 falls on 22 December at 23:19:25; one step more passes midnight twice and
        // gives 24 December at 00:20:26, so the 23rd has no record.
        EXPECT_EQ(listed[15][0], "12-24-2025"); // 15 hours of the extra time have gathered a day
        EXPECT_EQ(listed[19][0], "12-28-2025");
        for (double r : results(w)) {
            EXPECT_GE(r, 78.0);
            EXPECT_LE(r, 97.0);
        }
        EXPECT_TRUE(actionsEnabled(w));

        // The second material of the same query range, after a new query.
        selectIndex(c, qcrecords::Material, 2);
        click(c, qcrecords::Query);
        // The two materials' ranges, 78 to 97 and 98 to 117, do not overlap, so results left over
        // from the first query would fail here.
        for (double r : results(topWindow(c))) {
            EXPECT_GE(r, 98.0);
            EXPECT_LE(r, 117.0);
        }
    });
}

TEST(QcRecordsScreen, RangeRuleAndShortRanges) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openQcRecords(c);
        click(c, qcrecords::Query);
        ASSERT_EQ(rows(topWindow(c), qcrecords::DataList).size(), 20u);

        setDate(c, qcrecords::DateFrom, "2025-12-01T10:00:00");
        setDate(c, qcrecords::DateTo, "2026-01-02T10:00:00"); // 32 days
        click(c, qcrecords::Query);
        // The refusal is a message box on top of the screen; it has to be answered before
        // topWindow gives the records screen again.
        const QJsonObject box = topWindow(c);
        EXPECT_EQ(box.value("class").toString(), "MessageBox");
        EXPECT_EQ(box.value("text").toString(), "Query date range can't be more than 31 days!");
        EXPECT_EQ(box.value("buttons").toArray(), (QJsonArray{"OK"}));
        answer(c, "OK");
        EXPECT_EQ(rows(topWindow(c), qcrecords::DataList).size(), 20u); // the refused query changed nothing

        setDate(c, qcrecords::DateTo, "2026-01-01T09:00:00"); // 31 days 23 hours
        // The from date is still 1 December 10:00, so this range is 30 days and 23 hours, within
        // the limit. The records screen being on top shows that no refusal came.
        click(c, qcrecords::Query);
        EXPECT_EQ(dialogId(topWindow(c)), dlg::QcRecords);
        EXPECT_EQ(rows(topWindow(c), qcrecords::DataList).size(), 20u);

        // 1 January 10:00 to 3 January 09:00: two records, enough for a curve.
        setDate(c, qcrecords::DateFrom, "2026-01-01T10:00:00");
        setDate(c, qcrecords::DateTo, "2026-01-03T09:00:00");
        click(c, qcrecords::Query);
        QJsonObject w = topWindow(c);
        const auto two = rows(w, qcrecords::DataList);
        // The records fall on 1 January 10:00 and 2 January 11:01:01; the next would be 3 January
        // 12:02:02, past the end at 09:00.
        ASSERT_EQ(two.size(), 2u);
        EXPECT_EQ(two[0][0], "01-01-2026");
        EXPECT_EQ(two[1][0], "01-02-2026");
        EXPECT_TRUE(actionsEnabled(w));

        // From later than to: exactly one record, no curve and no report.
        setDate(c, qcrecords::DateFrom, "2026-01-04T10:00:00");
        click(c, qcrecords::Query);
        w = topWindow(c);
        // The first record stands at the from date even when that lies after the end. One record
        // is too few for the actions, which the two records above did enable.
        EXPECT_EQ(rows(w, qcrecords::DataList).size(), 1u);
        EXPECT_TRUE(actionsDisabled(w));
    });
}

TEST(QcRecordsScreen, ATestOutsideTheTableListsNothing) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        app.state().tests.slot(21).name = "MYTEST";
        openFromMenu(c, recordsmenu::QcRecords);
        // Queries the test chosen at opening first, so the list has rows that the query for MYTEST
        // must clear. That query gives an empty list without a message box.
        click(c, qcrecords::Query);
        selectText(c, qcrecords::TestName, "MYTEST");
        click(c, qcrecords::Query);
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(dialogId(w), dlg::QcRecords);
        EXPECT_TRUE(rows(w, qcrecords::DataList).empty());
        EXPECT_TRUE(actionsDisabled(w));
        EXPECT_TRUE(chart(c).value("points").toArray().isEmpty());
    });
}

TEST(QcRecordsScreen, GluCurveIsOutOfControlAndSoundsTheAlarm) {
    // Declared outside both lambdas because they share it: the setup lambda at the end installs an
    // observer that fills it, and the test body reads it.
    std::vector<std::pair<int, int>> pauses; // dialog, ms
    runWithDriver(
        virtualOptions(),
        [&pauses](AnalyzerApp& app, AutomationClient& c) {
            openQcRecords(c);
            selectText(c, qcrecords::TestName, "GLU");
            click(c, qcrecords::Query);
            const auto listed = results(topWindow(c));
            // Drops the pauses of startup and of the query, so that the comparison below covers
            // the curve alone. The clock is read just before the click for the same reason.
            pauses.clear();
            const qint64 before = app.clock().elapsedMs();
            EXPECT_TRUE(soundTimes(c).empty());
            click(c, qcrecords::ShowCurve);

            // One pause of 500 ms, then eight of 300 ms, one after each sound: 500 + 8 x 300 =
            // 2900 ms in all.
            EXPECT_EQ(pauses, (std::vector<std::pair<int, int>>{{dlg::QcRecords, 500},
                                                                {dlg::QcRecords, 300},
                                                                {dlg::QcRecords, 300},
                                                                {dlg::QcRecords, 300},
                                                                {dlg::QcRecords, 300},
                                                                {dlg::QcRecords, 300},
                                                                {dlg::QcRecords, 300},
                                                                {dlg::QcRecords, 300},
                                                                {dlg::QcRecords, 300}}));
            std::vector<qint64> expected;
            // The first sound comes when the 500 ms pause ends and the others 300 ms apart, so the
            // eighth is at 500 + 7 x 300 = 2600 ms. The times are compared exactly, which needs a
            // clock that moves by nothing but the pauses.
            for (int beat = 0; beat < 8; ++beat)
                expected.push_back(before + 500 + 300 * beat);
            EXPECT_EQ(soundTimes(c), expected);

            const QJsonObject curve = chart(c);
            EXPECT_EQ(curve.value("kind").toInt(), 2);
            // The records run from 8 to 28 December, which three whole weeks cover: 21 days on the
            // x axis, with four date labels seven days apart.
            EXPECT_EQ(curve.value("xDivisions").toInt(), 3); // week mode, 3 weeks
            EXPECT_EQ(curve.value("xMax").toDouble(), 21.0);
            // Eight divisions from -4SD to 4SD, one SD each, with AVG in the middle.
            EXPECT_EQ(curve.value("yDivisions").toInt(), 8);
            const QJsonArray points = curve.value("points").toArray();
            ASSERT_EQ(points.size(), 20);
            for (int i = 0; i < 20; ++i)
                EXPECT_EQ(points[i].toArray()[1].toDouble(), listed[static_cast<std::size_t>(i)]);
            const std::vector<std::string> texts = chartTexts(curve);
            EXPECT_THAT(texts, IsSupersetOf({"12-08-2025", "12-15-2025", "12-22-2025", "12-29-2025", "-4SD",
                                             "-3SD", "-2SD", "-1SD", "AVG", "1SD", "2SD", "3SD", "4SD",
                                             "Result: out of control"}));
            // The figures depend on the generated results, so just the prefixes are counted. The
            // colon keeps the axis captions "AVG" and "1SD" out of the count.
            int statistics = 0;
            for (const std::string& t : texts)
                for (const char* prefix : {"AVG:", "SD:", "CV:"})
                    statistics += t.rfind(prefix, 0) == 0 ? 1 : 0;
            EXPECT_EQ(statistics, 3);

            // Every other test is under control, and silent.
            selectText(c, qcrecords::TestName, "TG");
            click(c, qcrecords::Query);
            click(c, qcrecords::ShowCurve);
            EXPECT_THAT(chartTexts(chart(c)), IsSupersetOf({"Result: under control"}));
            // Still the eight sounds of GLU, as the list is cumulative: a curve under control adds
            // none.
            EXPECT_EQ(soundTimes(c).size(), 8u);
        },
        [&pauses](AnalyzerApp& app) {
            // Runs at the pauses a dialog makes and notes which dialog it was, so the comparison
            // above also shows that the records screen itself does the waiting.
            app.ui().pauseObserver = [&pauses](Dialog& d, int ms) {
                pauses.emplace_back(d.dialogTemplate().id, ms);
            };
        });
}

TEST(QcRecordsScreen, CurveChartsTheQueriedRecordsWithTheTestNowChosen) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openQcRecords(c);
        click(c, qcrecords::Query); // CHOL
        const auto listed = results(topWindow(c));
        // No new query follows these two choices, so the records stay those of CHOL while the
        // chosen test is GLU.
        selectText(c, qcrecords::TestName, "GLU");
        selectIndex(c, qcrecords::Material, 1);
        click(c, qcrecords::ShowCurve);
        const QJsonObject curve = chart(c);
        const QJsonArray points = curve.value("points").toArray();
        ASSERT_EQ(points.size(), 20);
        // CHOL's first material: the material of the query, not the one chosen since.
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(points[i].toArray()[1].toDouble(), listed[static_cast<std::size_t>(i)]);
        // GLU's results stay at or below 117 for both materials tested above, so a value from 178
        // up can't be one of them.
        EXPECT_GE(listed[0], 178.0);
        // The judgement and the alarm follow the chosen test: CHOL's records are called out of
        // control, with eight sounds, because GLU is selected.
        EXPECT_THAT(chartTexts(curve), IsSupersetOf({"Result: out of control"}));
        EXPECT_EQ(soundTimes(c).size(), 8u);
    });
}

TEST(QcRecordsScreen, PreviewShowsTheQcReportAndPrintShowsNothing) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openQcRecords(c);
        selectText(c, qcrecords::TestName, "GLU");
        click(c, qcrecords::Query);
        click(c, qcrecords::Preview);
        EXPECT_EQ(dialogId(topWindow(c)), 163);
        const std::vector<std::string> page = pageTexts(c);
        EXPECT_TRUE(containsPart(page, "GLU"));
        // The report carries the same judgement as the chart, though ShowCurve was not clicked
        // before the preview.
        EXPECT_TRUE(containsPart(page, "Result: out of control"));
        send(c, R"({"op":"close"})");
        EXPECT_EQ(dialogId(topWindow(c)), dlg::QcRecords);
        // With the internal printer, Print composes the strip and shows nothing.
        click(c, qcrecords::Print);
        EXPECT_EQ(dialogId(topWindow(c)), dlg::QcRecords);
    });
}

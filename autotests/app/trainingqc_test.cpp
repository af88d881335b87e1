// The training instrument's QC through the automation interface, in virtual time: GLU's
// material 1 measured day by day without calibration drifts out of control, the QC records
// chart shows the trend and judges it by the Westgard rules, and a recalibration brings the
// results back.
#include "domain/core/valuehelpers.h"
#include "domain/training/westgard.h"
#include "ids/app.h"
#include "ids/measure.h"
#include "ids/records.h"
#include "support/driver.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

using namespace drive;

namespace {

constexpr int kGluRow = 2;
constexpr int kDayMs = 86'400'000;
constexpr double kMean = 75; // GLU's material 1: mean 75, min 60, so SD 7.5
constexpr double kSd = 7.5;

AppOptions trainingOptions() {
    AppOptions o = virtualOptions();
    o.training = true;
    return o;
}

// Answers every message box on top with OK; returns their texts.
std::vector<std::string> answerMessages(AutomationClient& c) {
    std::vector<std::string> texts;
    for (QJsonObject w = topWindow(c); w.value("class").toString() == "MessageBox"; w = topWindow(c)) {
        texts.push_back(w.value("text").toString().toStdString());
        answer(c, "OK");
    }
    return texts;
}

double shownNumber(const std::string& label) {
    return std::stod(label.substr(label.find(':') + 1));
}

struct QcRun {
    double result = 0;
    std::vector<std::string> messages;
};

// On the test screen: QC with material 1 ticked, aspirated and measured.
QcRun measureMaterialOne(AutomationClient& c) {
    click(c, testrun::Qc);
    click(c, selectqc::Check1);
    click(c, idc::Ok);
    click(c, testrun::Aspirate);
    wait(c, 6000);
    QcRun run;
    run.messages = answerMessages(c);
    run.result = shownNumber(text(topWindow(c), testrun::Conc));
    return run;
}

double meanOf(const std::vector<double>& v, std::size_t first, std::size_t count) {
    return std::accumulate(v.begin() + first, v.begin() + first + count, 0.0) / count;
}

void closeToMainMenu(AutomationClient& c) {
    while (state(c).value("windows").toArray().size() > 1)
        send(c, R"({"op":"close"})");
}

int soundCount(AutomationClient& c) {
    return send(c, R"({"op":"sounds"})").value("sounds").toArray().size();
}

// From the main menu: the QC records of GLU's material 1 over the default 28 days, queried.
QJsonArray queryGluRecords(AutomationClient& c) {
    click(c, mainmenu::SystemButton);
    click(c, recordsmenu::QcRecords);
    send(c, "{\"op\":\"select\",\"id\":" + std::to_string(qcrecords::TestName) + ",\"text\":\"GLU\"}");
    click(c, qcrecords::Query);
    return control(topWindow(c), qcrecords::DataList).value("rows").toArray();
}

std::vector<std::string> chartTexts(const QJsonObject& chart) {
    std::vector<std::string> texts;
    for (const QJsonValue t : chart.value("texts").toArray())
        texts.push_back(t.toObject().value("text").toString().toStdString());
    return texts;
}

} // namespace

TEST(TrainingQc, DriftGoesOutOfControlOnTheChartAndRecalibrationBringsItBack) {
    runWithDriver(trainingOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        ASSERT_NE(app.training(), nullptr);

        // A new instrument starts with its QC history: one result a day before the start, in
        // control (a warning at most), and no alarm.
        const QJsonArray history = queryGluRecords(c);
        ASSERT_EQ(history.size(), 20);
        EXPECT_EQ(history[0].toArray()[0].toString(), "12-16-2025");
        EXPECT_EQ(history[19].toArray()[0].toString(), "01-04-2026");
        click(c, qcrecords::ShowCurve);
        const std::vector<std::string> first = chartTexts(send(c, R"({"op":"chart"})"));
        ASSERT_FALSE(first.empty());
        EXPECT_TRUE(first.back() == "Result: under control" || first.back() == "Result: warning (1-2s)")
            << first.back();
        EXPECT_EQ(soundCount(c), 0);
        closeToMainMenu(c);

        openTestScreen(c, kGluRow);
        click(c, testrun::Aspirate); // distilled water
        wait(c, 6000);

        // Twenty days, one QC run a day, no calibration.
        std::vector<double> results;
        std::string firstMessage;
        for (int day = 1; day <= 20; ++day) {
            wait(c, kDayMs);
            const QcRun run = measureMaterialOne(c);
            ASSERT_FALSE(run.messages.empty());
            EXPECT_EQ(run.messages.front(), "QC Finished!");
            EXPECT_LE(run.messages.size(), 2u);
            if (run.messages.size() > 1 && firstMessage.empty())
                firstMessage = run.messages[1];
            results.push_back(run.result);
        }
        // The results fall away from the mean: the last ten sit more than 1 SD low and below the
        // first ten.
        EXPECT_LT(meanOf(results, 10, 10), kMean - kSd);
        EXPECT_LT(meanOf(results, 10, 10), meanOf(results, 0, 10) - kSd / 2);
        // A drift breaks a row rule first, and the run that breaks it names it.
        const std::string prefix = "QC Material 1 out of control: ";
        ASSERT_EQ(firstMessage.rfind(prefix, 0), 0u) << firstMessage;
        const std::string firstRules =
            firstMessage.substr(prefix.size(), firstMessage.size() - prefix.size() - 1);
        EXPECT_TRUE(firstRules == "4-1s" || firstRules == "2-2s" || firstRules == "10-x") << firstRules;

        // The QC records of the last 28 days: the newest twenty are the drifting results.
        closeToMainMenu(c);
        const QJsonArray rows = queryGluRecords(c);
        ASSERT_EQ(rows.size(), 20);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(rows[i].toArray()[1].toString().toStdString(),
                      formatOneDecimal(static_cast<float>(results[i])))
                << i;
        EXPECT_EQ(rows[0].toArray()[0].toString(), "01-06-2026");
        EXPECT_EQ(rows[19].toArray()[0].toString(), "01-25-2026");

        const int soundsBefore = soundCount(c);
        click(c, qcrecords::ShowCurve);
        const QJsonObject chart = send(c, R"({"op":"chart"})");
        const QJsonArray points = chart.value("points").toArray();
        ASSERT_EQ(points.size(), 20);
        std::vector<QcObservation> observations;
        for (int i = 0; i < points.size(); ++i) {
            const double y = points[i].toArray()[1].toDouble();
            EXPECT_NEAR(y, results[static_cast<std::size_t>(i)], 0.0005);
            observations.push_back(
                {1, i + 1, static_cast<float>(y), static_cast<float>(kMean), static_cast<float>(kSd)});
        }
        const WestgardJudgement judgement = judgeSeries(observations, 1);
        ASSERT_TRUE(judgement.outOfControl());
        const std::vector<std::string> texts = chartTexts(chart);
        const std::string caption = westgardCaption(judgement);
        EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption;
        EXPECT_NE(caption.find(firstRules), std::string::npos) << caption;
        // Out of control sounds the alarm: eight beats.
        EXPECT_EQ(soundCount(c) - soundsBefore, 8);

        // Recalibrated, the next results are back around the mean.
        closeToMainMenu(c);
        openTestScreen(c, kGluRow);
        click(c, testrun::Aspirate); // distilled water
        wait(c, 6000);
        click(c, testrun::Calib);
        click(c, testrun::Aspirate); // the standard
        wait(c, 6000);
        ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::CalibResult);
        click(c, idc::Ok); // Save
        std::vector<double> after;
        for (int day = 0; day < 3; ++day) {
            if (day > 0)
                wait(c, kDayMs);
            const QcRun run = measureMaterialOne(c);
            // A row rule (10-x) may still count the drifting results before it until one lies
            // across the mean.
            ASSERT_FALSE(run.messages.empty());
            EXPECT_EQ(run.messages.front(), "QC Finished!");
            EXPECT_LT(std::fabs(run.result - kMean), 2 * kSd) << run.result;
            after.push_back(run.result);
        }
        EXPECT_LT(std::fabs(meanOf(after, 0, 3) - kMean), kSd);
    });
}

// System Setting within the whole program, driven through the automation interface: the
// clock it sets reaches every screen and stored date, and the values it adds reach the sample
// screens.
#include "ids/app.h"
#include "ids/records.h"
#include "settingsdriver.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace settingsdrive;

namespace {

void openSystemSetting(AutomationClient& c) {
    click(c, mainmenu::SystemButton);
    click(c, recordsmenu::SystemSetting);
    ASSERT_EQ(dialogId(topWindow(c)), 152);
}

// Measures a GLU sample and opens its record's preview; answers the page.
QJsonObject previewMeasuredSample(AutomationClient& c) {
    openTestScreen(c, 2);
    click(c, 1224);
    wait(c, 6000);
    click(c, 1224);
    wait(c, 6000);
    click(c, 1092); // Present Record
    selectRows(c, 1196, "0");
    click(c, 1089); // Preview
    EXPECT_EQ(dialogId(topWindow(c)), 163);
    return send(c, R"({"op":"page"})");
}

bool drawn(const QJsonObject& page, const std::string& text) {
    for (const QJsonValue v : page.value("texts").toArray())
        if (v.toObject().value("text").toString().toStdString() == text)
            return true;
    return false;
}

std::string day(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString("yyyy-MM-dd").toStdString();
}

} // namespace

TEST(SystemSettingInTheProgram, TheChosenTimeReachesEveryHeaderTheQcRangeAndStoredDates) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openSystemSetting(c);
        click(c, 1089);
        setDate(c, 1131, "2027-03-04T10:20:30");
        click(c, 1090);
        EXPECT_EQ(state(c).value("time").toString(), "2027-03-04T10:20:30");
        click(c, header::Return);

        // Another screen's header.
        click(c, 1083);
        wait(c, 100);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), 129);
        EXPECT_EQ(text(w, header::Time).substr(0, 6), "10:20:");
        click(c, 2);

        // The QC records' default range ends now.
        click(c, mainmenu::SystemButton);
        click(c, recordsmenu::QcRecords);
        w = topWindow(c);
        ASSERT_EQ(dialogId(w), 169);
        EXPECT_EQ(control(w, 1198).value("value").toString().left(10), "2027-03-04");
        EXPECT_EQ(text(w, header::Time).substr(0, 6), "10:20:");
        click(c, header::Return);

        // A sample measured now is stored with the new date.
        openTestScreen(c, 2); // GLU
        click(c, 1224);
        wait(c, 6000);
        click(c, 1224);
        wait(c, 6000);
        const int slot = app.state().samples.find("1");
        ASSERT_GE(slot, 0);
        EXPECT_EQ(day(app.state().samples.slot(slot).testedDate), "2027-03-04");
    });
}

TEST(SystemSettingInTheProgram, ADoctorAddedHereIsOfferedInTheSampleRecords) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openSystemSetting(c);
        for (const char* name : {"Dr. Wu", "Dr. Li"}) {
            click(c, 1092);
            setText(c, 1153, name);
            click(c, 1);
        }
        selectIndex(c, 1123, 2);
        click(c, 1092);
        setText(c, 1153, "ICU");
        click(c, 1);
        click(c, header::Return);
        EXPECT_EQ(usedEntries(app.state().settings.testedByList),
                  (std::vector<std::string>{"Dr. Wu", "Dr. Li"}));

        click(c, mainmenu::RecordButton);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), 167);
        EXPECT_EQ(control(w, 1207).value("items").toArray(), (QJsonArray{"Dr. Wu", "Dr. Li"}));
        EXPECT_TRUE(control(w, 1208).value("items").toArray().isEmpty());
        EXPECT_EQ(control(w, 1206).value("items").toArray(), (QJsonArray{"ICU"}));
    });
}

TEST(SystemSettingInTheProgram, TheSavedNameAndPrinterStayInForceWhileReopeningShowsTheStartValues) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        openSystemSetting(c);
        click(c, 1086);
        setText(c, 1118, "  City Hospital ");
        selectIndex(c, 1130, 1);
        click(c, 1087);
        click(c, header::Return);

        openSystemSetting(c);
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, 1118), "");
        EXPECT_EQ(control(w, 1130).value("index").toInt(), 0);
        click(c, header::Return);

        const QJsonObject a4 = previewMeasuredSample(c);
        EXPECT_EQ(a4.value("width").toInt(), 793);
        EXPECT_TRUE(drawn(a4, "City Hospital Test Report"));
        click(c, 2); // leave the preview
        click(c, header::Return);
        click(c, header::Return);

        // Edit and Save on the start values store them: the strip printer and no name.
        openSystemSetting(c);
        click(c, 1086);
        click(c, 1087);
        click(c, header::Return);
        click(c, mainmenu::RecordButton);
        selectRows(c, 1196, "0");
        click(c, 1089);
        const QJsonObject strip = send(c, R"({"op":"page"})");
        EXPECT_EQ(strip.value("width").toInt(), 384);
        EXPECT_FALSE(drawn(strip, "City Hospital Test Report"));
        EXPECT_FALSE(drawn(strip, "City Hospital"));
    });
}

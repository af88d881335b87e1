// System Setting within the whole program, driven through the automation interface: the
// clock it sets reaches every screen and stored date, and the values it adds reach the sample
// screens.
#include "ids/app.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "ids/records.h"
#include "ids/settings.h"
#include "settingsdriver.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace settingsdrive;

namespace {

// Starts from the main menu, so a test has to leave other screens first. The ASSERT ends this
// helper alone, and the test that called it runs on after a failure.
void openSystemSetting(AutomationClient& c) {
    click(c, mainmenu::SystemButton);
    click(c, recordsmenu::SystemSetting);
    ASSERT_EQ(dialogId(topWindow(c)), 152);
}

// Measures a GLU sample and opens its record's preview; answers the page.
QJsonObject previewMeasuredSample(AutomationClient& c) {
    // The 2 selects GLU. Starts from the main menu and ends with the preview open above the sample
    // records and the test screen, which the caller has to leave one by one.
    openTestScreen(c, 2);
    click(c, testrun::Aspirate);
    // Each aspiration gets six seconds to finish before the next click.
    wait(c, 6000);
    click(c, testrun::Aspirate);
    wait(c, 6000);
    click(c, testrun::PresentRecord); // Present Record
    selectRows(c, samplerecords::SampleList, "0");
    click(c, samplerecords::Preview); // Preview
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value.
    EXPECT_EQ(dialogId(topWindow(c)), 163);
    return send(c, R"({"op":"page"})");
}

// Compares whole pieces of text, not parts of them: looking for "City Hospital" does not find
// "City Hospital Test Report".
bool drawn(const QJsonObject& page, const std::string& text) {
    for (const QJsonValue v : page.value("texts").toArray())
        if (v.toObject().value("text").toString().toStdString() == text)
            return true;
    return false;
}

// Gives the local day, to match the wall time set through the picker.
std::string day(std::int64_t seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds).toString("yyyy-MM-dd").toStdString();
}

} // namespace

// One change of the clock is followed through three uses: the headers of other screens, a default
// date range and the date stored with a sample.
TEST(SystemSettingInTheProgram, TheChosenTimeReachesEveryHeaderTheQcRangeAndStoredDates) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openSystemSetting(c);
        click(c, systemsetting::TimeEdit);
        setDate(c, systemsetting::Picker, "2027-03-04T10:20:30");
        click(c, systemsetting::TimeSave);
        EXPECT_EQ(state(c).value("time").toString(), "2027-03-04T10:20:30");
        click(c, header::Return);

        // Another screen's header.
        click(c, mainmenu::TestButton);
        wait(c, 100);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::SelectTest);
        // Hour and minute alone are compared, since the clock runs on from 10:20:30 while the test
        // moves between screens.
        EXPECT_EQ(text(w, header::Time).substr(0, 6), "10:20:");
        click(c, 2);

        // The QC records' default range ends now.
        click(c, mainmenu::SystemButton);
        click(c, recordsmenu::QcRecords);
        w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::QcRecords);
        // The first ten characters are the date; the time of day behind them has moved on since
        // Save.
        EXPECT_EQ(control(w, qcrecords::DateTo).value("value").toString().left(10), "2027-03-04");
        EXPECT_EQ(text(w, header::Time).substr(0, 6), "10:20:");
        click(c, header::Return);

        // A sample measured now is stored with the new date.
        openTestScreen(c, 2); // GLU
        click(c, testrun::Aspirate);
        wait(c, 6000);
        click(c, testrun::Aspirate);
        wait(c, 6000);
        const int slot = app.state().samples.find("1");
        // Ends the test when sample "1" was not stored, before the number is used to fetch a slot.
        ASSERT_GE(slot, 0);
        EXPECT_EQ(day(app.state().samples.slot(slot).testedDate), "2027-03-04");
    });
}

TEST(SystemSettingInTheProgram, ADoctorAddedHereIsOfferedInTheSampleRecords) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openSystemSetting(c);
        for (const char* name : {"Dr. Wu", "Dr. Li"}) {
            click(c, systemsetting::AddValue);
            // The abbreviation is left empty, which the dialog accepts, so the sample screens have
            // the name to offer.
            setText(c, itemvalue::Name, name);
            click(c, 1);
        }
        // Skips "Ref. by" on purpose: that list must still be empty in the sample records, which
        // shows that the three lists are not mixed up.
        selectIndex(c, systemsetting::Parameter, 2);
        click(c, systemsetting::AddValue);
        setText(c, itemvalue::Name, "ICU");
        click(c, 1);
        click(c, header::Return);
        // Checked in the program's state first, so a failure here lies with the setting screen and
        // a later one with the record screen.
        EXPECT_EQ(usedEntries(app.state().settings.testedByList),
                  (std::vector<std::string>{"Dr. Wu", "Dr. Li"}));

        click(c, mainmenu::RecordButton);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::SampleRecords);
        EXPECT_EQ(control(w, samplerecords::TestedBy).value("items").toArray(),
                  (QJsonArray{"Dr. Wu", "Dr. Li"}));
        EXPECT_TRUE(control(w, samplerecords::RefBy).value("items").toArray().isEmpty());
        EXPECT_EQ(control(w, samplerecords::Department).value("items").toArray(), (QJsonArray{"ICU"}));
    });
}

// The report preview shows which settings are in force, since the setting screen itself shows its
// start values on reopening.
TEST(SystemSettingInTheProgram, TheSavedNameAndPrinterStayInForceWhileReopeningShowsTheStartValues) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        openSystemSetting(c);
        click(c, systemsetting::Edit);
        setText(c, systemsetting::HospitalName, "  City Hospital ");
        selectIndex(c, systemsetting::Printer, 1);
        click(c, systemsetting::Save);
        click(c, header::Return);

        openSystemSetting(c);
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, systemsetting::HospitalName), "");
        EXPECT_EQ(control(w, systemsetting::Printer).value("index").toInt(), 0);
        // Left without Edit and Save, so the empty name and the internal printer on show are not
        // stored.
        click(c, header::Return);

        const QJsonObject a4 = previewMeasuredSample(c);
        // The external printer gives the wide page. The heading joins the trimmed name with "Test
        // Report", with a single blank between.
        EXPECT_EQ(a4.value("width").toInt(), 793);
        EXPECT_TRUE(drawn(a4, "City Hospital Test Report"));
        click(c, 2); // leave the preview
        // Two more Returns leave the sample records and then the test screen, back to the main
        // menu that openSystemSetting starts from.
        click(c, header::Return);
        click(c, header::Return);

        // Edit and Save on the start values store them: the strip printer and no name.
        openSystemSetting(c);
        click(c, systemsetting::Edit);
        click(c, systemsetting::Save);
        click(c, header::Return);
        click(c, mainmenu::RecordButton);
        // The sample measured before is previewed again, so the changed page comes from the
        // settings and not from another measurement.
        selectRows(c, samplerecords::SampleList, "0");
        click(c, samplerecords::Preview);
        const QJsonObject strip = send(c, R"({"op":"page"})");
        EXPECT_EQ(strip.value("width").toInt(), 384);
        // Two searches, because drawn matches whole texts: the strip could carry the name by
        // itself as well as within the heading.
        EXPECT_FALSE(drawn(strip, "City Hospital Test Report"));
        EXPECT_FALSE(drawn(strip, "City Hospital"));
    });
}

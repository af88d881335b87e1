// Instrument maintenance driven through the automation interface: the alternating reading,
// "Time zero" and the coefficient edit mode with its checks.
#include "ids/settings.h"
#include "screens/settings/instrumentmaintenancedlg.h"
#include "settingsdriver.h"

#include <gtest/gtest.h>

using namespace settingsdrive;

namespace {

// The two readings that take turns. They are compared as whole strings, so the double space before
// AD counts.
constexpr const char* kLow = "Abs:0.000  AD:0";
constexpr const char* kHigh = "Abs:0.001  AD:1";

// Builds new services and a new dialog for each call, so two calls share nothing created here. The
// script also receives the dialog itself, for the one check that sets a hidden field directly.
void run(const std::function<void(InstrumentMaintenanceDlg&, AutomationClient&)>& script) {
    probe::Services s;
    InstrumentMaintenanceDlg dialog(s.ui);
    probe::runDriven(s, dialog, [&](AutomationClient& c) { script(dialog, c); });
}

// Describes a dialog that has just been opened. It is used on a first opening and again after
// another dialog was changed, so a value added here is also checked for being restored on
// reopening.
void expectStartValues(const QJsonObject& w) {
    EXPECT_EQ(w.value("caption").toString(), "Instrument maintenances");
    EXPECT_EQ(control(w, instrmaint::Wavelength).value("items").toArray(),
              (QJsonArray{"340", "405", "505", "546", "578", "620", "670"}));
    // An index of -1 means that none of the seven wavelengths is selected yet.
    EXPECT_EQ(control(w, instrmaint::Wavelength).value("index").toInt(), -1);
    EXPECT_EQ(text(w, instrmaint::Reading), "");
    EXPECT_EQ(text(w, instrmaint::AccumulatedTime), "Accumulated time: 0.1 h");
    EXPECT_EQ(text(w, instrmaint::Pump), "1.000");
    EXPECT_EQ(text(w, instrmaint::Temperature), "0.000");
    EXPECT_EQ(text(w, instrmaint::Absorbance), "1.000");
    EXPECT_FALSE(visible(w, instrmaint::Absorbance));
    EXPECT_FALSE(visible(w, instrmaint::AbsorbanceLabel));
    EXPECT_FALSE(visible(w, instrmaint::Admin));
    for (int id : {instrmaint::ReadAbs, instrmaint::AccumulatedTime, instrmaint::Pump,
                   instrmaint::Temperature, instrmaint::Absorbance, instrmaint::Save, instrmaint::Cancel})
        EXPECT_FALSE(enabled(w, id)) << id;
    for (int id : {instrmaint::SetWavelength, instrmaint::TimeZero, instrmaint::Edit, 1, 2})
        EXPECT_TRUE(enabled(w, id)) << id;
}

} // namespace

TEST(InstrumentMaintenanceScreen, ReadingAlternatesEveryHalfSecondAfterSetWavelength) {
    run([](InstrumentMaintenanceDlg&, AutomationClient& c) {
        expectStartValues(topWindow(c));
        // Reading is disabled until a wavelength has been set, so the click itself must be
        // refused.
        EXPECT_FALSE(ok(click(c, instrmaint::ReadAbs)));

        selectIndex(c, instrmaint::Wavelength, 2);
        click(c, instrmaint::SetWavelength);
        EXPECT_TRUE(enabled(topWindow(c), instrmaint::ReadAbs));
        // Clicks and the timer advance the same alternation. The first click shows the low reading
        // and the second the high one, so the waits below continue with low at 500 ms, high at
        // 1000 ms and low at 1500 ms.
        click(c, instrmaint::ReadAbs);
        EXPECT_EQ(text(topWindow(c), instrmaint::Reading), kLow);
        click(c, instrmaint::ReadAbs);
        EXPECT_EQ(text(topWindow(c), instrmaint::Reading), kHigh);
        for (const char* expected : {kLow, kHigh, kLow}) {
            wait(c, 500);
            EXPECT_EQ(text(topWindow(c), instrmaint::Reading), expected);
        }

        // Another wavelength empties the reading and stops it.
        selectIndex(c, instrmaint::Wavelength, 4);
        // This covers three periods of 500 ms, so a reading that was still running would have
        // filled the field again.
        wait(c, 1500);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, instrmaint::Reading), "");
        EXPECT_FALSE(enabled(w, instrmaint::ReadAbs));
        EXPECT_EQ(control(w, instrmaint::Wavelength).value("index").toInt(), 4);

        // Setting the wavelength starts the timed reading without a click on the read button. The
        // last reading before the change was low, so low again after 500 ms shows that the
        // alternation starts over instead of continuing with high.
        click(c, instrmaint::SetWavelength);
        wait(c, 500);
        EXPECT_EQ(text(topWindow(c), instrmaint::Reading), kLow);
        wait(c, 500);
        EXPECT_EQ(text(topWindow(c), instrmaint::Reading), kHigh);
    });
}

TEST(InstrumentMaintenanceScreen, TimeZeroAsksFirst) {
    run([](InstrumentMaintenanceDlg&, AutomationClient& c) {
        click(c, instrmaint::TimeZero);
        EXPECT_EQ(answerBox(c, "No"), "Sure to clear the time?");
        EXPECT_EQ(text(topWindow(c), instrmaint::AccumulatedTime), "Accumulated time: 0.1 h");
        click(c, instrmaint::TimeZero);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to clear the time?");
        EXPECT_EQ(text(topWindow(c), instrmaint::AccumulatedTime), "Accumulated time: 0.0 h");
    });
}

TEST(InstrumentMaintenanceScreen, SaveChecksTheCoefficientsAtTheirBoundaries) {
    run([](InstrumentMaintenanceDlg& dialog, AutomationClient& c) {
        struct Case {
            int field;
            const char* value;
            std::string refusal;
        };
        // Values on both sides of the limits: -10 is accepted and -10.5 refused for the
        // temperature, 1000 is accepted and 1000.5 refused for the pump. Zero is refused for the
        // pump as well. An empty refusal marks a value that must be accepted.
        const Case cases[] = {
            {instrmaint::Temperature, "-10", ""},
            {instrmaint::Temperature, "-10.5", "The temperature coefficient can't be less than -10!"},
            {instrmaint::Pump, "1000", ""},
            {instrmaint::Pump, "1000.5", "The pump coefficient setting invalid!"},
            {instrmaint::Pump, "0", "The pump coefficient setting invalid!"},
        };
        for (const Case& k : cases) {
            // After a refusal the edit mode is still on, and this click leaves it before the next
            // case. On the first pass the button is still disabled and the click has no effect,
            // which is why its result is not checked.
            click(c, instrmaint::Cancel); // from the start values
            click(c, instrmaint::Edit);
            for (int id : {instrmaint::Pump, instrmaint::Temperature, instrmaint::Absorbance,
                           instrmaint::Save, instrmaint::Cancel})
                EXPECT_TRUE(enabled(topWindow(c), id)) << id;
            setText(c, k.field, k.value);
            click(c, instrmaint::Save);
            // An accepted value opens no box, and the empty text returned then equals the empty
            // refusal of the case.
            EXPECT_EQ(answerBox(c), k.refusal) << k.value;
            const QJsonObject w = topWindow(c);
            // A refusal keeps the edit mode with the focus on the field; acceptance ends it.
            EXPECT_EQ(enabled(w, instrmaint::Save), !k.refusal.empty()) << k.value;
            EXPECT_EQ(w.value("focus").toInt(), k.refusal.empty() ? instrmaint::Edit : k.field) << k.value;
            // The text stays as typed in both outcomes: an accepted -10 is not rewritten with
            // three decimals, and a refused value remains there to be corrected.
            EXPECT_EQ(text(w, k.field), k.value);
        }
        // The absorbance field is hidden from the operator; a value below 0.1 in it is refused.
        click(c, instrmaint::Cancel);
        click(c, instrmaint::Edit);
        // The text is set on the dialog itself, through probe::onUi, because the field is not
        // visible to the client's user. Save checks it all the same.
        probe::onUi(&dialog, [&] { dialog.setText(instrmaint::Absorbance, "0.05"); });
        click(c, instrmaint::Save);
        EXPECT_EQ(answerBox(c), "The ABS coefficient can't be less than 0.1!");
        EXPECT_TRUE(enabled(topWindow(c), instrmaint::Save));
    });
}

TEST(InstrumentMaintenanceScreen, CancelAndReopeningRestoreTheStartValues) {
    run([](InstrumentMaintenanceDlg&, AutomationClient& c) {
        click(c, instrmaint::Edit);
        setText(c, instrmaint::Pump, "2.5");
        setText(c, instrmaint::Temperature, "-3");
        click(c, instrmaint::Cancel);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, instrmaint::Pump), "1.000");
        EXPECT_EQ(text(w, instrmaint::Temperature), "0.000");
        EXPECT_FALSE(enabled(w, instrmaint::Pump));
        EXPECT_EQ(w.value("focus").toInt(), instrmaint::Edit);

        // These steps leave a changed pump coefficient, a cleared time and a selected wavelength
        // behind, so that the second run below has something to find if any of it outlived the
        // dialog.
        click(c, instrmaint::Edit);
        setText(c, instrmaint::Pump, "2.5");
        click(c, instrmaint::Save);
        EXPECT_EQ(answerBox(c), "");
        click(c, instrmaint::TimeZero);
        answerBox(c, "Yes");
        selectIndex(c, instrmaint::Wavelength, 1);
        click(c, instrmaint::SetWavelength);
        // Setting a wavelength must not disturb the saved coefficient.
        EXPECT_EQ(text(topWindow(c), instrmaint::Pump), "2.5");
    });
    run([](InstrumentMaintenanceDlg&, AutomationClient& c) { expectStartValues(topWindow(c)); });
}

// Instrument maintenance driven through the automation interface: the alternating reading,
// "Time zero" and the coefficient edit mode with its checks.
#include "screens/settings/instrumentmaintenancedlg.h"
#include "settingsdriver.h"

#include <gtest/gtest.h>

using namespace settingsdrive;

namespace {

constexpr int kWavelength = 1007;
constexpr int kSetWavelength = 1081;
constexpr int kReadAbs = 1012;
constexpr int kReading = 1310;
constexpr int kAccumulated = 1313;
constexpr int kTimeZero = 1082;
constexpr int kPump = 1132;
constexpr int kTemperature = 1120;
constexpr int kAbsorbance = 1250;
constexpr int kEdit = 1085;
constexpr int kSave = 1086;
constexpr int kCancel = 1088;

constexpr const char* kLow = "Abs:0.000  AD:0";
constexpr const char* kHigh = "Abs:0.001  AD:1";

void run(const std::function<void(InstrumentMaintenanceDlg&, AutomationClient&)>& script) {
    probe::Services s;
    InstrumentMaintenanceDlg dialog(s.ui);
    probe::runDriven(s, dialog, [&](AutomationClient& c) { script(dialog, c); });
}

void expectStartValues(const QJsonObject& w) {
    EXPECT_EQ(w.value("caption").toString(), "Instrument maintenances");
    EXPECT_EQ(control(w, kWavelength).value("items").toArray(),
              (QJsonArray{"340", "405", "505", "546", "578", "620", "670"}));
    EXPECT_EQ(control(w, kWavelength).value("index").toInt(), -1);
    EXPECT_EQ(text(w, kReading), "");
    EXPECT_EQ(text(w, kAccumulated), "Accumulated time: 0.1 h");
    EXPECT_EQ(text(w, kPump), "1.000");
    EXPECT_EQ(text(w, kTemperature), "0.000");
    EXPECT_EQ(text(w, kAbsorbance), "1.000");
    EXPECT_FALSE(visible(w, kAbsorbance));
    EXPECT_FALSE(visible(w, 1262));
    EXPECT_FALSE(visible(w, 1083));
    for (int id : {kReadAbs, kAccumulated, kPump, kTemperature, kAbsorbance, kSave, kCancel})
        EXPECT_FALSE(enabled(w, id)) << id;
    for (int id : {kSetWavelength, kTimeZero, kEdit, 1, 2})
        EXPECT_TRUE(enabled(w, id)) << id;
}

} // namespace

TEST(InstrumentMaintenanceScreen, ReadingAlternatesEveryHalfSecondAfterSetWavelength) {
    run([](InstrumentMaintenanceDlg&, AutomationClient& c) {
        expectStartValues(topWindow(c));
        EXPECT_FALSE(ok(click(c, kReadAbs)));

        selectIndex(c, kWavelength, 2);
        click(c, kSetWavelength);
        EXPECT_TRUE(enabled(topWindow(c), kReadAbs));
        click(c, kReadAbs);
        EXPECT_EQ(text(topWindow(c), kReading), kLow);
        click(c, kReadAbs);
        EXPECT_EQ(text(topWindow(c), kReading), kHigh);
        for (const char* expected : {kLow, kHigh, kLow}) {
            wait(c, 500);
            EXPECT_EQ(text(topWindow(c), kReading), expected);
        }

        // Another wavelength empties the reading and stops it.
        selectIndex(c, kWavelength, 4);
        wait(c, 1500);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, kReading), "");
        EXPECT_FALSE(enabled(w, kReadAbs));
        EXPECT_EQ(control(w, kWavelength).value("index").toInt(), 4);

        click(c, kSetWavelength);
        wait(c, 500);
        EXPECT_EQ(text(topWindow(c), kReading), kLow);
        wait(c, 500);
        EXPECT_EQ(text(topWindow(c), kReading), kHigh);
    });
}

TEST(InstrumentMaintenanceScreen, TimeZeroAsksFirst) {
    run([](InstrumentMaintenanceDlg&, AutomationClient& c) {
        click(c, kTimeZero);
        EXPECT_EQ(answerBox(c, "No"), "Sure to clear the time?");
        EXPECT_EQ(text(topWindow(c), kAccumulated), "Accumulated time: 0.1 h");
        click(c, kTimeZero);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to clear the time?");
        EXPECT_EQ(text(topWindow(c), kAccumulated), "Accumulated time: 0.0 h");
    });
}

TEST(InstrumentMaintenanceScreen, SaveChecksTheCoefficientsAtTheirBoundaries) {
    run([](InstrumentMaintenanceDlg& dialog, AutomationClient& c) {
        struct Case {
            int field;
            const char* value;
            std::string refusal;
        };
        const Case cases[] = {
            {kTemperature, "-10", ""},
            {kTemperature, "-10.5", "The temperature coefficient can't be less than -10!"},
            {kPump, "1000", ""},
            {kPump, "1000.5", "The pump coefficient setting invalid!"},
            {kPump, "0", "The pump coefficient setting invalid!"},
        };
        for (const Case& k : cases) {
            click(c, kCancel); // from the start values
            click(c, kEdit);
            for (int id : {kPump, kTemperature, kAbsorbance, kSave, kCancel})
                EXPECT_TRUE(enabled(topWindow(c), id)) << id;
            setText(c, k.field, k.value);
            click(c, kSave);
            EXPECT_EQ(answerBox(c), k.refusal) << k.value;
            const QJsonObject w = topWindow(c);
            // A refusal keeps the edit mode with the focus on the field; acceptance ends it.
            EXPECT_EQ(enabled(w, kSave), !k.refusal.empty()) << k.value;
            EXPECT_EQ(w.value("focus").toInt(), k.refusal.empty() ? kEdit : k.field) << k.value;
            EXPECT_EQ(text(w, k.field), k.value);
        }
        // The absorbance field is hidden from the operator; a value below 0.1 in it is refused.
        click(c, kCancel);
        click(c, kEdit);
        probe::onUi(&dialog, [&] { dialog.setText(kAbsorbance, "0.05"); });
        click(c, kSave);
        EXPECT_EQ(answerBox(c), "The ABS coefficient can't be less than 0.1!");
        EXPECT_TRUE(enabled(topWindow(c), kSave));
    });
}

TEST(InstrumentMaintenanceScreen, CancelAndReopeningRestoreTheStartValues) {
    run([](InstrumentMaintenanceDlg&, AutomationClient& c) {
        click(c, kEdit);
        setText(c, kPump, "2.5");
        setText(c, kTemperature, "-3");
        click(c, kCancel);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, kPump), "1.000");
        EXPECT_EQ(text(w, kTemperature), "0.000");
        EXPECT_FALSE(enabled(w, kPump));
        EXPECT_EQ(w.value("focus").toInt(), kEdit);

        click(c, kEdit);
        setText(c, kPump, "2.5");
        click(c, kSave);
        EXPECT_EQ(answerBox(c), "");
        click(c, kTimeZero);
        answerBox(c, "Yes");
        selectIndex(c, kWavelength, 1);
        click(c, kSetWavelength);
        EXPECT_EQ(text(topWindow(c), kPump), "2.5");
    });
    run([](InstrumentMaintenanceDlg&, AutomationClient& c) { expectStartValues(topWindow(c)); });
}

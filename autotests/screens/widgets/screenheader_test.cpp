/*
 * Drives the whole program through its automation interface and checks the header that the
 * select-test and test screens share. Most tests work on the JSON report of the top window, while
 * the rule test also reads a screenshot. Time is virtual, so the clock texts can be foretold to
 * the second. Values needed after a run are copied out of the driver's callback and checked once
 * it has returned.
 */
#include "ids/app.h"
#include "ids/common.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "platform/dialogtemplate.h"
#include "support/driver.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace drive;

namespace {

// The select-test screen and, from it, the test screen, each with the header's checks run by
// check(window, client) while it is on top.
void onBothScreens(const std::function<void(const QJsonObject&, AutomationClient&)>& check) {
    // Order matters: the test screen is reached only through a selected row on the select-test
    // screen, so check sees select-test first and must leave that screen open and on top.
    runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        click(c, mainmenu::TestButton);
        check(topWindow(c), c);
        selectRows(c, selecttest::TestList, "0");
        click(c, 1);
        check(topWindow(c), c);
    });
}

} // namespace

TEST(ScreenHeader, ClockShowsTwoDigitTwentyFourHourTimeAndTheTemperatureField) {
    struct Case {
        const char* start; // the virtual clock's start: start-up and 3 s on the screen follow
        const char* shown;
    };
    // Each start is 11 s before the expected text, 8 s for start-up plus 3 s on the screen:
    // 09:04:52 gives 09:05:03. The cases cover a leading zero, an afternoon hour that must not
    // become 01, and the roll over midnight to 00.
    const Case cases[] = {
        {"2026-01-05T09:04:52", "09:05:03"},
        {"2026-01-05T13:04:52", "13:05:03"},
        {"2026-01-05T23:59:52", "00:00:03"},
    };
    for (const Case& k : cases) {
        QJsonObject screen, ticked;
        runWithDriver(virtualOptions(k.start), [&](AnalyzerApp&, AutomationClient& c) {
            wait(c, 8000);
            click(c, mainmenu::TestButton);
            wait(c, 3000);
            screen = topWindow(c);
            wait(c, 1000);
            ticked = topWindow(c);
        });
        EXPECT_EQ(screen.value("dialog").toInt(), dlg::SelectTest);
        EXPECT_EQ(text(screen, header::Time), k.shown) << k.start;
        EXPECT_EQ(text(screen, header::Temperature), "R.T.");
        EXPECT_NE(text(ticked, header::Time), k.shown) << "the clock ticks";
    }
}

TEST(ScreenHeader, ButtonsCarryTheirCaptionsAndStates) {
    // Counts the calls, since the expectations inside would pass unnoticed if check were never
    // run.
    int screens = 0;
    onBothScreens([&](const QJsonObject& w, AutomationClient&) {
        ++screens;
        const int dialog = w.value("dialog").toInt();
        EXPECT_EQ(text(w, header::ClockButton), "       ") << dialog;
        EXPECT_EQ(text(w, header::Thermometer), "       ") << dialog;
        for (int id : {header::Keyboard, header::Lamp, header::Return})
            EXPECT_EQ(text(w, id), "") << dialog << ": " << id;
        for (int id : {header::Lamp, header::ClockButton, header::Thermometer})
            EXPECT_FALSE(enabled(w, id)) << dialog << ": indicator " << id;
        EXPECT_TRUE(enabled(w, header::Keyboard));
        EXPECT_TRUE(enabled(w, header::Logo));
        // Return works on the test screen but is disabled on select-test, so the expected state
        // depends on the dialog.
        EXPECT_EQ(enabled(w, header::Return), dialog == dlg::TestRun) << dialog;
    });
    EXPECT_EQ(screens, 2);
}

TEST(ScreenHeader, LogoOpensTheAboutBoxAndOkReturnsToTheSameScreen) {
    onBothScreens([](const QJsonObject& before, AutomationClient& c) {
        const int dialog = before.value("dialog").toInt();
        EXPECT_TRUE(click(c, header::Logo).value("ok").toBool()) << dialog;
        const QJsonObject about = topWindow(c);
        EXPECT_EQ(about.value("dialog").toInt(), dlg::About) << dialog;
        EXPECT_EQ(about.value("caption").toString(), "About Quorin");
        EXPECT_EQ(text(about, about::Version), "Version 1.0");
        // The about box has a control with the logo's id too, but there it is disabled, so the box
        // cannot open itself again.
        EXPECT_FALSE(enabled(about, header::Logo));
        click(c, 1);
        // Compares the complete window report, the header's time included, so it holds only if no
        // virtual second ticks between the two reports.
        EXPECT_EQ(topWindow(c), before) << dialog << ": the screen is as it was";
        click(c, header::Logo);
        send(c, R"({"op":"close"})");
        EXPECT_EQ(topWindow(c), before) << dialog << ": closed with its close box";
    });
}

TEST(ScreenHeader, ReturnClosesTheScreenOnlyWhereEnabled) {
    QJsonObject refused, stillSelect, afterReturn;
    runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        click(c, mainmenu::TestButton);
        // A click on the disabled button is answered with ok false and leaves select-test on top.
        refused = click(c, header::Return);
        stillSelect = topWindow(c);
        selectRows(c, selecttest::TestList, "0");
        click(c, 1);
        click(c, header::Return);
        afterReturn = state(c);
    });
    EXPECT_FALSE(refused.value("ok").toBool());
    EXPECT_EQ(stillSelect.value("dialog").toInt(), dlg::SelectTest);
    // One return from the test screen closes select-test beneath it as well, leaving only the main
    // menu.
    EXPECT_EQ(afterReturn.value("windows").toArray().size(), 1);
    EXPECT_EQ(top(afterReturn).value("dialog").toInt(), dlg::MainMenu);
}

TEST(ScreenHeader, TheRuleIsOnePixelHighAsItsBitmapInAScreenshot) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    int screens = 0;
    onBothScreens([&](const QJsonObject& w, AutomationClient& c) {
        // The counter goes up before it is used, giving screen1.png and screen2.png, so the second
        // shot cannot be mistaken for the first.
        const QString path = dir.filePath(QStringLiteral("screen%1.png").arg(++screens));
        send(c, "{\"op\":\"screenshot\",\"path\":\"" + path.toStdString() + "\"}");
        const QImage shot(path);
        // A failed ASSERT leaves only this callback, so the other screen is still visited.
        ASSERT_FALSE(shot.isNull());
        const QJsonArray rect = control(w, header::Rule).value("rect").toArray();
        EXPECT_EQ(rect, (QJsonArray{0, duToPixelsY(24), 800, 1})) << "the control takes its bitmap's size";
        const QRgb rule = qRgb(0x1f, 0x5f, 0xa8);
        // Looks at 13 rows around the rule, six on either side, in three columns. Exactly one row
        // may have the rule's colour: a bitmap stretched to two pixels would give two entries, and
        // one drawn a row off would give the wrong number.
        for (const int x : {300, 400, 790}) {
            std::vector<int> rows;
            for (int y = rect.at(1).toInt() - 6; y <= rect.at(1).toInt() + 6; ++y)
                if (shot.pixel(x, y) == rule)
                    rows.push_back(y);
            EXPECT_EQ(rows, std::vector<int>{rect.at(1).toInt()}) << "x " << x << ", screen " << screens;
        }
    });
    EXPECT_EQ(screens, 2);
}

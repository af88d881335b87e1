// Every control that takes a touch answers a touch on its own centre, at the display's scale.
// The test program runs once at each scale kiosk mode uses (QT_SCALE_FACTOR 1, 1.6, 2.25): a
// control whose hit area were sized in device pixels would lie over the controls beneath it.
#include "dialogs/alltemplates.h"
#include "ids/app.h"
#include "ids/manage.h"
#include "ids/records.h"
#include "platform/automationrequest.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "support/driver.h"
#include "support/services.h"

#include <QGuiApplication>
#include <QTabBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Controls a touch acts on; frames, passive texts and pictures answer none.
bool takesTouches(const ControlTemplate& c) {
    switch (c.kind) {
    case ControlKind::Group:
    case ControlKind::Progress:
        return false;
    case ControlKind::Static:
    case ControlKind::Picture:
        return (c.style & Style::Notify) && !(c.style & Style::Transparent);
    default:
        return true;
    }
}

std::string describe(const QWidget* w) {
    if (!w)
        return "nothing";
    return std::string(w->metaObject()->className()) + " '" + w->objectName().toStdString() + "'";
}

// The points of a control a touch aims at: its centre, and for a tab control the centre of
// each tab.
std::vector<QPoint> aimsOf(QWidget* widget) {
    if (auto* tabs = qobject_cast<TabControl*>(widget)) {
        std::vector<QPoint> aims;
        QTabBar* bar = tabs->tabBar();
        for (int i = 0; i < bar->count(); ++i)
            aims.push_back(bar->mapTo(widget, bar->tabRect(i).center()));
        return aims;
    }
    return {widget->rect().center()};
}

// Every touch aimed at a visible control of dialog that lands elsewhere, one line each.
std::vector<std::string> misses(Dialog& dialog) {
    std::vector<std::string> found;
    for (const auto& [c, widget] : dialog.controls()) {
        if (!takesTouches(*c) || !widget->isVisible())
            continue;
        for (const QPoint aim : aimsOf(widget)) {
            const QPoint at = widget->mapTo(&dialog, aim);
            QWidget* hit = dialog.childAt(at);
            if (hit != widget && !widget->isAncestorOf(hit))
                found.push_back(dialog.dialogTemplate().className + std::string(": a touch at ") +
                                std::to_string(at.x()) + "," + std::to_string(at.y()) + " aimed at control " +
                                std::to_string(c->id) + " lands on " + describe(hit));
        }
    }
    return found;
}

} // namespace

TEST(TouchHit, EveryControlOfEveryTemplateAnswersATouchOnItsOwnCentre) {
    // The scale asked for is the scale the screens are shown at.
    const double scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                             ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                             : 1.0;
    ASSERT_NEAR(qApp->devicePixelRatio(), scale, 1e-6);
    probe::Services s;
    for (const DialogTemplate* t : kAllTemplates) {
        Dialog dialog(*t, s.ui);
        // Tab controls get their tabs from their screens; two stand in for them.
        for (const auto& [c, widget] : dialog.controls())
            if (auto* tabs = qobject_cast<TabControl*>(widget); tabs && tabs->count() == 0) {
                tabs->insertTab(0, "First");
                tabs->insertTab(1, "Second");
            }
        dialog.QDialog::show();
        for (const std::string& miss : misses(dialog))
            ADD_FAILURE() << miss << " at scale " << scale;
        dialog.QDialog::hide();
    }
}

TEST(TouchHit, EveryControlOfTheOpenScreensAnswersATouchOnItsOwnCentre) {
    // The screens as the program opens them, with what they show and hide and lay out
    // themselves; "touch_check" answers the misses on the top screen.
    std::vector<std::string> found;
    std::vector<std::string> checked;
    auto prepare = [&](AnalyzerApp& app) {
        app.automation()->addRequest("touch_check", [&](AutomationRequest& r) {
            Dialog& dialog = r.topDialog();
            checked.push_back(dialog.dialogTemplate().className);
            for (std::string& miss : misses(dialog))
                found.push_back(std::move(miss));
            r.answer();
        });
    };
    runWithDriver(
        drive::virtualOptions(),
        [&](AnalyzerApp&, AutomationClient& c) {
            using namespace drive;
            auto check = [&] { send(c, R"({"op":"touch_check"})"); };
            finishStartup(c);
            check();                        // main menu
            click(c, mainmenu::TestButton); // Select Test
            check();
            send(c, R"({"op":"select","id":1262,"index":1})"); // its templates
            check();
            send(c, R"({"op":"select","id":1262,"index":0})");
            selectRows(c, selecttest::TestList, "0");
            click(c, 1); // the test screen
            check();
            send(c, R"({"op":"close"})");
            click(c, mainmenu::RecordButton); // Sample Records
            check();
            click(c, samplerecords::Query); // its query
            check();
            send(c, R"({"op":"close"})");
            send(c, R"({"op":"close"})");
            for (const int screen : {recordsmenu::CalibRecords, recordsmenu::QcRecords,
                                     recordsmenu::SystemSetting}) { // calibration, QC records, system setting
                click(c, mainmenu::SystemButton);
                check(); // the records-and-settings menu
                click(c, screen);
                check();
                send(c, R"({"op":"close"})");
            }
        },
        prepare);
    EXPECT_EQ(checked.size(), 12u);
    for (const std::string& miss : found)
        ADD_FAILURE() << miss << " at scale " << qApp->devicePixelRatio();
}

TEST(TouchHit, PicturesTakeTheSizeTheyDraw) {
    // The logo, the rules and the main menu's pictures: as large on the screen as their
    // artwork's own size, in the screen's units, whatever the display's scale.
    probe::Services s;
    const std::pair<const DialogTemplate*, std::pair<int, QSize>> cases[] = {
        {&kSelectTestTemplate, {header::Logo, QSize(242, 54)}},
        {&kAboutTemplate, {about::Logo, QSize(242, 54)}},
        {&kSelectTestTemplate, {header::Rule, QSize(800, 1)}},
        {&kMainMenuTemplate, {mainmenu::TestPicture, QSize(162, 62)}},
        {&kMainMenuTemplate, {mainmenu::PowerOffPicture, QSize(199, 55)}},
    };
    for (const auto& [tpl, expected] : cases) {
        Dialog dialog(*tpl, s.ui);
        const QWidget* picture = dialog.control(expected.first);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->size(), expected.second)
            << tpl->className << ": picture " << expected.first << " at scale " << qApp->devicePixelRatio();
    }
}

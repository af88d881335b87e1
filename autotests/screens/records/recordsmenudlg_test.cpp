// The records-and-settings menu driven through the automation interface: each button runs its
// screen and leaving that screen lands on the main menu.
#include "ids/app.h"
#include "ids/common.h"
#include "ids/records.h"
#include "ids/settings.h"
#include "platform/dialog.h"
#include "support/driver.h"

#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace drive;

namespace {

std::vector<int> openDialogs(AutomationClient& c) {
    std::vector<int> ids;
    for (const QJsonValue w : state(c).value("windows").toArray())
        ids.push_back(w.toObject().value("dialog").toInt());
    return ids;
}

} // namespace

TEST(RecordsMenu, EachScreenReturnsToTheMainMenu) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        const int mainMenu = topWindow(c).value("dialog").toInt();
        EXPECT_EQ(mainMenu, dlg::MainMenu);
        struct Case {
            int button;
            int screen;
        };
        for (const Case& k : {Case{recordsmenu::CalibRecords, dlg::CalibRecords},
                              Case{recordsmenu::QcRecords, dlg::QcRecords},
                              Case{recordsmenu::SystemSetting, dlg::SystemSetting}}) {
            SCOPED_TRACE(k.button);
            click(c, mainmenu::SystemButton);
            const QJsonObject menu = topWindow(c);
            ASSERT_EQ(menu.value("dialog").toInt(), dlg::RecordsMenu);
            EXPECT_EQ(menu.value("caption").toString(), "");
            click(c, k.button);
            EXPECT_EQ(openDialogs(c), (std::vector<int>{mainMenu, dlg::RecordsMenu, k.screen}));
            click(c, header::Return); // the header's return button
            EXPECT_EQ(openDialogs(c), (std::vector<int>{mainMenu}));
        }
        // The menu's close box returns without opening anything.
        click(c, mainmenu::SystemButton);
        send(c, R"({"op":"close"})");
        EXPECT_EQ(openDialogs(c), (std::vector<int>{mainMenu}));
    });
}

TEST(RecordsMenu, DrawsItsCaptionBarWithTheCloseBoxOnIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("menu.png"));
    runWithDriver(virtualOptions(), [&path](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        click(c, mainmenu::SystemButton);
        send(c, "{\"op\":\"screenshot\",\"path\":\"" + path.toStdString() + "\"}");
    });
    const QImage shot(path);
    ASSERT_FALSE(shot.isNull());
    // The bar is the caption blue across the width, with no text on it; the close box at its
    // right end is a white cross on that blue.
    const QRgb blue = qRgb(0x1f, 0x5f, 0xa8);
    const int bar = kCaptionHeight;
    for (const int x : {4, shot.width() / 2, shot.width() - bar - 12})
        for (const int y : {2, bar / 2, bar - 2})
            EXPECT_EQ(shot.pixel(x, y), blue) << x << "," << y;
    int white = 0;
    int blueAround = 0;
    for (int y = 1; y < bar - 1; ++y)
        for (int x = shot.width() - bar; x < shot.width() - 1; ++x) {
            white += qGray(shot.pixel(x, y)) > 235;
            blueAround += shot.pixel(x, y) == blue;
        }
    EXPECT_GT(white, 10);
    EXPECT_GT(blueAround, white);
    // The client area below the bar is the window's light grey.
    EXPECT_NE(shot.pixel(shot.width() / 2, bar + 4), blue);
}

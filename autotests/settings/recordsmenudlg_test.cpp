// The records-and-settings menu driven through the automation interface: each button runs its
// screen and leaving that screen lands on the main menu.
#include "support/driver.h"

#include <gtest/gtest.h>

using namespace drive;

namespace {

constexpr int kMainMenu = 147;
constexpr int kRecordsMenu = 213;
constexpr int kSystem = 1082;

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
        EXPECT_EQ(mainMenu, kMainMenu);
        struct Case {
            int button;
            int screen;
        };
        for (const Case& k : {Case{1210, 161}, Case{1211, 169}, Case{1209, 152}}) {
            SCOPED_TRACE(k.button);
            click(c, kSystem);
            const QJsonObject menu = topWindow(c);
            ASSERT_EQ(menu.value("dialog").toInt(), kRecordsMenu);
            EXPECT_EQ(menu.value("caption").toString(), "");
            click(c, k.button);
            EXPECT_EQ(openDialogs(c), (std::vector<int>{mainMenu, kRecordsMenu, k.screen}));
            click(c, 1011); // the header's return button
            EXPECT_EQ(openDialogs(c), (std::vector<int>{mainMenu}));
        }
        // The menu's close box returns without opening anything.
        click(c, kSystem);
        send(c, R"({"op":"close"})");
        EXPECT_EQ(openDialogs(c), (std::vector<int>{mainMenu}));
    });
}

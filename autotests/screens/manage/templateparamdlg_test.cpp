// The template parameter screen, opened from Select Test's template tab and driven through
// the automation interface: its two lists, the moves between them, the refusals of OK and
// where a template is stored.
#include "ids/app.h"
#include "ids/common.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "platform/dialogtemplate.h"
#include "support/driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace drive;
using ::testing::ElementsAre;
using Names = std::vector<std::string>;

namespace {

// In the order the template stores them. These 8, the 12 below and ABS make up the 21 default
// tests.
const Names kLiver{"ALB", "ALP", "ALT", "AST", "DBIL", "TBIL", "TP", "GGT"};
// Table order with ABS and the liver tests left out. BUN at index 7 follows K, the place where the
// liver tests stand in the table.
const Names kOthers{"CHOL", "GLU", "TG", "CL", "FE", "NA", "K", "BUN", "CREA", "PHOS", "UA", "UREA"};

// Column 0 suits the two lists of this screen. The template list of Select Test needs column 1,
// because its column 0 holds the number.
Names names(const QJsonObject& window, int id, int column = 0) {
    Names out;
    for (const QJsonValue row : control(window, id).value("rows").toArray())
        out.push_back(row.toArray().at(column).toString().toStdString());
    return out;
}
int dialogId(const QJsonObject& window) {
    return window.value("dialog").toInt();
}
// The value is pasted into the JSON as it is, so it must not contain a double quote or a
// backslash.
void setText(AutomationClient& c, int id, const std::string& value) {
    send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(id) + ",\"text\":\"" + value + "\"}");
}
QJsonObject doubleClick(AutomationClient& c, int id, int row) {
    return send(c, "{\"op\":\"double_click\",\"id\":" + std::to_string(id) +
                       ",\"row\":" + std::to_string(row) + "}");
}

// From the ready main menu: Select Test on its template tab.
void openTemplateTab(AutomationClient& c) {
    // The caller must have run finishStartup. Keeping that outside lets a test change the tables
    // before the screens read them.
    click(c, mainmenu::TestButton);
    send(c, R"({"op":"select","id":1262,"index":1})");
}

// OK refused: the box's text, answered; the screen stays open.
std::string refusal(AutomationClient& c) {
    // Control 1 is OK. The box is captured before it is answered, so its text outlives the window.
    click(c, 1);
    const QJsonObject box = topWindow(c);
    EXPECT_EQ(box.value("class").toString(), "MessageBox");
    answer(c, "OK");
    EXPECT_EQ(dialogId(topWindow(c)), dlg::TemplateParam);
    return box.value("text").toString().toStdString();
}

} // namespace

TEST(TemplateParamScreen, EditShowsTheTemplateAndTheOtherTestsWithoutAbs) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openTemplateTab(c);
        selectRows(c, selecttest::TemplateList, "0");
        // Edit acts on the selected row, here the Liver function template in slot 0.
        click(c, selecttest::Edit);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::TemplateParam);
        EXPECT_EQ(text(w, header::Title), "Template Parameter");
        EXPECT_EQ(text(w, templateparam::Name), "Liver function");
        // An existing template cannot be renamed; the field is open for a new one, as a later test
        // shows.
        EXPECT_FALSE(enabled(w, templateparam::Name));
        EXPECT_EQ(names(w, templateparam::Chosen), kLiver);
        // Together the two lists hold 20 of the 21 tests: ABS appears in neither, so it cannot be
        // put into a template.
        EXPECT_EQ(names(w, templateparam::Available), kOthers);
        const QJsonObject chosen = control(w, templateparam::Chosen);
        const QJsonArray columns = chosen.value("columns").toArray();
        ASSERT_EQ(columns.size(), 1);
        EXPECT_EQ(columns[0].toObject().value("title").toString(), "Test Name");
        // The single column fills the list apart from 3 pixels.
        EXPECT_EQ(columns[0].toObject().value("width").toInt(),
                  chosen.value("rect").toArray()[2].toInt() - 3);
        // The move buttons stay disabled until a row in their own list is selected.
        for (int id : {templateparam::MoveIn, templateparam::MoveOut, header::Return})
            EXPECT_FALSE(enabled(w, id)) << id;
        EXPECT_TRUE(enabled(w, 1));
        EXPECT_TRUE(enabled(w, 2));
        EXPECT_EQ(text(w, header::Temperature), "R.T.");

        // Cancel leaves the template as it was.
        click(c, 2);
        EXPECT_EQ(dialogId(topWindow(c)), dlg::SelectTest);
        // Still the 8 tests of kLiver.
        EXPECT_EQ(app.state().templates.slot(0).testCount, 8);
    });
}

TEST(TemplateParamScreen, ItsHeaderCentresTheClockAndThermometerIconsOneUnitFurtherLeft) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        finishStartup(c);
        openTemplateTab(c);
        // Captured before the click below, since topWindow would afterwards return the new screen.
        // It serves as the reference for the ordinary header.
        const QJsonObject select = topWindow(c);
        click(c, selecttest::New);
        const QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::TemplateParam);
        // Empty texts centre the icons; the other screens give these two seven blanks.
        for (int id : {header::ClockButton, header::Thermometer}) {
            EXPECT_EQ(text(w, id), "") << id;
            EXPECT_EQ(text(select, id), "       ") << id;
        }
        EXPECT_EQ(text(w, header::Temperature), "R.T.");
        // Left edges in dialog units on the other screens; here each sits one unit further left.
        const std::pair<int, int> lefts[] = {{header::Thermometer, 264}, {header::Temperature, 289},
                                             {header::ClockButton, 321}, {header::Time, 348},
                                             {header::Lamp, 390},        {header::Keyboard, 413},
                                             {header::Return, 436}};
        // The shift is made in dialog units before converting, not in pixels afterwards, so
        // rounding matches the screen's own. For the thermometer that means duToPixelsX(264)
        // against duToPixelsX(263).
        for (const auto& [id, left] : lefts) {
            EXPECT_EQ(control(select, id).value("rect").toArray().at(0).toInt(), duToPixelsX(left)) << id;
            EXPECT_EQ(control(w, id).value("rect").toArray().at(0).toInt(), duToPixelsX(left - 1)) << id;
        }
    });
}

TEST(TemplateParamScreen, MovesKeepTheirOrdersAndADoubleClickMovesAtOnce) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        openTemplateTab(c);
        selectRows(c, selecttest::TemplateList, "1");
        click(c, selecttest::Edit);
        QJsonObject w = topWindow(c);
        EXPECT_EQ(names(w, templateparam::Chosen), (Names{"BUN", "CREA", "PHOS", "UA", "UREA"}));
        // The moves below go by row number, so these two checks stop the test if CHOL and TG are
        // not where it expects them.
        ASSERT_EQ(names(w, templateparam::Available).at(0), "CHOL");
        ASSERT_EQ(names(w, templateparam::Available).at(2), "TG");

        // Rows 2 and 0 of the left list arrive top to bottom.
        selectRows(c, templateparam::Available, "2, 0");
        EXPECT_TRUE(enabled(topWindow(c), templateparam::MoveIn));
        click(c, templateparam::MoveIn);
        w = topWindow(c);
        EXPECT_EQ(names(w, templateparam::Chosen),
                  (Names{"BUN", "CREA", "PHOS", "UA", "UREA", "CHOL", "TG"}));
        // GLU was row 1 and moves up when rows 0 and 2 leave. The moved rows take the selection
        // with them, so the button is disabled.
        EXPECT_EQ(names(w, templateparam::Available).at(0), "GLU");
        EXPECT_FALSE(enabled(w, templateparam::MoveIn));

        // Moved back, they arrive bottom to top.
        selectRows(c, templateparam::Chosen, "5, 6");
        EXPECT_TRUE(enabled(topWindow(c), templateparam::MoveOut));
        click(c, templateparam::MoveOut);
        w = topWindow(c);
        EXPECT_EQ(names(w, templateparam::Chosen), (Names{"BUN", "CREA", "PHOS", "UA", "UREA"}));
        const Names left = names(w, templateparam::Available);
        // Both are appended at the end, last row first, so TG comes before CHOL and neither
        // returns to its old place. Taking the last two this way needs a list of at least two
        // rows.
        EXPECT_THAT(Names(left.end() - 2, left.end()), ElementsAre("TG", "CHOL"));
        EXPECT_FALSE(enabled(w, templateparam::MoveOut));

        // A double-click moves its row at once; below the rows with nothing selected it only
        // disables the button.
        doubleClick(c, templateparam::Available, 0);
        w = topWindow(c);
        EXPECT_EQ(names(w, templateparam::Chosen).back(), "GLU");
        // Clearing the selection first matters: the click below the rows then has nothing to move,
        // and the count stays at 5 + GLU = 6.
        selectRows(c, templateparam::Chosen, "");
        doubleClick(c, templateparam::Chosen, -1);
        EXPECT_EQ(names(topWindow(c), templateparam::Chosen).size(), 6u);
        doubleClick(c, templateparam::Chosen, 0);
        w = topWindow(c);
        // BUN leaves the front of one list and joins the end of the other, so CREA now leads the
        // template.
        EXPECT_EQ(names(w, templateparam::Chosen).front(), "CREA");
        EXPECT_EQ(names(w, templateparam::Available).back(), "BUN");

        click(c, 1);
        EXPECT_EQ(dialogId(topWindow(c)), dlg::SelectTest);
        const TestTemplate& stored = app.state().templates.slot(1);
        EXPECT_EQ(stored.name, "Kidney function");
        EXPECT_EQ(stored.testCount, 5);
        // Six names are read for a count of five: the extra one must be empty, which shows that no
        // name was left behind after the last test.
        EXPECT_THAT(Names(stored.testNames.begin(), stored.testNames.begin() + 6),
                    ElementsAre("CREA", "PHOS", "UA", "UREA", "GLU", ""));
        // OK updates the working copy as well as the table.
        EXPECT_EQ(app.state().currentTemplate.testCount, 5);
    });
}

TEST(TemplateParamScreen, ANewTemplateIsCheckedStoredAndRuns) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        // A freed slot is taken before the table grows.
        app.state().templates.slot(3).name = "Later";
        // The slot is named before the screens open, so they see an entry in slot 3 with slot 2
        // free before it.
        openTemplateTab(c);
        click(c, selecttest::New);
        QJsonObject w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::TemplateParam);
        EXPECT_EQ(text(w, templateparam::Name), "");
        EXPECT_TRUE(enabled(w, templateparam::Name));
        EXPECT_TRUE(names(w, templateparam::Chosen).empty());
        Names all = kOthers;
        // Position 7 lies between K and BUN. Putting the liver tests there gives the table order
        // without ABS, because a new template has no tests to leave out.
        all.insert(all.begin() + 7, kLiver.begin(), kLiver.end());
        EXPECT_EQ(names(w, templateparam::Available), all);

        // OK checks for an empty name first, then for an empty test list, then for a name already
        // in use. Each step below mends one fault to reach the next refusal.
        EXPECT_EQ(refusal(c), "Please input Template Name!");
        setText(c, templateparam::Name, "Liver function");
        // "Liver function" is already taken here, but the missing tests are reported first.
        EXPECT_EQ(refusal(c), "Please select test!");
        selectRows(c, templateparam::Available, "2, 0");
        click(c, templateparam::MoveIn);
        EXPECT_EQ(refusal(c), "The template name already exists!");
        // The name field takes twenty characters.
        setText(c, templateparam::Name, "Lipids and glucose, fasting");
        // The cut falls after the blank behind the comma, which is character 20; that trailing
        // blank is kept.
        EXPECT_EQ(text(topWindow(c), templateparam::Name), "Lipids and glucose, ");
        setText(c, templateparam::Name, "Lipids");
        click(c, 1);

        w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::SelectTest);
        // Lipids took the free slot 2, so it is listed ahead of Later in slot 3.
        EXPECT_EQ(names(w, selecttest::TemplateList, 1),
                  (Names{"Liver function", "Kidney function", "Lipids", "Later"}));
        EXPECT_EQ(app.state().templates.find("Lipids"), 2);
        // The refused attempt under this name changed nothing: it still belongs to slot 0.
        EXPECT_EQ(app.state().templates.find("Liver function"), 0);
        EXPECT_EQ(text(w, selecttest::Selected), "");

        // Chosen and confirmed, it runs on the test screen one test after the other.
        selectRows(c, selecttest::TemplateList, "2");
        click(c, 1);
        w = topWindow(c);
        ASSERT_EQ(dialogId(w), dlg::TestRun);
        EXPECT_EQ(app.state().templateMode, 1);
        EXPECT_EQ(text(w, testrun::TestName), "[CHOL]");
        EXPECT_EQ(text(w, testrun::TestButton), "Next Test");
        // Moving on reaches TG, the last of the two tests, so the button goes back from "Next
        // Test" to "Test...".
        click(c, testrun::TestButton);
        w = topWindow(c);
        EXPECT_EQ(text(w, testrun::TestName), "[TG]");
        EXPECT_EQ(text(w, testrun::TestButton), "Test...");
    });
}

TEST(TemplateParamScreen, ATemplateOfMoreThanTwentyFiveTestsIsRefused) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        finishStartup(c);
        // A template that names deleted tests, and a test added after them.
        TestTemplate& kidney = app.state().templates.slot(1);
        // 12 other tests, 8 liver tests and 5 unknown names make exactly 25, the limit. Every
        // default test except ABS is used, which leaves nothing to offer but the added one.
        Names full = kOthers;
        full.insert(full.end(), kLiver.begin(), kLiver.end());
        for (int i = 0; i < 5; ++i)
            full.push_back("GONE" + std::to_string(i));
        for (std::size_t i = 0; i < 25; ++i)
            kidney.testNames[i] = full[i];
        kidney.testCount = 25;
        // The default tests fill slots 0 to 20, so slot 21 stays empty in between. NEW is offered
        // only if the scan of the table goes on past a gap.
        app.state().tests.slot(22).name = "NEW";
        openTemplateTab(c);
        selectRows(c, selecttest::TemplateList, "1");
        click(c, selecttest::Edit);
        QJsonObject w = topWindow(c);
        // The GONE names are in no test slot, yet the template still lists them.
        EXPECT_EQ(names(w, templateparam::Chosen).size(), 25u);
        EXPECT_EQ(names(w, templateparam::Available), (Names{"NEW"}));
        // The move itself is allowed and makes 26 rows; the limit is checked at OK.
        doubleClick(c, templateparam::Available, 0);
        EXPECT_EQ(refusal(c), "Max 25 tests in one template.");
        // A refusal writes nothing, so the last stored name is still the old one.
        EXPECT_EQ(app.state().templates.slot(1).testNames[24], "GONE4");
        // Row 24 is GONE4 and NEW is row 25. Taking GONE4 out brings the count back to 25 and
        // moves NEW up to index 24, where it is stored.
        selectRows(c, templateparam::Chosen, "24");
        click(c, templateparam::MoveOut);
        click(c, 1);
        EXPECT_EQ(dialogId(topWindow(c)), dlg::SelectTest);
        EXPECT_EQ(app.state().templates.slot(1).testNames[24], "NEW");
    });
}

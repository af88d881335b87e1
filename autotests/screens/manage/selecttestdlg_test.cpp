// The Select Test screen driven through the automation interface: its lists, choosing a test
// or a template, and deleting entries.
#include "ids/app.h"
#include "ids/common.h"
#include "ids/manage.h"
#include "ids/measure.h"
#include "support/driver.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using namespace drive;
using ::testing::ElementsAre;

namespace {

// Listed in slot order. In a fresh program the row, the slot and the index here agree (CL is 4 in
// each), until a deletion leaves a gap in the slots.
const std::vector<std::string> kDefaultTests{"ABS", "CHOL", "GLU", "TG",   "CL",   "FE",   "NA",
                                             "K",   "ALB",  "ALP", "ALT",  "AST",  "DBIL", "TBIL",
                                             "TP",  "GGT",  "BUN", "CREA", "PHOS", "UA",   "UREA"};

// A reply without the key counts as a failure, since Qt reads a missing value as false.
bool ok(const QJsonObject& answer) {
    return answer.value("ok").toBool();
}

// Tabs count from 0: Non-Template is 0 and Template is 1.
QJsonObject selectTab(AutomationClient& c, int index) {
    return send(c, "{\"op\":\"select\",\"id\":1262,\"index\":" + std::to_string(index) + "}");
}
// Row -1 stands for a click below the last row.
QJsonObject doubleClick(AutomationClient& c, int id, int row) {
    return send(c, "{\"op\":\"double_click\",\"id\":" + std::to_string(id) +
                       ",\"row\":" + std::to_string(row) + "}");
}

// Column `column` of every row of a list control.
std::vector<std::string> column(const QJsonObject& window, int id, int column) {
    // A missing "rows" key gives an empty vector and a missing cell gives an empty string, so an
    // empty result alone does not prove that the list was there.
    std::vector<std::string> out;
    for (const QJsonValue row : control(window, id).value("rows").toArray())
        out.push_back(row.toArray().at(column).toString().toStdString());
    return out;
}
// These are row indexes, not slots; the two differ after a deletion.
std::vector<int> selected(const QJsonObject& window, int id) {
    std::vector<int> out;
    for (const QJsonValue v : control(window, id).value("selected").toArray())
        out.push_back(v.toInt());
    return out;
}
int dialogId(const QJsonObject& window) {
    return window.value("dialog").toInt();
}

// Starts the program and opens Select Test.
void openSelectTest(AutomationClient& c) {
    // Start-up has to be over first, because the click below needs the main menu on top.
    finishStartup(c);
    click(c, mainmenu::TestButton);
}

// The refusal or question on top, answered with `button`; returns its text.
std::string answerBox(AutomationClient& c, const std::string& button) {
    // The box is captured as JSON before it is answered, so its text can still be returned once
    // the window has gone. A wrong window class is recorded as a failure without stopping the
    // script.
    const QJsonObject box = topWindow(c);
    EXPECT_EQ(box.value("class").toString(), "MessageBox");
    answer(c, button);
    return box.value("text").toString().toStdString();
}

} // namespace

TEST(SelectTestScreen, OpensWithTheDefaultTestsAndTemplates) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openSelectTest(c);
        const QJsonObject w = topWindow(c);
        // ASSERT leaves just this lambda, which is enough to keep the layout checks from running
        // against the wrong window.
        ASSERT_EQ(dialogId(w), dlg::SelectTest);
        EXPECT_EQ(column(w, selecttest::TestList, 0), kDefaultTests);
        EXPECT_EQ(column(w, selecttest::TemplateList, 0), (std::vector<std::string>{"1", "2"}));
        EXPECT_EQ(column(w, selecttest::TemplateList, 1),
                  (std::vector<std::string>{"Liver function", "Kidney function"}));

        const QJsonObject tabs = control(w, selecttest::Tabs);
        EXPECT_EQ(tabs.value("tabs").toArray(), (QJsonArray{"Non-Template", "Template"}));
        EXPECT_EQ(tabs.value("index").toInt(), 0);
        EXPECT_TRUE(visible(w, selecttest::TestList));
        // These four belong to the Template tab and must stay hidden while index 0 is showing.
        for (int id : {selecttest::TemplateList, selecttest::TemplateTests, selecttest::TemplateLabel,
                       selecttest::TemplateTestsLabel})
            EXPECT_FALSE(visible(w, id)) << id;

        // The test list covers the tab's page; its one column takes a tenth of its width.
        const QJsonArray tabRect = tabs.value("rect").toArray();
        const QJsonObject tests = control(w, selecttest::TestList);
        // A rect is left, top, width, height. The width loses 16, 8 on each side; the height loses
        // 45, which is 40 above the list and 5 below.
        EXPECT_EQ(tests.value("rect").toArray(),
                  (QJsonArray{tabRect[0].toInt() + 8, tabRect[1].toInt() + 40, tabRect[2].toInt() - 16,
                              tabRect[3].toInt() - 45}));
        const QJsonArray testColumns = tests.value("columns").toArray();
        ASSERT_EQ(testColumns.size(), 1);
        EXPECT_EQ(testColumns[0].toObject().value("title").toString(), "Test");
        const int listWidth = tabRect[2].toInt() - 16;
        const int testWidth = testColumns[0].toObject().value("width").toInt();
        // The two bounds allow the tenth to be taken from a width up to 8 pixels smaller. For a
        // list 600 wide, integer division gives 59 to 60.
        EXPECT_LE(testWidth, listWidth / 10);
        EXPECT_GE(testWidth, (listWidth - 8) / 10);

        const QJsonObject templates = control(w, selecttest::TemplateList);
        const QJsonArray templateColumns = templates.value("columns").toArray();
        ASSERT_EQ(templateColumns.size(), 2);
        EXPECT_EQ(templateColumns[0].toObject().value("title").toString(), "Templest No.");
        // Zero width hides the number column from the user, yet its texts can still be read, as
        // the "1" and "2" above show.
        EXPECT_EQ(templateColumns[0].toObject().value("width").toInt(), 0);
        EXPECT_EQ(templateColumns[1].toObject().value("title").toString(), "Templet");
        EXPECT_EQ(templateColumns[1].toObject().value("width").toInt(),
                  templates.value("rect").toArray()[2].toInt() - 3);

        // With nothing selected, New and Cancel are usable, while Edit, Delete and OK wait for a
        // row.
        EXPECT_TRUE(enabled(w, selecttest::New));
        EXPECT_TRUE(enabled(w, idc::Cancel));
        for (int id : {selecttest::Edit, selecttest::Delete, idc::Ok, header::Return})
            EXPECT_FALSE(enabled(w, id)) << id;
        EXPECT_EQ(text(w, selecttest::Selected), "");
    });
}

TEST(SelectTestScreen, FixedTestsAndTheFirstTemplateCannotBeDeleted) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        // Rows 0 to 3 are ABS, CHOL, GLU and TG. Row 4, CL, is the first that can go, which the
        // next test relies on.
        for (int row : {0, 1, 2, 3}) {
            selectRows(c, selecttest::TestList, std::to_string(row));
            // The click itself succeeds because Delete is enabled for a fixed test; the refusal
            // comes afterwards as a message box.
            EXPECT_TRUE(ok(click(c, selecttest::Delete))) << row;
            EXPECT_EQ(answerBox(c, "OK"), "Fixed test can't be deleted!") << row;
        }
        EXPECT_EQ(column(topWindow(c), selecttest::TestList, 0), kDefaultTests);

        selectTab(c, 1);
        // Of the two default templates, row 0 is the protected one; the next test deletes row 1.
        selectRows(c, selecttest::TemplateList, "0");
        EXPECT_TRUE(ok(click(c, selecttest::Delete)));
        EXPECT_EQ(answerBox(c, "OK"), "Fixed test can't be deleted!");
        const QJsonObject w = topWindow(c);
        EXPECT_EQ(column(w, selecttest::TemplateList, 1),
                  (std::vector<std::string>{"Liver function", "Kidney function"}));
        // A refused deletion keeps the selection as well as the entry.
        EXPECT_EQ(text(w, selecttest::Selected), "Liver function");
        EXPECT_EQ(app.state().tests.slot(3).name, "TG");
        EXPECT_EQ(app.state().templates.slot(0).name, "Liver function");
    });
}

TEST(SelectTestScreen, DeleteAsksFirstAndFreesTheSlot) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        selectRows(c, selecttest::TestList, "4");
        EXPECT_EQ(text(topWindow(c), selecttest::Selected), "CL");
        click(c, selecttest::Delete);
        // The question is left open here so that its buttons can be checked too; answerBox would
        // close it and return just the text.
        const QJsonObject question = topWindow(c);
        EXPECT_EQ(question.value("text").toString(), "Sure to delete it?");
        EXPECT_EQ(question.value("buttons").toArray(), (QJsonArray{"Yes", "No"}));
        answer(c, "No");
        // After "No" the row, the selection and the slot are unchanged, so the second Delete below
        // works without selecting CL again.
        QJsonObject w = topWindow(c);
        EXPECT_EQ(column(w, selecttest::TestList, 0), kDefaultTests);
        EXPECT_EQ(text(w, selecttest::Selected), "CL");
        EXPECT_EQ(app.state().tests.slot(4).name, "CL");

        click(c, selecttest::Delete);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to delete it?");
        w = topWindow(c);
        std::vector<std::string> remaining = kDefaultTests;
        // In the list, the rows after CL move up by one, so FE takes row 4.
        remaining.erase(remaining.begin() + 4);
        EXPECT_EQ(column(w, selecttest::TestList, 0), remaining);
        EXPECT_EQ(text(w, selecttest::Selected), "");
        for (int id : {selecttest::Edit, selecttest::Delete, idc::Ok})
            EXPECT_FALSE(enabled(w, id)) << id;
        // The table does not close up: slot 4 stays empty and becomes the first free one, while FE
        // keeps slot 5. From here on, rows and slots no longer match.
        EXPECT_TRUE(app.state().tests.slot(4).name.empty());
        EXPECT_EQ(app.state().tests.firstFree(), 4);
        // Selecting CL had filled the working copy, so the deletion has to clear that as well as
        // the slot.
        EXPECT_TRUE(app.state().currentTest.name.empty());

        // A template goes the same way.
        selectTab(c, 1);
        selectRows(c, selecttest::TemplateList, "1");
        click(c, selecttest::Delete);
        EXPECT_EQ(answerBox(c, "Yes"), "Sure to delete it?");
        w = topWindow(c);
        EXPECT_EQ(column(w, selecttest::TemplateList, 1), (std::vector<std::string>{"Liver function"}));
        // The tests listed were those of the deleted template, so that list must be emptied along
        // with the row.
        EXPECT_TRUE(column(w, selecttest::TemplateTests, 0).empty());
        EXPECT_TRUE(app.state().templates.slot(1).name.empty());

        // Closing and reopening the screen makes it fill its lists again, which shows that the
        // deletions reached the tables and not just the rows on display.
        click(c, idc::Cancel);
        click(c, mainmenu::TestButton);
        w = topWindow(c);
        EXPECT_EQ(column(w, selecttest::TestList, 0), remaining);
        EXPECT_EQ(column(w, selecttest::TemplateList, 1), (std::vector<std::string>{"Liver function"}));
    });
}

// Follows one selection on each tab through two changes back and forth. The name field and the OK
// button follow the visible tab, while the rows chosen on the hidden one are kept.
TEST(SelectTestScreen, EachTabKeepsItsSelectionAndOkReportsTheVisibleTab) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        selectRows(c, selecttest::TestList, "2");
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, selecttest::Selected), "GLU");
        // Selecting a row loads the working copy at once, before OK is clicked.
        EXPECT_EQ(app.state().currentTest.name, "GLU");

        selectTab(c, 1);
        w = topWindow(c);
        // GLU is still selected on the other tab, but this one has no selection yet, so the name
        // is empty and OK is disabled.
        EXPECT_EQ(text(w, selecttest::Selected), "");
        EXPECT_FALSE(enabled(w, idc::Ok));
        EXPECT_FALSE(visible(w, selecttest::TestList));
        for (int id : {selecttest::TemplateList, selecttest::TemplateTests, selecttest::TemplateLabel,
                       selecttest::TemplateTestsLabel})
            EXPECT_TRUE(visible(w, id)) << id;
        EXPECT_EQ(text(w, selecttest::New), "New");

        selectRows(c, selecttest::TemplateList, "1");
        w = topWindow(c);
        EXPECT_EQ(text(w, selecttest::Selected), "Kidney function");
        // Selecting a template lists its tests, and each of the five carries a check mark.
        EXPECT_EQ(column(w, selecttest::TemplateTests, 0),
                  (std::vector<std::string>{"BUN", "CREA", "PHOS", "UA", "UREA"}));
        EXPECT_EQ(control(w, selecttest::TemplateTests).value("checked").toArray(),
                  (QJsonArray{true, true, true, true, true}));

        selectTab(c, 0);
        w = topWindow(c);
        EXPECT_EQ(text(w, selecttest::Selected), "GLU");
        // Coming back restores the row as well as the name, so OK is usable again without a new
        // click.
        EXPECT_EQ(selected(w, selecttest::TestList), std::vector<int>{2});
        EXPECT_TRUE(enabled(w, idc::Ok));

        selectTab(c, 1);
        w = topWindow(c);
        EXPECT_EQ(text(w, selecttest::Selected), "Kidney function");
        EXPECT_EQ(selected(w, selecttest::TemplateList), std::vector<int>{1});
        EXPECT_EQ(app.state().currentTest.name, "GLU"); // a tab change leaves the working copies

        // Both tabs hold a selection now, GLU and Kidney function. The Template tab is visible, so
        // the template runs and GLU is passed over.
        click(c, idc::Ok);
        w = topWindow(c);
        EXPECT_EQ(dialogId(w), dlg::TestRun);
        EXPECT_EQ(app.state().templateMode, 1);
        EXPECT_EQ(app.state().currentTemplate.name, "Kidney function");
        // The run starts with BUN, the first of five tests; the button reads "Next Test" because
        // others follow.
        EXPECT_EQ(text(w, testrun::TestName), "[BUN]");
        EXPECT_EQ(text(w, testrun::TestButton), "Next Test");
    });
}

TEST(SelectTestScreen, OkWithNothingSelectedAsksForATest) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openSelectTest(c);
        // A click on a disabled button is answered with ok false, and no message box appears.
        EXPECT_FALSE(ok(click(c, idc::Ok))); // disabled at first
        // Deleting a template leaves OK enabled with nothing selected.
        selectTab(c, 1);
        selectRows(c, selecttest::TemplateList, "1");
        click(c, selecttest::Delete);
        answer(c, "Yes");
        QJsonObject w = topWindow(c);
        EXPECT_EQ(text(w, selecttest::Selected), "");
        // This differs from deleting a test, which disables OK. The message below is therefore
        // what stops an empty choice here.
        EXPECT_TRUE(enabled(w, idc::Ok));
        EXPECT_TRUE(ok(click(c, idc::Ok)));
        EXPECT_EQ(answerBox(c, "OK"), "Please select test!");
        // The refusal leaves the screen open for another choice.
        EXPECT_EQ(dialogId(topWindow(c)), dlg::SelectTest);
    });
}

TEST(SelectTestScreen, DoubleClickOnATestRowOpensTheTestScreen) {
    runWithDriver(virtualOptions(), [](AnalyzerApp& app, AutomationClient& c) {
        openSelectTest(c);
        // Below the last row: nothing chosen.
        selectRows(c, selecttest::TestList, "1");
        // Row 1 was selected beforehand so that this double-click has something to clear: the name
        // goes, and Edit, Delete and OK are disabled again.
        EXPECT_TRUE(ok(doubleClick(c, selecttest::TestList, -1)));
        QJsonObject w = topWindow(c);
        EXPECT_EQ(dialogId(w), dlg::SelectTest);
        EXPECT_EQ(text(w, selecttest::Selected), "");
        for (int id : {selecttest::Edit, selecttest::Delete, idc::Ok})
            EXPECT_FALSE(enabled(w, id)) << id;

        // A template row: nothing happens.
        selectTab(c, 1);
        // The double-click shortcut belongs to the test list; a template is run through OK.
        EXPECT_TRUE(ok(doubleClick(c, selecttest::TemplateList, 0)));
        EXPECT_EQ(dialogId(topWindow(c)), dlg::SelectTest);

        selectTab(c, 0);
        // Row 2 is GLU. The double-click both selects and confirms it, so no OK is needed, and
        // templateMode 0 marks a single test.
        EXPECT_TRUE(ok(doubleClick(c, selecttest::TestList, 2)));
        w = topWindow(c);
        EXPECT_EQ(dialogId(w), dlg::TestRun);
        EXPECT_EQ(text(w, testrun::TestName), "[GLU]");
        EXPECT_EQ(app.state().templateMode, 0);
    });
}

TEST(SelectTestScreen, CancelReturnsToTheMainMenu) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        openSelectTest(c);
        selectRows(c, selecttest::TestList, "2");
        EXPECT_TRUE(ok(click(c, idc::Cancel)));
        // The whole state is fetched instead of the top window so that the windows can be counted:
        // one left means Select Test has closed and nothing else stayed open.
        const QJsonObject s = state(c);
        EXPECT_EQ(s.value("windows").toArray().size(), 1);
        EXPECT_EQ(dialogId(top(s)), 147);
    });
}

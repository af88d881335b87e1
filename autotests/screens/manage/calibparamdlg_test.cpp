// The calibration parameter dialog and its value input, driven through the automation
// interface: adding and deleting standards, the checks of OK, and what OK writes.
#include "domain/core/appstate.h"
#include "ids/manage.h"
#include "screens/manage/calibparamdlg.h"
#include "support/driver.h"
#include "support/probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

using drive::click;
using drive::control;
using drive::send;
using drive::text;
using drive::topWindow;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Turns the list's JSON into plain strings so that whole tables can be compared in one
// expectation. QJson converts a missing or mistyped value to an empty array, so a list without
// rows gives an empty result.
Rows rows(const QJsonObject& window) {
    Rows out;
    for (const QJsonValue row : control(window, calibparam::Standards).value("rows").toArray()) {
        std::vector<std::string> cells;
        for (const QJsonValue cell : row.toArray())
            cells.push_back(cell.toString().toStdString());
        out.push_back(cells);
    }
    return out;
}

// The value is pasted into the JSON as it is, so it must not contain quotes or backslashes.
void setText(AutomationClient& c, int id, const std::string& value) {
    send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(id) + ",\"text\":\"" + value + "\"}");
}
// The index counts from 0 in the order of the method list: 0 is Linear, 1 is Non-linear.
void selectMethod(AutomationClient& c, int index) {
    send(c, "{\"op\":\"select\",\"id\":1078,\"index\":" + std::to_string(index) + "}");
}

// Add, then the value typed and OK in the value input.
void add(AutomationClient& c, const std::string& value) {
    // Commands act on whatever window is on top, so the two after this click reach the value input
    // it opens. Nothing is checked here: if the value is refused, the message box is left open for
    // the caller to answer.
    click(c, calibparam::Add);
    setText(c, valueinput::Value, value);
    click(c, 1);
}

// The message box on top, answered with OK; its text, or "" when none is open.
std::string answerBox(AutomationClient& c) {
    // This is a snapshot of the window, so its text can still be read after the box has been
    // answered and closed.
    const QJsonObject box = topWindow(c);
    if (box.value("class").toString() != "MessageBox")
        return {};
    drive::answer(c, "OK");
    return box.value("text").toString().toStdString();
}

// Runs the dialog on test, driven by script.
void run(TestDefinition& test, const std::function<void(AutomationClient&)>& script) {
    // The services are declared first so that they outlive the dialog using them. The test
    // definition goes in by reference, which is how callers see afterwards what OK wrote.
    probe::Services s;
    CalibParamDlg dialog(s.ui, test);
    probe::runDriven(s, dialog, script);
}

// Returns a copy, so it stays valid once the local state is gone and each test can change its own.
// The name must be one of the default tests, since the result of the lookup is not checked.
TestDefinition defaultTest(const std::string& name) {
    AppState state;
    state.fillDefaults();
    return state.tests.slot(state.tests.find(name));
}

} // namespace

TEST(CalibParamScreen, ShowsTheTestAndAddKeepsTheRowsAscending) {
    TestDefinition test = defaultTest("CHOL");
    run(test, [](AutomationClient& c) {
        QJsonObject w = topWindow(c);
        EXPECT_EQ(w.value("dialog").toInt(), dlg::CalibParam);
        EXPECT_EQ(w.value("caption").toString(), "Calibration Parameter");
        EXPECT_EQ(text(w, calibparam::TestName), "CHOL");
        EXPECT_EQ(text(w, calibparam::Repeat), "1");
        const QJsonObject method = control(w, calibparam::Method);
        EXPECT_EQ(method.value("items").toArray(), (QJsonArray{"Linear", "Non-linear"}));
        EXPECT_EQ(method.value("index").toInt(), 0);
        const QJsonArray columns = control(w, calibparam::Standards).value("columns").toArray();
        ASSERT_EQ(columns.size(), 2);
        EXPECT_EQ(columns[0].toObject().value("title").toString(), "No.");
        EXPECT_EQ(columns[1].toObject().value("title").toString(), "Conc.");
        EXPECT_TRUE(rows(w).empty());
        EXPECT_FALSE(drive::enabled(w, calibparam::Delete));

        click(c, calibparam::Add);
        const QJsonObject input = topWindow(c);
        EXPECT_EQ(input.value("dialog").toInt(), dlg::ValueInput);
        EXPECT_EQ(input.value("caption").toString(), "Add new concentration");
        EXPECT_EQ(text(input, valueinput::Title), "Concentration");
        EXPECT_EQ(text(input, valueinput::Value), "");
        EXPECT_EQ(text(input, valueinput::Prompt), "");
        setText(c, valueinput::Value, "5");
        click(c, 1);
        add(c, "2");
        add(c, "5");
        // The values were typed as 5, 2, 5: the 2 moves to the front, the repeated 5 is kept as a
        // row of its own, and the numbers follow the new order.
        EXPECT_EQ(rows(topWindow(c)), (Rows{{"1", "2.0"}, {"2", "5.0"}, {"3", "5.0"}}));

        // A negative value is refused and asked again, showing what was typed.
        add(c, "-1");
        EXPECT_EQ(answerBox(c), "The concentration can not be less than 0!");
        w = topWindow(c);
        EXPECT_EQ(w.value("dialog").toInt(), dlg::ValueInput);
        EXPECT_EQ(text(w, valueinput::Value), "-1");
        // The value input is still open after the refusal, so the value is replaced and confirmed
        // here without another click on Add.
        setText(c, valueinput::Value, "0.25");
        click(c, 1);
        // Text that is not a number reads as 0.
        add(c, "abc");
        // 0.25 lies exactly between two one-decimal values and shows as 0.2. The definition is
        // later expected to hold 0.2 as well, so what OK stores is the shown value, not the typed
        // one.
        EXPECT_EQ(rows(topWindow(c)),
                  (Rows{{"1", "0.0"}, {"2", "0.2"}, {"3", "2.0"}, {"4", "5.0"}, {"5", "5.0"}}));
        // Cancel in the value input adds nothing.
        click(c, calibparam::Add);
        click(c, 2);
        EXPECT_EQ(rows(topWindow(c)).size(), 5u);

        selectMethod(c, 1);
        setText(c, calibparam::Repeat, "3");
        click(c, 1);
    });
    EXPECT_EQ(test.calibrationMethod, NonLinear);
    EXPECT_EQ(test.repeatTimes, 3);
    EXPECT_EQ(test.standardCount, 5);
    // The count says how many entries are in use, so only the first five are compared.
    EXPECT_THAT(
        std::vector<float>(test.standardConcentrations.begin(), test.standardConcentrations.begin() + 5),
        ::testing::ElementsAre(0, 0.2f, 2, 5, 5));
}

TEST(CalibParamScreen, TheEleventhAddIsRefusedBeforeTheInputOpens) {
    TestDefinition test = defaultTest("CHOL");
    run(test, [](AutomationClient& c) {
        // Adding from 10 down to 1 puts each new value in front of the others. It also shows that
        // rows are ordered as numbers: as text, 10.0 would come before 2.0.
        for (int i = 10; i >= 1; --i)
            add(c, std::to_string(i));
        QJsonObject w = topWindow(c);
        ASSERT_EQ(rows(w).size(), 10u);
        EXPECT_EQ(rows(w).front(), (std::vector<std::string>{"1", "1.0"}));
        EXPECT_EQ(rows(w).back(), (std::vector<std::string>{"10", "10.0"}));
        click(c, calibparam::Add);
        EXPECT_EQ(answerBox(c), "The standard concentration number can not be more than 10!");
        // With the box answered, the parameter dialog itself is on top, which shows that no value
        // input was opened.
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::CalibParam);
    });
}

TEST(CalibParamScreen, DeleteTakesTheSelectedRowAndRenumbers) {
    TestDefinition test = defaultTest("TG");
    const TestDefinition before = test;
    run(test, [](AutomationClient& c) {
        QJsonObject w = topWindow(c);
        EXPECT_EQ(rows(w), (Rows{{"1", "1.0"}, {"2", "2.0"}, {"3", "3.0"}}));
        EXPECT_EQ(text(w, calibparam::Repeat), "2");
        // Rows are selected by position from 0, not by the number shown in the first column, so
        // this is the row numbered 1.
        drive::selectRows(c, calibparam::Standards, "0");
        EXPECT_TRUE(drive::enabled(topWindow(c), calibparam::Delete));
        click(c, calibparam::Delete);
        w = topWindow(c);
        EXPECT_EQ(rows(w), (Rows{{"1", "2.0"}, {"2", "3.0"}}));
        // Deleting a row also drops the selection, so Delete is disabled until another row is
        // chosen.
        EXPECT_FALSE(drive::enabled(w, calibparam::Delete));
        // This row and the deletion above exist only in the dialog's list; Cancel discards both
        // and the definition keeps its three standards.
        add(c, "4");
        // Cancel writes nothing.
        click(c, 2);
    });
    EXPECT_EQ(test.standardCount, before.standardCount);
    EXPECT_EQ(test.standardConcentrations, before.standardConcentrations);
    EXPECT_EQ(test.repeatTimes, before.repeatTimes);
}

TEST(CalibParamScreen, OkRefusesUntilTheSettingsAreValid) {
    struct Case {
        const char* repeat;
        int method;
        int standards;
        const char* refusal;
    };
    // Each refused case breaks a single rule, so the message shows which check fired. Repeat times
    // run from 1 to 3, Linear takes exactly one standard and Non-linear at least two; the accepted
    // cases sit on those limits. An empty refusal means that OK is accepted.
    const Case cases[] = {
        {"", Linear, 1, "Please enter an integer."},
        {"0", Linear, 1, "The repeat times must be more than 0!"},
        {"4", Linear, 1, "The repeat times must be less than 4!"},
        {"1", NonLinear, 1, "The standard concentration number must be more than 1!"},
        {"2", Linear, 2, "The standard concentration number must be equal to 1!"},
        {"1", Linear, 0, ""},
        {"2", Linear, 1, ""},
        {"3", NonLinear, 2, ""},
    };
    for (const Case& k : cases) {
        TestDefinition test = defaultTest("CHOL");
        // A known starting value: after a refusal the definition must still hold 2, whatever was
        // typed.
        test.repeatTimes = 2;
        test.standardCount = k.standards;
        test.standardConcentrations = {1, 2};
        std::string refusal;
        bool stillOpen = false;
        run(test, [&](AutomationClient& c) {
            setText(c, calibparam::Repeat, k.repeat);
            selectMethod(c, k.method);
            click(c, 1);
            // If OK is accepted there is no box, so this gives an empty string and the dialog is
            // no longer on top.
            refusal = answerBox(c);
            stillOpen = topWindow(c).value("dialog").toInt() == dlg::CalibParam;
        });
        EXPECT_EQ(refusal, k.refusal) << k.repeat << " " << k.method << " " << k.standards;
        const bool accepted = *k.refusal == '\0';
        EXPECT_EQ(stillOpen, !accepted) << k.repeat << " " << k.method << " " << k.standards;
        EXPECT_EQ(test.calibrationMethod, accepted ? k.method : Linear);
        // std::stoi runs for accepted cases only; the empty text of the first case would make it
        // throw.
        EXPECT_EQ(test.repeatTimes, accepted ? std::stoi(k.repeat) : 2);
    }
}

TEST(CalibParamScreen, ADefaultLinearTestWithThreeStandardsIsRefusedUntilChanged) {
    // TG comes with three standards and the Linear method, which needs exactly one. The test takes
    // both ways out: switching to Non-linear keeps all three, while deleting two keeps Linear.
    TestDefinition test = defaultTest("TG");
    run(test, [](AutomationClient& c) {
        click(c, 1);
        EXPECT_EQ(answerBox(c), "The standard concentration number must be equal to 1!");
        selectMethod(c, 1);
        click(c, 1);
        EXPECT_EQ(answerBox(c), "");
    });
    EXPECT_EQ(test.calibrationMethod, NonLinear);
    EXPECT_EQ(test.standardCount, 3);

    TestDefinition trimmed = defaultTest("TG");
    run(trimmed, [](AutomationClient& c) {
        // Rows move up after each deletion, so position 0 is deleted twice: 1, 2, 3 becomes 2, 3
        // and then 3, the concentration expected at the end.
        for (int i = 0; i < 2; ++i) {
            drive::selectRows(c, calibparam::Standards, "0");
            click(c, calibparam::Delete);
        }
        click(c, 1);
        EXPECT_EQ(answerBox(c), "");
    });
    EXPECT_EQ(trimmed.calibrationMethod, Linear);
    EXPECT_EQ(trimmed.standardCount, 1);
    EXPECT_EQ(trimmed.standardConcentrations[0], 3);
}

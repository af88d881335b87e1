// Choosing what to measure: the lists' rows, the working copies, the fixed rows, deletion,
// full tables and the confirmed choice.
#include "domain/core/appstate.h"
#include "domain/manage/testselection.h"

#include <gtest/gtest.h>

using Table = TestSelection::Table;

namespace {
// Returned by value so that each test starts from the defaults. A TestSelection works on the state
// it is given and keeps no separate result, so that state must outlive it.
AppState defaults() {
    AppState state;
    state.fillDefaults();
    return state;
}
} // namespace

// choose copies the named entry into the working copy. An unknown name leaves the earlier choice
// in place, while an empty name clears it, so the two must not be treated alike.
TEST(TestSelection, ChoosesIntoTheWorkingCopiesAndEmptiesThemOnAnEmptyChoice) {
    AppState state = defaults();
    TestSelection selection(state);
    const std::vector<std::string> names = selection.testNames();
    ASSERT_FALSE(names.empty());
    selection.choose(Table::Tests, "GLU");
    EXPECT_EQ(state.currentTest.name, "GLU");
    selection.choose(Table::Tests, "NO SUCH TEST");
    EXPECT_EQ(state.currentTest.name, "GLU");
    selection.choose(Table::Tests, "");
    EXPECT_EQ(state.currentTest.name, "");

    const auto rows = selection.templateRows();
    ASSERT_FALSE(rows.empty());
    // The row number is a text that counts from 1, unlike the row index taken by isFixedRow.
    EXPECT_EQ(rows[0].number, "1");
    selection.choose(Table::Templates, rows[0].name);
    EXPECT_EQ(state.currentTemplate.name, rows[0].name);
    // The list is read from the chosen template, so choosing an empty name also empties it.
    EXPECT_FALSE(selection.chosenTemplateTests().empty());
    selection.choose(Table::Templates, "");
    EXPECT_TRUE(selection.chosenTemplateTests().empty());
}

// Rows count from 0, and each pair sits on the boundary: test rows 0 to 3 are fixed and 4 is not,
// template row 0 is fixed and 1 is not.
TEST(TestSelection, TheFirstFourTestsAndTheFirstTemplateAreFixed) {
    AppState state = defaults();
    const TestSelection selection(state);
    for (auto [table, row, fixed] : {std::tuple{Table::Tests, 3, true}, std::tuple{Table::Tests, 4, false},
                                     std::tuple{Table::Templates, 0, true}, std::tuple{Table::Templates, 1, false}})
        EXPECT_EQ(selection.isFixedRow(table, row), fixed) << row;
}

// The last row is used because the first rows are fixed. Removing the chosen test must also empty
// the working copy, or the deleted test would remain the current one.
TEST(TestSelection, RemoveClearsTheSlotAndTheWorkingCopy) {
    AppState state = defaults();
    TestSelection selection(state);
    const std::string last = selection.testNames().back();
    selection.choose(Table::Tests, last);
    selection.remove(Table::Tests, last);
    EXPECT_EQ(state.tests.find(last), -1);
    EXPECT_EQ(state.currentTest.name, "");
    const std::string lastTemplate = selection.templateRows().back().name;
    selection.remove(Table::Templates, lastTemplate);
    EXPECT_EQ(state.templates.find(lastTemplate), -1);
}

// A full table is one where every slot has a name. The names are written straight into the state,
// so refuseNew has to look at the slots at each call. Filling the tests must not affect the answer
// for templates.
TEST(TestSelection, RefusesANewEntryOnlyWhenItsTableIsFull) {
    AppState state = defaults();
    TestSelection selection(state);
    EXPECT_EQ(selection.refuseNew(Table::Tests), "");
    for (int slot = 0; slot < TestTable::kSlotCount; ++slot)
        if (state.tests.slot(slot).name.empty())
            state.tests.slot(slot).name = "T" + std::to_string(slot);
    EXPECT_EQ(selection.refuseNew(Table::Tests), "Max 25 tests in this demo.");
    EXPECT_EQ(selection.refuseNew(Table::Templates), "");
    for (int slot = 0; slot < TemplateTable::kSlotCount; ++slot)
        if (state.templates.slot(slot).name.empty())
            state.templates.slot(slot).name = "P" + std::to_string(slot);
    EXPECT_EQ(selection.refuseNew(Table::Templates), "Max 10 templets in this demo.");
}

// Confirming sets the mode in both directions; without the second call a mode left at 1 would go
// unnoticed.
TEST(TestSelection, TheConfirmedTableSetsTemplateMode) {
    AppState state = defaults();
    TestSelection selection(state);
    selection.confirm(Table::Templates);
    EXPECT_EQ(state.templateMode, 1);
    selection.confirm(Table::Tests);
    EXPECT_EQ(state.templateMode, 0);
}

// Template contents: the two lists, the orders of the moves, the refusals of OK and where OK
// stores the template.
#include "domain/manage/templateparam.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using ::testing::ElementsAre;
using Names = std::vector<std::string>;

namespace {
// A fresh pair of default tables for each test, so that one test's changes to the slots can't
// reach another.
struct Tables {
    Tables() {
        tests.fillDefaults();
        templates.fillDefaults();
    }
    TestTable tests;
    TemplateTable templates;
};
} // namespace

TEST(TemplateContents, ListsTheTemplatesTestsAndTheOthersWithoutAbs) {
    Tables t;
    const Names chosen = templateTests(t.templates.slot(0));
    EXPECT_THAT(chosen, ElementsAre("ALB", "ALP", "ALT", "AST", "DBIL", "TBIL", "TP", "GGT"));
    // The tests offered keep the order of the table, not of the template. The 8 chosen and these
    // 12 make the 20 expected below when nothing is chosen; ABS is in neither list.
    EXPECT_THAT(availableTests(t.tests, chosen),
                ElementsAre("CHOL", "GLU", "TG", "CL", "FE", "NA", "K", "BUN", "CREA", "PHOS", "UA", "UREA"));
    EXPECT_EQ(availableTests(t.tests, {}).size(), 20u);

    // Empty entries between names are skipped; a name the table no longer holds stays, and
    // only the first row of a name is taken from the tests offered.
    TestTemplate gaps;
    gaps.testNames[0] = "GLU";
    gaps.testNames[3] = "GONE";
    gaps.testNames[24] = "GLU";
    EXPECT_THAT(templateTests(gaps), ElementsAre("GLU", "GONE", "GLU"));
    // The default table already has a GLU in an earlier slot, so slot 22 makes a second row of
    // that name. Choosing GLU removes the earlier row, and the one from slot 22 stays as the last
    // entry.
    t.tests.slot(22).name = "GLU";
    const Names offered = availableTests(t.tests, Names{"GLU"});
    EXPECT_EQ(std::count(offered.begin(), offered.end(), "GLU"), 1);
    EXPECT_EQ(offered.back(), "GLU");
}

TEST(TemplateContents, MovesKeepTheirOrders) {
    Names left{"A", "B", "C", "D"};
    Names right{"X"};
    // The rows are given as 2, 0 but move by position: A from row 0, then C from row 2. Both are
    // appended behind X, so the order of selection has no effect.
    moveRows(left, right, std::vector<int>{2, 0}, MoveOrder::FirstToLast);
    EXPECT_THAT(left, ElementsAre("B", "D"));
    EXPECT_THAT(right, ElementsAre("X", "A", "C"));

    // Row 7 is beyond the three rows and is ignored. Rows 2 and 1 move in that order, so C is
    // appended before A.
    moveRows(right, left, std::vector<int>{1, 2, 7}, MoveOrder::LastToFirst);
    EXPECT_THAT(right, ElementsAre("X"));
    EXPECT_THAT(left, ElementsAre("B", "D", "C", "A"));
}

// The order is empty name, no tests, name taken, too many tests. The third case has 26 tests as
// well as a taken name and gets the name's message.
TEST(TemplateContents, OkRefusesInOrder) {
    Tables t;
    const Names one{"GLU"};
    const Names many(26, "GLU");
    EXPECT_EQ(templateRefusal("", {}, TemplateEntry::New, t.templates), "Please input Template Name!");
    EXPECT_EQ(templateRefusal("New", {}, TemplateEntry::New, t.templates), "Please select test!");
    EXPECT_EQ(templateRefusal("Liver function", many, TemplateEntry::New, t.templates),
              "The template name already exists!");
    // An Existing template may keep its own name, so the check for a taken name applies to New
    // entries. Names are compared with case, which makes "liver function" below a new name.
    EXPECT_EQ(templateRefusal("Liver function", one, TemplateEntry::Existing, t.templates), "");
    EXPECT_EQ(templateRefusal("liver function", one, TemplateEntry::New, t.templates), "");
    EXPECT_EQ(templateRefusal("New", many, TemplateEntry::New, t.templates), "Max 25 tests in one template.");
    EXPECT_EQ(templateRefusal("New", Names(25, "GLU"), TemplateEntry::New, t.templates), "");
}

TEST(TemplateContents, StoresIntoTheSameSlotOrTheFirstFreeOne) {
    Tables t;
    // Slot 3 is taken beforehand to leave a gap at slot 2. A New template must fill that gap and
    // not go behind the last used slot.
    t.templates.slot(3).name = "Later";
    TestTemplate current;
    storeTemplate(current, t.templates, "Lipids", Names{"CHOL", "TG"}, TemplateEntry::New);
    EXPECT_EQ(current.name, "Lipids");
    EXPECT_EQ(current.testCount, 2);
    EXPECT_EQ(t.templates.find("Lipids"), 2);
    EXPECT_THAT(t.templates.slot(2).testNames[1], "TG");

    // Editing shortens the list: the names beyond it are emptied.
    current = t.templates.slot(0);
    // An Existing template finds its slot by name, here slot 0, and the eight names stored there
    // shrink to one.
    storeTemplate(current, t.templates, "Liver function", Names{"ALT"}, TemplateEntry::Existing);
    EXPECT_EQ(t.templates.slot(0).testCount, 1);
    EXPECT_EQ(t.templates.slot(0).testNames[0], "ALT");
    EXPECT_EQ(t.templates.slot(0).testNames[1], "");

    // No slot: nothing stored, the working copy written all the same.
    storeTemplate(current, t.templates, "Nowhere", Names{"GLU"}, TemplateEntry::Existing);
    EXPECT_EQ(t.templates.find("Nowhere"), -1);
    EXPECT_EQ(current.name, "Nowhere");
    // Slots 0 to 3 are in use by now, so naming the rest fills the table and leaves a New entry no
    // slot.
    for (int s = 4; s < TemplateTable::kSlotCount; ++s)
        t.templates.slot(s).name = "T" + std::to_string(s);
    storeTemplate(current, t.templates, "Full", Names{"GLU"}, TemplateEntry::New);
    EXPECT_EQ(t.templates.find("Full"), -1);
}

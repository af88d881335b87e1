/*
 * Checks the table of named test templates: its two default entries, lookup by exact name,
 * clearing a slot and copying a template. A slot with an empty name is free, so looking up the
 * empty name and asking for the first free slot lead to the same place.
 */
#include "domain/core/templatetable.h"
#include "domain/core/testtemplate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Relies on the used names filling the front of the array without gaps, since it takes the first
// testCount entries.
std::vector<std::string> namesInUse(const TestTemplate& t) {
    return {t.testNames.begin(), t.testNames.begin() + t.testCount};
}

TEST(TemplateTableTest, Defaults) {
    TemplateTable table;
    table.fillDefaults();
    EXPECT_EQ(table.slot(0).name, "Liver function");
    EXPECT_EQ(table.slot(0).testCount, 8);
    EXPECT_EQ(namesInUse(table.slot(0)),
              (std::vector<std::string>{"ALB", "ALP", "ALT", "AST", "DBIL", "TBIL", "TP", "GGT"}));
    EXPECT_EQ(table.slot(1).name, "Kidney function");
    EXPECT_EQ(table.slot(1).testCount, 5);
    EXPECT_EQ(namesInUse(table.slot(1)), (std::vector<std::string>{"BUN", "CREA", "PHOS", "UA", "UREA"}));
    EXPECT_EQ(table.slot(1).testNames[5], "");
    for (int i = 2; i < TemplateTable::kSlotCount; ++i) {
        EXPECT_EQ(table.slot(i).name, "");
        EXPECT_EQ(table.slot(i).testCount, 0);
    }
    EXPECT_EQ(table.firstFree(), 2);
}

TEST(TemplateTableTest, LookupClearAndFull) {
    TemplateTable table;
    table.fillDefaults();
    EXPECT_EQ(table.find("Kidney function"), 1);
    EXPECT_EQ(table.find("kidney function"), -1);
    // The defaults occupy slots 0 and 1, so the first empty name is at 2.
    EXPECT_EQ(table.find(""), 2);
    table.clearSlot(0);
    EXPECT_EQ(table.slot(0).testCount, 0);
    EXPECT_EQ(table.slot(0).testNames[0], "");
    EXPECT_EQ(table.firstFree(), 0);
    EXPECT_EQ(table.find("Kidney function"), 1);
    // Naming the slots directly is enough to fill the table; testCount plays no part in whether a
    // slot is free.
    for (int i = 0; i < TemplateTable::kSlotCount; ++i) {
        table.slot(i).name = "T" + std::to_string(i);
    }
    EXPECT_TRUE(table.isFull());
    EXPECT_EQ(table.firstFree(), -1);
}

TEST(TemplateTableTest, CopyTemplateTakesAllNames) {
    TemplateTable table;
    table.fillDefaults();
    TestTemplate destination;
    // A leftover far beyond the eight names of the source, which shows that the copy also
    // overwrites the unused entries.
    destination.testNames[20] = "OLD";
    copyTemplate(destination, table.slot(0));
    EXPECT_EQ(destination.name, "Liver function");
    EXPECT_EQ(destination.testCount, 8);
    EXPECT_EQ(destination.testNames[7], "GGT");
    EXPECT_EQ(destination.testNames[20], "");
}

} // namespace

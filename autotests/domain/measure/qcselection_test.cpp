/*
 * Checks the way from a test's QC materials to selection entries and back: qcSelectionFor writes
 * the values as text with one decimal, and applyQcSelection stores ticks, batch numbers and the
 * values read from that text.
 */
#include "domain/measure/qcselection.h"

#include <gtest/gtest.h>

namespace {

// Materials with a 1 in their second field still open unticked. Entry 1 keeps its defaults, and
// 0.04 becomes "0.0".
TEST(QcSelection, OpensUntickedWithOneDecimalValues) {
    TestDefinition test;
    test.qcMaterials[0] = {"A1", 1, 75.0f, 60.0f};
    test.qcMaterials[2] = {"C3", 1, 5.26f, 0.04f};
    const QcSelection boxes = qcSelectionFor(test);
    for (const QcSelectionEntry& entry : boxes) {
        EXPECT_FALSE(entry.ticked);
    }
    EXPECT_EQ(boxes[0].batchNo, "A1");
    EXPECT_EQ(boxes[0].meanValue, "75.0");
    EXPECT_EQ(boxes[0].minValue, "60.0");
    EXPECT_EQ(boxes[1].batchNo, "");
    EXPECT_EQ(boxes[1].meanValue, "0.0");
    EXPECT_EQ(boxes[2].meanValue, "5.3");
    EXPECT_EQ(boxes[2].minValue, "0.0");
}

// An unedited value changes too: 5.26 passes through the text "5.3" and returns as 5.3f.
TEST(QcSelection, ConfirmingStoresTicksAndRoundsValues) {
    TestDefinition test;
    test.qcMaterials[0] = {"A1", 1, 75.0f, 60.0f};
    test.qcMaterials[1] = {"B2", 0, 5.26f, 3.0f};
    QcSelection boxes = qcSelectionFor(test);
    boxes[1].ticked = true;
    boxes[2].ticked = true;
    boxes[2].batchNo = "C3";
    applyQcSelection(test, boxes);

    EXPECT_EQ(test.qcMaterials[0].selected, 0);
    EXPECT_EQ(test.qcMaterials[1].selected, 1);
    EXPECT_EQ(test.qcMaterials[2].selected, 1);
    EXPECT_EQ(test.qcMaterials[0].meanValue, 75.0f);
    EXPECT_EQ(test.qcMaterials[0].minValue, 60.0f);
    EXPECT_EQ(test.qcMaterials[1].meanValue, 5.3f);
    EXPECT_EQ(test.qcMaterials[2].batchNo, "C3");
    EXPECT_EQ(test.qcMaterials[2].meanValue, 0.0f);
}

} // namespace

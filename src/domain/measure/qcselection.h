#pragma once
#include "domain/core/testdefinition.h"

#include <array>
#include <string>

// What the select-QC dialog shows for one material: its check box and its three boxes.
struct QcSelectionEntry {
    bool ticked = false;
    std::string batchNo;
    std::string meanValue;
    std::string minValue;
};

using QcSelection = std::array<QcSelectionEntry, 3>;

// The dialog's contents on opening: every box unticked, whatever the materials' selected
// flags say; batch number as stored, mean and min values as "%.1f".
QcSelection qcSelectionFor(const TestDefinition& test);

// Confirming the dialog: each material's selected flag becomes 1 when ticked, else 0; its
// batchNo takes the batch text and its mean and min values are read back with parseDecimal
// (so they are rounded to one decimal).
void applyQcSelection(TestDefinition& test, const QcSelection& selection);

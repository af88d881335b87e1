/*
 * Converts between a test's QC materials and the texts of the dialog that edits them.
 * qcSelectionFor fills the dialog and applyQcSelection writes it back, overwriting the three
 * materials.
 */
#include "domain/measure/qcselection.h"

#include "domain/core/valuehelpers.h"

QcSelection qcSelectionFor(const TestDefinition& test) {
    QcSelection selection;
    for (std::size_t k = 0; k < selection.size(); ++k) {
        const QcMaterial& material = test.qcMaterials[k];
        selection[k].ticked = false;
        selection[k].batchNo = material.batchNo;
        selection[k].meanValue = formatOneDecimal(material.meanValue);
        selection[k].minValue = formatOneDecimal(material.minValue);
    }
    return selection;
}

void applyQcSelection(TestDefinition& test, const QcSelection& selection) {
    for (std::size_t k = 0; k < selection.size(); ++k) {
        QcMaterial& material = test.qcMaterials[k];
        material.selected = selection[k].ticked ? 1 : 0;
        material.batchNo = selection[k].batchNo;
        // A value the user did not touch is rounded too: 5.26 is shown as "5.3" and stored as 5.3
        // on confirming.
        material.meanValue = parseDecimal(selection[k].meanValue);
        material.minValue = parseDecimal(selection[k].minValue);
    }
}

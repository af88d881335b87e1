/*
 * Builds the built-in test definitions and writes them into the leading slots of the table. ABS,
 * CHOL and GLU have a builder each; the 18 tests after them share one builder that is fed a table
 * row. Each builder starts from a default-constructed TestDefinition, so a field it does not
 * assign keeps that type's own default. fillDefaults runs the builders and decides which slot each
 * test lands in.
 */
#include "domain/core/testtable.h"

namespace {

// The fields in which the default tests after GLU differ from one another.
struct FixedTimeDefault {
    const char* name;
    const char* unit;
    float refLower;
    float refUpper;
    // Copied to the first three standard concentrations; fixedTimeDefault sets the count of
    // standards separately, so the two must agree.
    std::array<float, 3> standards;
    const char* primaryWavelength;
};

// Row order is slot order: TG goes to slot 3 and UREA to slot 20. With 25 slots in the table, four
// more rows fit.
constexpr FixedTimeDefault kFixedTimeDefaults[] = {
    {"TG", "mmol/L", 0.0f, 2.3f, {1.0f, 2.0f, 3.0f}, "505"},
    {"CL", "g/L", 0.0f, 1.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"FE", "g/L", 0.0f, 1.0f, {2.5f, 3.0f, 5.0f}, "505"},
    {"NA", "mmol/L", 137.0f, 152.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"K", "mmol/L", 3.8f, 5.7f, {1.0f, 2.0f, 3.0f}, "505"},
    {"ALB", "g/L", 35.0f, 55.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"ALP", "U/L", 27.0f, 156.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"ALT", "U/L", 0.0f, 40.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"AST", "U/L", 8.0f, 40.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"DBIL", "umol/L", 0.0f, 10.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"TBIL", "umol/L", 5.1f, 28.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"TP", "g/L", 60.0f, 85.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"GGT", "g/dL", 0.0f, 10.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"BUN", "mg/L", 126.0f, 258.0f, {0.9f, 2.0f, 5.4f}, "505"},
    {"CREA", "umol/L", 60.0f, 135.0f, {1.5f, 2.9f, 4.0f}, "505"},
    {"PHOS", "g/L", 0.0f, 10.0f, {6.0f, 6.93f, 7.56f}, "450"},
    {"UA", "umol/L", 150.0f, 430.0f, {1.0f, 2.0f, 3.0f}, "505"},
    {"UREA", "mmol/L", 2.78f, 7.85f, {1.0f, 2.0f, 3.0f}, "505"},
};

TestDefinition absDefault() {
    TestDefinition test;
    // Other code picks this test out by comparing the name with exactly "ABS": layoutFor gives it
    // its own layout and availableTests keeps it out of templates.
    test.name = "ABS";
    test.testMethod = EndPoint;
    test.primaryWavelength = "340";
    test.sampleVolume = 0;
    test.reagentVolume = 0;
    test.delayTime = 0;
    test.measuringTime = 10;
    test.readPoints = 10;
    test.repeatTimes = 1;
    return test;
}

TestDefinition cholDefault() {
    TestDefinition test;
    test.name = "CHOL";
    test.reagentBatchNo = "1";
    test.unit = "g/L";
    test.testMethod = Kinetics;
    test.factor = 1746.0f;
    test.refLower = 0.0f;
    test.refUpper = 10.0f;
    test.primaryWavelength = "340";
    test.sampleVolume = 50;
    test.reagentVolume = 300;
    test.delayTime = 10;
    test.measuringTime = 10;
    test.linearLower = 0.0f;
    test.linearUpper = 400.0f;
    test.linearError = 15.0f;
    test.qcMaterials[0] = {"A1", 1, 5.0f, 3.0f};
    test.repeatTimes = 1;
    return test;
}

TestDefinition gluDefault() {
    TestDefinition test;
    test.name = "GLU";
    test.reagentBatchNo = "1";
    test.unit = "mmol/L";
    test.testMethod = EndPoint;
    test.factor = 219.525f;
    test.refLower = 3.89f;
    test.refUpper = 6.11f;
    test.primaryWavelength = "620";
    test.sampleVolume = 50;
    test.reagentVolume = 2000;
    test.delayTime = 5;
    test.measuringTime = 0;
    test.linearLower = 0.0f;
    test.linearUpper = 140.0f;
    test.qcMaterials[0] = {"A1", 1, 75.0f, 60.0f};
    test.repeatTimes = 1;
    // The count says how many of the concentrations are in use, so it changes together with the
    // assignments below it.
    test.standardCount = 1;
    test.standardConcentrations[0] = 2.0f;
    return test;
}

TestDefinition fixedTimeDefault(const FixedTimeDefault& row) {
    TestDefinition test;
    test.name = row.name;
    test.reagentBatchNo = "1";
    test.unit = row.unit;
    test.testMethod = FixedTime;
    test.factor = 820.0f;
    test.refLower = row.refLower;
    test.refUpper = row.refUpper;
    test.primaryWavelength = row.primaryWavelength;
    test.sampleVolume = 50;
    test.reagentVolume = 450;
    test.delayTime = 10;
    test.measuringTime = 10;
    test.readPoints = 0;
    test.linearLower = 0.0f;
    test.linearUpper = 240.0f;
    test.linearError = 15.0f;
    test.qcMaterials[0] = {"A1", 1, 30.0f, 10.0f};
    test.repeatTimes = 2;
    // Must equal the size of row.standards, because the loop below fills that many concentrations
    // and does not touch the count.
    test.standardCount = 3;
    for (std::size_t i = 0; i < row.standards.size(); ++i) {
        test.standardConcentrations[i] = row.standards[i];
    }
    return test;
}

} // namespace

void TestTable::fillDefaults() {
    // Each assignment replaces the whole slot, so edits made to slots 0 to 20 are lost when this
    // runs again.
    m_slots[0] = absDefault();
    m_slots[1] = cholDefault();
    m_slots[2] = gluDefault();
    // Continues after the three slots filled by hand and is not checked against the slot count: 3
    // + 18 rows ends at 21.
    std::size_t index = 3;
    for (const FixedTimeDefault& row : kFixedTimeDefaults) {
        m_slots[index++] = fixedTimeDefault(row);
    }
}

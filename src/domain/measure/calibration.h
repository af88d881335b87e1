#pragma once
#include "domain/core/testdefinition.h"

#include <array>
#include <string>
#include <vector>

// "1st", "2nd", "3rd" for 1, 2, 3; "" for any other value.
std::string ordinalText(int value);

// Number of calibration standards of the test that are in use: standardCount limited to the
// ten stored concentrations, 0 when negative.
int usedStandardCount(const TestDefinition& test);

// Concentration of standard k (from 1) of the test; 0 outside the stored ten.
float standardConcentration(const TestDefinition& test, int k);

// Rows of the calibration result list, one per standard in use: index ("%d"), concentration
// ("%.1f") and absorbance ("0.000").
std::vector<std::array<std::string, 3>> calibrationRows(const TestDefinition& test);

// "New Factor: 0.000" when the test has exactly one standard, otherwise "Multi-Factor".
std::string calibrationFactorText(const TestDefinition& test);

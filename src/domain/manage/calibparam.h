#pragma once
#include "domain/core/testdefinition.h"

#include <span>
#include <string>

// The calibration settings of a test as the calibration parameter dialog edits them: the
// method, the repeat times and an ascending list of standard concentrations, kept as the
// texts the list shows.

// Most standards a test holds.
inline constexpr int kMaxStandards = 10;

// The refusal of Add while the list holds rowCount standards; empty while another fits.
std::string addStandardRefusal(int rowCount);

// The refusal of a concentration typed for Add; empty when it is accepted.
std::string concentrationRefusal(float value);

// The row at which Add inserts value into the ascending list whose concentration texts are
// concTexts: just after the last row whose value is below it, so that a value equal to
// listed ones goes before them.
int standardInsertRow(std::span<const std::string> concTexts, float value);

// The first refusal of OK for these settings, checked in order: repeat times above 0, below
// 4, at most ten standards, Non-linear with two or more, Linear with at most one. Empty
// when they may be stored.
std::string calibrationRefusal(int method, int repeatTimes, int standardCount);

// Writes the method, the repeat times and the standards, read back from their texts, into
// test. The standards beyond the list are left as they were.
void storeCalibration(TestDefinition& test, int method, int repeatTimes,
                      std::span<const std::string> concTexts);

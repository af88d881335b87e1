#pragma once
#include "domain/core/samplerecord.h"
#include "domain/core/systemsettings.h"
#include "domain/core/testdefinition.h"
#include "domain/core/testtemplate.h"
#include "domain/records/calibrationrecord.h"
#include "domain/settings/systemsettingrules.h"
#include "domain/training/trainingphotometer.h"
#include "domain/training/trainingrecords.h"

#include <optional>
#include <string>

// The kept records as the bytes of one database value each: every field in a fixed order,
// a text as its length and bytes, a number as decimal digits, a float as its exact bit
// pattern, so a record reads back exactly as it was written in every locale. Decoding
// gives nothing when the bytes are not a whole record of the kind.
std::string encodeRecord(const TestDefinition& record);
std::string encodeRecord(const TestTemplate& record);
std::string encodeRecord(const SampleRecord& record);
std::string encodeRecord(const SystemSettings& record);
std::string encodeRecord(const GeneralSettings& record);
std::string encodeRecord(const CalibrationRecord& record);
std::string encodeRecord(const QcResult& record);
std::string encodeRecord(const TrainingModelState& record);

bool decodeRecord(const std::string& bytes, TestDefinition& record);
bool decodeRecord(const std::string& bytes, TestTemplate& record);
bool decodeRecord(const std::string& bytes, SampleRecord& record);
bool decodeRecord(const std::string& bytes, SystemSettings& record);
bool decodeRecord(const std::string& bytes, GeneralSettings& record);
bool decodeRecord(const std::string& bytes, CalibrationRecord& record);
bool decodeRecord(const std::string& bytes, QcResult& record);
bool decodeRecord(const std::string& bytes, TrainingModelState& record);

// Whether the two records give the same bytes, found without encoding either.
bool sameRecord(const TestDefinition& a, const TestDefinition& b);
bool sameRecord(const TestTemplate& a, const TestTemplate& b);
bool sameRecord(const SampleRecord& a, const SampleRecord& b);
bool sameRecord(const SystemSettings& a, const SystemSettings& b);
bool sameRecord(const GeneralSettings& a, const GeneralSettings& b);
bool sameRecord(const CalibrationRecord& a, const CalibrationRecord& b);

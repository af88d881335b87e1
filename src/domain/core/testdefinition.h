#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>

// How a test's reaction is read.
enum TestMethod : int { EndPoint = 0, FixedTime = 1, Kinetics = 2 };

// Which blank a test subtracts.
enum BlankMethod : int { NoBlank = 0, ReagentBlank = 1, SampleBlank = 2 };

// How a test's calibration standards are turned into a factor.
enum CalibrationMethod : int { Linear = 0, NonLinear = 1 };

// One quality-control material of a test.
struct QcMaterial {
    std::string batchNo;
    std::uint8_t selected = 0; // 1 = measure this material in the next QC run
    float meanValue = 0;
    float minValue = 0;
};

// One photometric test. A default-constructed record is the empty record that every free
// table slot holds; an empty name marks the slot as free.
struct TestDefinition {
    std::string name;
    std::string fullName;
    std::string reagentBatchNo;
    std::string reagentMaker;
    std::string unit;
    int testMethod = EndPoint;
    int blankMethod = NoBlank;
    float factor = 0;
    float refUpper = 0;
    float refLower = 0;
    std::string temperature = "R.T.";
    std::string primaryWavelength = "340";
    std::string secondaryWavelength = "None";
    int sampleVolume = 500;
    int reagentVolume = 10;
    int aspirateVolume = 500;
    int delayTime = 5;
    int measuringTime = 0;
    int readPoints = 0;
    float linearUpper = 0;
    float linearLower = 0;
    float linearError = 0;
    std::array<QcMaterial, 3> qcMaterials{};
    int calibrationMethod = Linear;
    int repeatTimes = 1;
    std::array<float, 10> standardConcentrations{};
    int standardCount = 0;
};

// Assigns every field of source to destination, materials and all ten standards included.
void copyTestDefinition(TestDefinition& destination, const TestDefinition& source);

// The value sets the test parameter screen offers, in display order.
std::span<const char* const> primaryWavelengths();   // "340" ... "670"
std::span<const char* const> secondaryWavelengths(); // "None" followed by the primary set
std::span<const char* const> temperatures();         // "R.T.", "25C", "30C", "37C"
std::span<const char* const> units();                // "g/L" ... "IU/L"

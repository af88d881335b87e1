#pragma once
#include "domain/core/testdefinition.h"

#include <cstdint>
#include <string>
#include <vector>

// Where the test screen's QC runs keep their results. The demonstration edition has none:
// its QC runs store nothing.
class QcRecorder {
public:
    virtual ~QcRecorder() = default;
    // A QC run is starting: the number its materials' results share.
    virtual std::int64_t beginRun() = 0;
    // The result of material `material` (1 ... 3) of the test, as the test holds the material
    // now (batch, mean, min), measured at program time `time` in QC run `run`.
    virtual void record(const TestDefinition& test, int material, float result, std::int64_t time,
                        std::int64_t run) = 0;
    // The run has measured its last material: one message for each of its materials whose
    // result breaks a rejection rule, in material order; none when all are in control.
    virtual std::vector<std::string> finishRun(const std::string& testName, std::int64_t run) = 0;
};

#pragma once
#include "domain/core/slottable.h"
#include "domain/core/testdefinition.h"

#include <string>

// The fixed table of test definitions. Slots are never moved or compacted; a slot is free
// when its name is empty.
class TestTable : public SlotTable<TestDefinition, 25, &TestDefinition::name> {
public:
    // Fills the first 21 slots with the default tests; the others are left alone.
    void fillDefaults();
};

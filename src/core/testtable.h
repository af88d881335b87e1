#pragma once
#include "core/testdefinition.h"

#include <array>
#include <string>

// The fixed table of test definitions. Slots are never moved or compacted; a slot is free
// when its name is empty.
class TestTable {
public:
    static constexpr int kSlotCount = 25;

    // index must be in [0, kSlotCount).
    TestDefinition& slot(int index);
    const TestDefinition& slot(int index) const;

    // Index of the first slot whose name equals name exactly (byte-wise, case-sensitive), -1
    // when none does. find("") gives the first free slot.
    int find(const std::string& name) const;
    // Index of the first free slot, -1 when the table is full.
    int firstFree() const;
    bool isFull() const;

    // Puts the empty record back into the slot.
    void clearSlot(int index);

    // Fills the first 21 slots with the default tests; the others are left alone.
    void fillDefaults();

private:
    std::array<TestDefinition, kSlotCount> m_slots{};
};

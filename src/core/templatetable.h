#pragma once
#include "core/testtemplate.h"

#include <array>
#include <string>

// The fixed table of templates. Slots are never moved or compacted; a slot is free when its
// name is empty.
class TemplateTable {
public:
    static constexpr int kSlotCount = 10;

    // index must be in [0, kSlotCount).
    TestTemplate& slot(int index);
    const TestTemplate& slot(int index) const;

    // Index of the first slot whose name equals name exactly, -1 when none does; find("")
    // gives the first free slot.
    int find(const std::string& name) const;
    int firstFree() const;
    bool isFull() const;

    // Puts the empty template back into the slot.
    void clearSlot(int index);

    // Fills the first two slots with the default templates; the others are left alone.
    void fillDefaults();

private:
    std::array<TestTemplate, kSlotCount> m_slots{};
};

#pragma once
#include <array>
#include <cstddef>
#include <string>

// A fixed table of records kept in slots that are never moved or compacted. A slot is free
// when its key text is empty; lookups compare the key byte by byte and take the first match.
template <typename Record, int SlotCount, std::string Record::*Key> class SlotTable {
public:
    static constexpr int kSlotCount = SlotCount;

    // index must be in [0, kSlotCount); std::out_of_range otherwise.
    Record& slot(int index) { return m_slots.at(static_cast<std::size_t>(index)); }
    const Record& slot(int index) const { return m_slots.at(static_cast<std::size_t>(index)); }

    // Index of the first slot whose key equals key exactly, -1 when none does; find("")
    // gives the first free slot.
    int find(const std::string& key) const {
        for (int i = 0; i < kSlotCount; ++i)
            if (m_slots[static_cast<std::size_t>(i)].*Key == key)
                return i;
        return -1;
    }
    // Index of the first free slot, -1 when the table is full.
    int firstFree() const { return find(std::string()); }
    bool isFull() const { return firstFree() < 0; }

    // Puts the empty record back into the slot.
    void clearSlot(int index) { slot(index) = Record{}; }

protected:
    std::array<Record, SlotCount> m_slots{};
};

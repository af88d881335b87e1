/*
 * Keeps the templates in a fixed array and searches it in order by name. An empty name marks a
 * free slot, so finding space, testing for a full table and clearing a slot rest on that one rule.
 */
#include "core/templatetable.h"

#include <initializer_list>

void copyTemplate(TestTemplate& destination, const TestTemplate& source) {
    destination = source;
}

namespace {

TestTemplate makeTemplate(const char* name, std::initializer_list<const char*> testNames) {
    TestTemplate result;
    result.name = name;
    for (const char* testName : testNames) {
        result.testNames[static_cast<std::size_t>(result.testCount++)] = testName;
    }
    return result;
}

} // namespace

TestTemplate& TemplateTable::slot(int index) {
    // The cast turns a negative index into a huge one, so at() throws std::out_of_range for it
    // just as for an index past the end.
    return m_slots.at(static_cast<std::size_t>(index));
}

const TestTemplate& TemplateTable::slot(int index) const {
    return m_slots.at(static_cast<std::size_t>(index));
}

int TemplateTable::find(const std::string& name) const {
    for (int i = 0; i < kSlotCount; ++i) {
        if (m_slots[static_cast<std::size_t>(i)].name == name) {
            return i;
        }
    }
    return -1;
}

int TemplateTable::firstFree() const {
    return find(std::string());
}

bool TemplateTable::isFull() const {
    return firstFree() < 0;
}

void TemplateTable::clearSlot(int index) {
    slot(index) = TestTemplate{};
}

void TemplateTable::fillDefaults() {
    // Both slots are replaced whole, so whatever they held before is lost.
    m_slots[0] = makeTemplate("Liver function", {"ALB", "ALP", "ALT", "AST", "DBIL", "TBIL", "TP", "GGT"});
    m_slots[1] = makeTemplate("Kidney function", {"BUN", "CREA", "PHOS", "UA", "UREA"});
}

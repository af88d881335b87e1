/*
 * Builds the two default templates and writes them over slots 0 and 1, whatever those held.
 */
#include "domain/core/templatetable.h"

#include <initializer_list>

void copyTemplate(TestTemplate& destination, const TestTemplate& source) {
    destination = source;
}

namespace {

TestTemplate makeTemplate(const char* name, std::initializer_list<const char*> testNames) {
    TestTemplate result;
    result.name = name;
    for (const char* testName : testNames) {
        // testCount serves as the next index and then grows, so eight names fill 0 to 7 and leave
        // it at 8.
        result.testNames[static_cast<std::size_t>(result.testCount++)] = testName;
    }
    return result;
}

} // namespace

void TemplateTable::fillDefaults() {
    m_slots[0] = makeTemplate("Liver function", {"ALB", "ALP", "ALT", "AST", "DBIL", "TBIL", "TP", "GGT"});
    m_slots[1] = makeTemplate("Kidney function", {"BUN", "CREA", "PHOS", "UA", "UREA"});
}

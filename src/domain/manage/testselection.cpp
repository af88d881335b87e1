/*
 * Turns the choices made in the test and template lists into changes of the shared AppState. The
 * list methods read the tables and leave out free slots, which are those with an empty name.
 * Choosing copies an entry into currentTest or currentTemplate, so later edits of the working copy
 * leave the table untouched. Confirming records which of the two working copies the run follows.
 */
#include "domain/manage/testselection.h"

#include "domain/core/appstate.h"
#include "domain/core/valuehelpers.h"

std::vector<std::string> TestSelection::testNames() const {
    std::vector<std::string> names;
    for (int slot = 0; slot < TestTable::kSlotCount; ++slot)
        if (!m_state.tests.slot(slot).name.empty())
            names.push_back(m_state.tests.slot(slot).name);
    return names;
}

std::vector<TestSelection::TemplateRow> TestSelection::templateRows() const {
    std::vector<TemplateRow> rows;
    for (int slot = 0; slot < TemplateTable::kSlotCount; ++slot)
        if (!m_state.templates.slot(slot).name.empty())
            rows.push_back({formatInteger(slot + 1), m_state.templates.slot(slot).name});
    return rows;
}

std::vector<std::string> TestSelection::chosenTemplateTests() const {
    std::vector<std::string> names;
    for (const std::string& name : m_state.currentTemplate.testNames)
        if (!name.empty())
            names.push_back(name);
    return names;
}

void TestSelection::choose(Table table, const std::string& name) {
    if (table == Table::Tests) {
        if (name.empty()) {
            m_state.currentTest = TestDefinition{};
            return;
        }
        const int slot = m_state.tests.find(name);
        // A name that is not in the table leaves the working copy as it was.
        if (slot >= 0)
            copyTestDefinition(m_state.currentTest, m_state.tests.slot(slot));
        return;
    }
    if (name.empty()) {
        m_state.currentTemplate = TestTemplate{};
        return;
    }
    const int slot = m_state.templates.find(name);
    if (slot >= 0)
        copyTemplate(m_state.currentTemplate, m_state.templates.slot(slot));
}

std::string TestSelection::refuseNew(Table table) const {
    if (table == Table::Tests)
        return m_state.tests.isFull() ? "Max 25 tests in this demo." : "";
    return m_state.templates.isFull() ? "Max 10 templets in this demo." : "";
}

void TestSelection::startNew(Table table) {
    if (table == Table::Tests)
        m_state.currentTest = TestDefinition{};
    else
        m_state.currentTemplate = TestTemplate{};
}

bool TestSelection::isFixedRow(Table table, int row) const {
    // Rows count from 0, so tests 0 to 3 and template 0 are fixed. remove() does not ask this
    // itself; its caller has to.
    return row < (table == Table::Tests ? kFixedTests : kFixedTemplates);
}

void TestSelection::remove(Table table, const std::string& name) {
    // This empties the working copy before the name is looked up, so name must not be a reference
    // to the working copy's own name.
    startNew(table);
    if (table == Table::Tests) {
        const int slot = name.empty() ? -1 : m_state.tests.find(name);
        if (slot >= 0)
            m_state.tests.clearSlot(slot);
        return;
    }
    const int slot = name.empty() ? -1 : m_state.templates.find(name);
    if (slot >= 0)
        m_state.templates.clearSlot(slot);
}

void TestSelection::confirm(Table table) {
    // The values of Table are the values of templateMode: TestRun takes 1 as template mode, so the
    // enumerators must keep their numbers.
    m_state.templateMode = static_cast<int>(table);
}

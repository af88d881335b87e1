#pragma once
#include <string>
#include <vector>

struct AppState;

// The rules of choosing what to measure: a test of the test table or a template of the
// template table. The choice is copied into the state's working copies, and the confirmed
// choice sets templateMode. The first tests and the first template are fixed and cannot be
// deleted.
class TestSelection {
public:
    enum class Table { Tests = 0, Templates = 1 };
    static constexpr int kFixedTests = 4;
    static constexpr int kFixedTemplates = 1;

    struct TemplateRow {
        std::string number; // the template's slot, counted from 1
        std::string name;
    };

    explicit TestSelection(AppState& state) : m_state(state) {}

    // The rows of the lists: the named tests in slot order, the named templates with their
    // numbers, and the tests of the template chosen.
    std::vector<std::string> testNames() const;
    std::vector<TemplateRow> templateRows() const;
    std::vector<std::string> chosenTemplateTests() const;

    // Copies the named entry into its working copy; an empty name empties the working copy.
    void choose(Table table, const std::string& name);
    // The refusal of a new entry when its table is full, or empty when one may be added.
    std::string refuseNew(Table table) const;
    // Empties the working copy for a new entry.
    void startNew(Table table);
    bool isFixedRow(Table table, int row) const;
    // Deletes the named entry from its table and empties the working copy.
    void remove(Table table, const std::string& name);
    // The choice is confirmed: the test screen runs the template's tests or the one test.
    void confirm(Table table);

private:
    AppState& m_state;
};

/*
 * Moves test names between a template, the lists of chosen and available tests, and the template
 * table. The lists start from templateTests and availableTests, moveRows shifts names between
 * them, and templateRefusal must return empty before storeTemplate writes the result.
 */
#include "domain/manage/templateparam.h"

#include <algorithm>

std::vector<std::string> templateTests(const TestTemplate& tpl) {
    std::vector<std::string> names;
    for (const std::string& name : tpl.testNames)
        if (!name.empty())
            names.push_back(name);
    return names;
}

std::vector<std::string> availableTests(const TestTable& tests, std::span<const std::string> chosen) {
    std::vector<std::string> names;
    for (int slot = 0; slot < TestTable::kSlotCount; ++slot) {
        const std::string& name = tests.slot(slot).name;
        if (!name.empty() && name != "ABS")
            names.push_back(name);
    }
    for (const std::string& name : chosen) {
        const auto it = std::find(names.begin(), names.end(), name);
        if (it != names.end())
            names.erase(it);
    }
    return names;
}

void moveRows(std::vector<std::string>& from, std::vector<std::string>& to, std::span<const int> selected,
              MoveOrder order) {
    const int count = static_cast<int>(from.size());
    // Flags per row make the order of selected irrelevant and let an index given twice move its
    // row once.
    std::vector<bool> taken(from.size(), false);
    for (int row : selected)
        if (row >= 0 && row < count)
            taken[static_cast<std::size_t>(row)] = true;
    // With rows a, b, c and selected 2, 0, FirstToLast appends a, c and LastToFirst appends c, a;
    // b stays either way.
    for (int i = 0; i < count; ++i) {
        const int row = order == MoveOrder::FirstToLast ? i : count - 1 - i;
        if (taken[static_cast<std::size_t>(row)])
            to.push_back(from[static_cast<std::size_t>(row)]);
    }
    std::vector<std::string> kept;
    for (int row = 0; row < count; ++row)
        if (!taken[static_cast<std::size_t>(row)])
            kept.push_back(std::move(from[static_cast<std::size_t>(row)]));
    // Replaces from as a whole, so from and to must be different vectors, or the appended rows
    // would be lost.
    from = std::move(kept);
}

std::string templateRefusal(const std::string& name, std::span<const std::string> tests, TemplateEntry entry,
                            const TemplateTable& table) {
    if (name.empty())
        return "Please input Template Name!";
    if (tests.empty())
        return "Please select test!";
    // Skipped for an existing template, whose own name is naturally in the table.
    if (entry == TemplateEntry::New && table.find(name) >= 0)
        return "The template name already exists!";
    if (static_cast<int>(tests.size()) > kMaxTemplateTests)
        return "Max 25 tests in one template.";
    return {};
}

void storeTemplate(TestTemplate& current, TemplateTable& table, const std::string& name,
                   std::span<const std::string> tests, TemplateEntry entry) {
    const std::size_t count = std::min(tests.size(), current.testNames.size());
    current.name = name;
    current.testCount = static_cast<int>(count);
    // Runs over all the names, not just count: templateTests goes by non-empty names and ignores
    // testCount, so leftovers of a longer list would reappear.
    for (std::size_t i = 0; i < current.testNames.size(); ++i)
        current.testNames[i] = i < count ? tests[i] : std::string();
    const int slot = entry == TemplateEntry::New ? table.firstFree() : table.find(name);
    // current has already changed at this point, even when no slot takes the copy.
    if (slot >= 0)
        copyTemplate(table.slot(slot), current);
}

#pragma once
#include "domain/core/templatetable.h"
#include "domain/core/testtable.h"
#include "domain/core/testtemplate.h"

#include <span>
#include <string>
#include <vector>

// The contents of a template as the template parameter screen edits them: the tests it runs,
// in order, and the tests of the table that may still be added.

// Most tests one template holds.
inline constexpr int kMaxTemplateTests =
    static_cast<int>(std::tuple_size_v<decltype(TestTemplate::testNames)>);

// Whether the screen creates a template or edits a stored one.
enum class TemplateEntry { New, Existing };

// The template's tests: every non-empty name, in order.
std::vector<std::string> templateTests(const TestTemplate& tpl);

// The tests that may be added: every test of the table in slot order except free slots and
// "ABS", without the first occurrence of each name in chosen.
std::vector<std::string> availableTests(const TestTable& tests, std::span<const std::string> chosen);

// Which way a move walks the rows it takes.
enum class MoveOrder { FirstToLast, LastToFirst };

// Appends the rows of from at the indexes in selected to the end of to, walking from in
// order, and removes them from from. Indexes outside from are ignored.
void moveRows(std::vector<std::string>& from, std::vector<std::string>& to, std::span<const int> selected,
              MoveOrder order);

// The first refusal of OK, checked in order: an empty name, no test, a new template whose
// name the table already holds, more tests than a template holds. Empty when it may be
// stored.
std::string templateRefusal(const std::string& name, std::span<const std::string> tests, TemplateEntry entry,
                            const TemplateTable& table);

// Writes name and tests into current (the unused names emptied) and copies it into the
// table: a new template into the first free slot, an existing one into the first slot of
// that name. Nothing is stored when there is no such slot. tests must pass templateRefusal.
void storeTemplate(TestTemplate& current, TemplateTable& table, const std::string& name,
                   std::span<const std::string> tests, TemplateEntry entry);

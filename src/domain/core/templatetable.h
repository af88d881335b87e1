#pragma once
#include "domain/core/slottable.h"
#include "domain/core/testtemplate.h"

#include <string>

// The fixed table of templates. Slots are never moved or compacted; a slot is free when its
// name is empty.
class TemplateTable : public SlotTable<TestTemplate, 10, &TestTemplate::name> {
public:
    // Fills the first two slots with the default templates; the others are left alone.
    void fillDefaults();
};

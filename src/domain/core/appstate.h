#pragma once
#include "domain/core/sampletable.h"
#include "domain/core/systemsettings.h"
#include "domain/core/templatetable.h"
#include "domain/core/testdefinition.h"
#include "domain/core/testtable.h"
#include "domain/core/testtemplate.h"

// The program's data in one object, passed to whatever needs it. A default-constructed
// AppState has empty tables, empty working copies and the default settings.
struct AppState {
    SystemSettings settings;
    TestTable tests;
    TemplateTable templates;
    SampleTable samples;
    TestDefinition currentTest;   // the test chosen for editing and running
    TestTemplate currentTemplate; // the template chosen for editing and running
    int templateMode = 0;         // 1 while the test screen runs currentTemplate's tests

    // Start-up defaults: the default tests and templates, and templateMode 0. Settings and
    // samples are left as they are.
    void fillDefaults();
};

#pragma once
#include "dialogs/calibparam.h"
#include "dialogs/print.h"
#include "dialogs/qcparam.h"
#include "dialogs/records.h"
#include "dialogs/selecttest.h"
#include "dialogs/settings.h"
#include "dialogs/startup.h"
#include "dialogs/templateparam.h"
#include "dialogs/testparam.h"
#include "dialogs/testrun.h"

// Templates are data, laid out as tables.
// clang-format off

// Every dialog template of the program, for checks that walk them all.
inline constexpr const DialogTemplate* kAllTemplates[] = {
    &kMainMenuTemplate,   &kStartupProgressTemplate, &kPromptTemplate,      &kAboutTemplate,
    &kSelectTestTemplate, &kTestRunTemplate,         &kCalibResultTemplate, &kSelectQcTemplate,
    &kCalibParamTemplate, &kValueInputTemplate,      &kQcParamTemplate,     &kTemplateParamTemplate,
    &kTestParamTemplate,
    // Sample records and their dialogs.
    &kSampleRecordsTemplate, &kAddSampleTemplate, &kAddResultTemplate, &kQueryConditionTemplate,
    // Calibration records, QC records and the records-and-settings menu.
    &kCalibRecordsTemplate, &kQcRecordsTemplate, &kRecordsMenuTemplate,
    // System setting and the maintenance panels.
    &kSystemSettingTemplate, &kItemValueTemplate, &kDataMaintenanceTemplate, &kInstrumentMaintenanceTemplate,
    &kPrintPreviewTemplate, &kSavePdfTemplate,
};
// clang-format on

#pragma once
#include "dialogs/manage/calibparam.h"
#include "dialogs/print/print.h"
#include "dialogs/manage/qcparam.h"
#include "dialogs/records/records.h"
#include "dialogs/manage/selecttest.h"
#include "dialogs/settings/settings.h"
#include "dialogs/app/startup.h"
#include "dialogs/manage/templateparam.h"
#include "dialogs/manage/testparam.h"
#include "dialogs/measure/testrun.h"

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

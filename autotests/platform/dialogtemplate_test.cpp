#include "dialogs/alltemplates.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

const ControlTemplate* find(const DialogTemplate& t, int id) {
    for (const ControlTemplate& c : t.controls)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool isHeaderScreen(const DialogTemplate& t) {
    return t.frame == DialogFrame::FullScreen && t.w == 459 && t.h == 273;
}

// The ids each screen's code names, and the kind of control it takes them for where it
// reaches the control through its type (lists, tabs, progress bars, owner-drawn buttons).
struct Uses {
    const DialogTemplate* tpl;
    std::vector<int> ids;
    std::vector<std::pair<int, ControlKind>> typed;
};

const std::vector<Uses>& screenUses() {
    static const std::vector<Uses> uses{
        {&kMainMenuTemplate,
         {mainmenu::Background, mainmenu::TestPicture, mainmenu::RecordPicture, mainmenu::SystemPicture,
          mainmenu::PowerOffPicture},
         {{mainmenu::TestButton, ControlKind::Button},
          {mainmenu::RecordButton, ControlKind::Button},
          {mainmenu::SystemButton, ControlKind::Button},
          {mainmenu::PowerOffButton, ControlKind::Button}}},
        {&kStartupProgressTemplate,
         {startup::Prompt, startup::Extra, startup::Aspirate},
         {{startup::Progress, ControlKind::Progress}}},
        {&kPromptTemplate, {prompt::Prompt, prompt::Aspirate, prompt::PowerOff}, {}},
        {&kAboutTemplate, {about::Logo, about::Version, about::Notice1, about::Notice2, idc::Ok}, {}},
        {&kSelectTestTemplate,
         {selecttest::TemplateLabel, selecttest::TemplateTestsLabel, selecttest::New, selecttest::Edit,
          selecttest::Delete, selecttest::Selected, idc::Ok, idc::Cancel},
         {{selecttest::Tabs, ControlKind::Tab},
          {selecttest::TestList, ControlKind::List},
          {selecttest::TemplateList, ControlKind::List},
          {selecttest::TemplateTests, ControlKind::List}}},
        {&kTestRunTemplate,
         {testrun::TestButton,    testrun::Para,           testrun::SampleSnLabel,
          testrun::Stop,          testrun::Calib,          testrun::Qc,
          testrun::Rinse,         testrun::PrintOnline,    testrun::PrintCurve,
          testrun::PresentRecord, testrun::Aspirate,       testrun::Prompt,
          testrun::Chart,         testrun::Object,         testrun::Abs,
          testrun::RateMarker,    testrun::Conc,           testrun::TestLabel,
          testrun::TestName,      testrun::ParameterGroup, testrun::FirstRowLabel,
          testrun::FirstRowValue, testrun::SecondRowLabel, testrun::SecondRowValue,
          testrun::TempLabel,     testrun::TempValue,      testrun::BlankLabel,
          testrun::BlankValue,    testrun::MethodLabel,    testrun::MethodValue,
          testrun::FactorLabel,   testrun::FactorValue,    testrun::UpperLabel,
          testrun::UpperValue,    testrun::LowerLabel,     testrun::LowerValue,
          testrun::ToolTips},
         {{testrun::SampleSn, ControlKind::Edit}}},
        {&kCalibResultTemplate,
         {calibresult::Heading, calibresult::Factor, idc::Ok, idc::Cancel},
         {{calibresult::List, ControlKind::List}}},
        {&kSelectQcTemplate,
         {selectqc::Check1, selectqc::Check2, selectqc::Check3, selectqc::Batch1, selectqc::Batch2,
          selectqc::Batch3, selectqc::Mean1, selectqc::Mean2, selectqc::Mean3, selectqc::Min1, selectqc::Min2,
          selectqc::Min3, idc::Ok, idc::Cancel},
         {{selectqc::Key, ControlKind::OwnerButton}}},
        {&kCalibParamTemplate,
         {calibparam::TestName, calibparam::Repeat, calibparam::Add, calibparam::Delete, idc::Ok,
          idc::Cancel},
         {{calibparam::Method, ControlKind::ComboList},
          {calibparam::Standards, ControlKind::List},
          {calibparam::Key, ControlKind::OwnerButton}}},
        {&kValueInputTemplate,
         {valueinput::Prompt, valueinput::Title, valueinput::Value, idc::Ok, idc::Cancel},
         {{valueinput::Key, ControlKind::OwnerButton}}},
        {&kQcParamTemplate,
         {qcparam::TestName, qcparam::Batch1, qcparam::Batch2, qcparam::Batch3, qcparam::Mean1,
          qcparam::Mean2, qcparam::Mean3, qcparam::Min1, qcparam::Min2, qcparam::Min3, idc::Ok, idc::Cancel},
         {{qcparam::Key, ControlKind::OwnerButton}}},
        {&kTemplateParamTemplate,
         {templateparam::Name, templateparam::MoveIn, templateparam::MoveOut, idc::Ok, idc::Cancel},
         {{templateparam::Available, ControlKind::List}, {templateparam::Chosen, ControlKind::List}}},
        {&kTestParamTemplate,
         {testparam::Group,
          testparam::NameLabel,
          testparam::Name,
          testparam::FullName,
          testparam::ReagentBatchNo,
          testparam::ReagentMaker,
          testparam::PrimaryLabel,
          testparam::RefUpper,
          testparam::RefLower,
          testparam::TemperatureLabel,
          testparam::Factor,
          testparam::DelayTime,
          testparam::MeasuringTimeLabel,
          testparam::MeasuringTime,
          testparam::BlankLabel,
          testparam::ReadPointsLabel,
          testparam::ReadPoints,
          testparam::SampleVolume,
          testparam::ReagentVolume,
          testparam::AspirateLabel,
          testparam::AspirateVolume,
          testparam::LinearUpper,
          testparam::LinearLower,
          testparam::LinearError,
          testparam::Preview,
          testparam::Print,
          testparam::QcPara,
          testparam::CalibPara,
          idc::Ok,
          idc::Cancel},
         {{testparam::Units, ControlKind::Combo},
          {testparam::PrimaryWavelength, ControlKind::ComboList},
          {testparam::SecondaryWavelength, ControlKind::ComboList},
          {testparam::Temperature, ControlKind::ComboList},
          {testparam::TestMethodList, ControlKind::ComboList},
          {testparam::BlankMethodList, ControlKind::ComboList}}},
        // Sample records and their dialogs.
        {&kSampleRecordsTemplate,
         {samplerecords::Query,
          samplerecords::Preview,
          samplerecords::Print,
          samplerecords::Name,
          samplerecords::Age,
          samplerecords::BedNo,
          samplerecords::AddSample,
          samplerecords::Save,
          samplerecords::DeleteSample,
          samplerecords::AddTest,
          samplerecords::EditTest,
          samplerecords::DeleteTest,
          samplerecords::PatientGroup,
          samplerecords::ResultGroup,
          samplerecords::NameLabel,
          samplerecords::SexLabel,
          samplerecords::AgeLabel,
          samplerecords::DepartmentLabel,
          samplerecords::BedNoLabel,
          samplerecords::TestedByLabel,
          samplerecords::TestedDateLabel,
          samplerecords::RefByLabel,
          samplerecords::DeliverDateLabel},
         {{samplerecords::SampleList, ControlKind::List},
          {samplerecords::ResultList, ControlKind::List},
          {samplerecords::Browse, ControlKind::ComboList},
          {samplerecords::Sex, ControlKind::ComboList},
          {samplerecords::Department, ControlKind::ComboList},
          {samplerecords::TestedBy, ControlKind::ComboList},
          {samplerecords::RefBy, ControlKind::ComboList},
          {samplerecords::TestedDate, ControlKind::DateTime},
          {samplerecords::DeliverDate, ControlKind::DateTime}}},
        {&kAddSampleTemplate,
         {addsample::SampleSn, addsample::Name, addsample::Age, addsample::BedNo, idc::Ok, idc::Cancel},
         {{addsample::Key, ControlKind::OwnerButton},
          {addsample::Sex, ControlKind::ComboList},
          {addsample::Department, ControlKind::ComboList},
          {addsample::TestedBy, ControlKind::ComboList},
          {addsample::RefBy, ControlKind::ComboList},
          {addsample::TestedDate, ControlKind::DateTime},
          {addsample::DeliverDate, ControlKind::DateTime}}},
        {&kAddResultTemplate,
         {addresult::SampleSn, addresult::RefUpper, addresult::RefLower, addresult::Concentration,
          addresult::Absorbance, idc::Ok, idc::Cancel},
         {{addresult::Key, ControlKind::OwnerButton}, {addresult::TestName, ControlKind::ComboList}}},
        {&kQueryConditionTemplate,
         {query::SampleSn, query::Name, query::DateFrom, query::Fuzzy, idc::Ok, idc::Cancel},
         {{query::Key, ControlKind::OwnerButton},
          {query::TestName, ControlKind::Combo},
          {query::From, ControlKind::DateTime},
          {query::To, ControlKind::DateTime}}},
        // Calibration records, QC records and the records-and-settings menu.
        {&kCalibRecordsTemplate,
         {calibrecords::Factor, calibrecords::PointCount, calibrecords::Preview, calibrecords::Print,
          calibrecords::Chart},
         {{calibrecords::TestName, ControlKind::ComboList},
          {calibrecords::Method, ControlKind::ComboList},
          {calibrecords::Date, ControlKind::DateTime},
          {calibrecords::DataList, ControlKind::List}}},
        {&kQcRecordsTemplate,
         {qcrecords::Query, qcrecords::ShowCurve, qcrecords::Preview, qcrecords::Print, qcrecords::Chart},
         {{qcrecords::TestName, ControlKind::ComboList},
          {qcrecords::Material, ControlKind::ComboList},
          {qcrecords::DateFrom, ControlKind::DateTime},
          {qcrecords::DateTo, ControlKind::DateTime},
          {qcrecords::DataList, ControlKind::List}}},
        {&kRecordsMenuTemplate,
         {recordsmenu::CalibRecords, recordsmenu::QcRecords, recordsmenu::SystemSetting},
         {}},
        {&kSystemSettingTemplate,
         {systemsetting::HospitalName, systemsetting::InstrumentSn, systemsetting::LampIdleTime,
          systemsetting::Edit, systemsetting::Save, systemsetting::Cancel, systemsetting::PrinterSet,
          systemsetting::ScreenCalibration, systemsetting::IpSetting, systemsetting::InstrumentMaintenance,
          systemsetting::DataMaintenance, systemsetting::FactorySetting, systemsetting::CommTest,
          systemsetting::TimeEdit, systemsetting::TimeSave, systemsetting::TimeCancel,
          systemsetting::AddValue, systemsetting::EditValue, systemsetting::DeleteValue},
         {{systemsetting::Printer, ControlKind::ComboList},
          {systemsetting::PrintInSeries, ControlKind::Check},
          {systemsetting::AstmMode, ControlKind::Check},
          {systemsetting::Rs232, ControlKind::Radio},
          {systemsetting::Rj45, ControlKind::Radio},
          {systemsetting::Flowcell, ControlKind::Radio},
          {systemsetting::Cuvette, ControlKind::Radio},
          {systemsetting::PositionCheck, ControlKind::Check},
          {systemsetting::Picker, ControlKind::DateTime},
          {systemsetting::Parameter, ControlKind::ComboList},
          {systemsetting::Values, ControlKind::List}}},
        {&kItemValueTemplate,
         {itemvalue::Prompt, itemvalue::Title, itemvalue::Name, itemvalue::AbbreviationLabel,
          itemvalue::Abbreviation, idc::Ok, idc::Cancel},
         {{itemvalue::Key, ControlKind::OwnerButton}}},
        {&kDataMaintenanceTemplate,
         {datamaint::Start, datamaint::DateLabel, datamaint::StatusLabel, datamaint::Status,
          datamaint::TotalLabel, datamaint::Total},
         {{datamaint::Backup, ControlKind::Radio},
          {datamaint::Import, ControlKind::Radio},
          {datamaint::Delete, ControlKind::Radio},
          {datamaint::Transmission, ControlKind::Radio},
          {datamaint::Date, ControlKind::DateTime},
          {datamaint::Progress, ControlKind::Progress}}},
        {&kInstrumentMaintenanceTemplate,
         {instrmaint::SetWavelength, instrmaint::ReadAbs, instrmaint::Reading, instrmaint::AccumulatedTime,
          instrmaint::TimeZero, instrmaint::Pump, instrmaint::Temperature, instrmaint::AbsorbanceLabel,
          instrmaint::Absorbance, instrmaint::Edit, instrmaint::Save, instrmaint::Cancel, instrmaint::Admin,
          idc::Ok, idc::Cancel},
         {{instrmaint::Wavelength, ControlKind::ComboList}, {instrmaint::Key, ControlKind::OwnerButton}}},
        {&kPrintPreviewTemplate,
         {preview::NextPage, preview::ExitPreview, preview::SavePdf, preview::ViewArea},
         {{preview::VScroll, ControlKind::VScrollBar}, {preview::HScroll, ControlKind::HScrollBar}}},
        {&kSavePdfTemplate, {idc::Ok, idc::Cancel}, {{savepdf::FileName, ControlKind::Edit}}},
    };
    return uses;
}

} // namespace

TEST(DialogTemplates, IdsAreUniqueWithinEachTemplate) {
    std::set<int> dialogIds;
    for (const DialogTemplate* t : kAllTemplates) {
        EXPECT_TRUE(dialogIds.insert(t->id).second) << "dialog " << t->id << " twice";
        std::map<int, int> seen;
        for (const ControlTemplate& c : t->controls)
            if (c.id != -1)
                ++seen[c.id];
        for (const auto& [id, count] : seen)
            EXPECT_EQ(count, 1) << t->className << ": control " << id;
    }
}

TEST(DialogTemplates, EveryControlLiesWithinItsDialog) {
    for (const DialogTemplate* t : kAllTemplates)
        for (const ControlTemplate& c : t->controls) {
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.w > 0 && c.h > 0) << t->className << ": control " << c.id;
            EXPECT_LE(c.x + c.w, t->w) << t->className << ": control " << c.id;
            EXPECT_LE(c.y + c.h, t->h) << t->className << ": control " << c.id;
        }
}

TEST(DialogTemplates, EveryTemplateIsListedOnceWithTheIdsItsScreenUses) {
    std::set<const DialogTemplate*> listed(std::begin(kAllTemplates), std::end(kAllTemplates));
    for (const Uses& u : screenUses()) {
        EXPECT_TRUE(listed.count(u.tpl)) << u.tpl->className << " is missing from kAllTemplates";
        for (int id : u.ids)
            EXPECT_NE(find(*u.tpl, id), nullptr) << u.tpl->className << ": control " << id;
        for (const auto& [id, kind] : u.typed) {
            const ControlTemplate* c = find(*u.tpl, id);
            ASSERT_NE(c, nullptr) << u.tpl->className << ": control " << id;
            EXPECT_EQ(c->kind, kind) << u.tpl->className << ": control " << id;
        }
    }
    EXPECT_EQ(screenUses().size(), listed.size()) << "a template without the ids its screen uses";
}

TEST(DialogTemplates, EveryFullScreenCarriesTheHeader) {
    const std::pair<int, ControlKind> header[] = {
        {header::Logo, ControlKind::Picture},
        {header::Title, ControlKind::Static},
        {header::Thermometer, ControlKind::OwnerButton},
        {header::Temperature, ControlKind::Static},
        {header::ClockButton, ControlKind::OwnerButton},
        {header::Time, ControlKind::Static},
        {header::Lamp, ControlKind::OwnerButton},
        {header::Keyboard, ControlKind::OwnerButton},
        {header::Return, ControlKind::OwnerButton},
        {header::Rule, ControlKind::Picture},
    };
    int screens = 0;
    for (const DialogTemplate* t : kAllTemplates) {
        if (!isHeaderScreen(*t))
            continue;
        ++screens;
        for (const auto& [id, kind] : header) {
            const ControlTemplate* c = find(*t, id);
            ASSERT_NE(c, nullptr) << t->className << ": header control " << id;
            EXPECT_EQ(c->kind, kind) << t->className << ": header control " << id;
        }
        // The logo sends the clicks that open the About box.
        EXPECT_TRUE(find(*t, header::Logo)->style & Style::Notify) << t->className;
    }
    EXPECT_GE(screens, 2);
}

TEST(DialogTemplates, AFullScreenFillsTheDisplay) {
    EXPECT_EQ(duToPixelsX(459), 800);
    EXPECT_EQ(duToPixelsY(273), 480);
    EXPECT_EQ(duToPixelsX(0), 0);
    EXPECT_EQ(duToPixelsY(0), 0);
}

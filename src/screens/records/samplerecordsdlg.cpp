/*
 * Ties a list of samples and a list of the selected sample's results to the tables in AppState.
 * Rows carry their table slots as text in columns of zero width, and the handlers read those back
 * to find the record to change. Selecting one sample fills m_details and the result list; adding,
 * editing and deleting go through the sample table first and then bring the rows up to date. The
 * browse mode decides which columns and controls are shown, and selection and preview act in "By
 * Sample" mode alone.
 */
#include "screens/records/samplerecordsdlg.h"

#include "domain/core/appstate.h"
#include "domain/core/valuehelpers.h"
#include "dialogs/records/records.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "screens/print/reportactions.h"
#include "screens/records/addresultdlg.h"
#include "screens/records/addsampledlg.h"
#include "screens/records/comboentries.h"
#include "screens/records/queryconditiondlg.h"

using namespace samplerecords;

namespace {

// A width of 0 keeps a column out of sight while its text can still be read, which is how the
// slots are stored in the rows.
struct Column {
    const char* title;
    int width;
};

// Column 0 of the sample list holds the slot of the row's sample.
constexpr Column kSampleColumns[] = {{"TrSamIndex", 0}, {"No.", 50},          {"Sample SN", 85},
                                     {"Name", 118},     {"Tested Date", 100}, {"Tested by", 115},
                                     {"Ref. by", 115}};
// These columns replace the sample columns in the same list control, so the positions of
// SampleColumn do not apply to them: index 4 is the test here and the tested date there.
constexpr Column kTestColumns[] = {{"SamTr ID", 0},  {"No.", 60},   {"SampleSN", 90},     {"Name", 100},
                                   {"Test", 100},    {"Conc.", 80}, {"Tested Date", 100}, {"Tested by", 100},
                                   {"Ref. by", 100}, {"", 30},      {"Judge", 0}};
// Columns 0 and 1 of the result list hold the slots of the sample and of the result.
constexpr Column kResultColumns[] = {{"TrSamIndex", 0}, {"TrPrjIndex", 0}, {"Test", 80},
                                     {"Conc.", 80},     {"Abs", 0},        {"", 30}};

// The values are positions in kSampleColumns, and both must keep the same order. "Sample SN" is
// the third entry there, hence SnColumn is 2.
enum SampleColumn {
    SlotColumn = 0,
    NumberColumn,
    SnColumn,
    NameColumn,
    DateColumn,
    TestedByColumn,
    RefByColumn
};
// These are the positions in kResultColumns in the same way. The absorbance at 4 is written to the
// row though its column has no width.
enum ResultColumn { SampleSlotColumn = 0, ResultSlotColumn, TestColumn, ConcColumn, AbsColumn, MarkColumn };

// How far the sample list grows over the patient fields in "By Test" mode, in pixels.
constexpr int kTestModeGrowth[2] = {220, 120};

// The controls of the "By Sample" mode that the grown list covers.
constexpr int kSampleModeControls[] = {
    PatientGroup,    ResultGroup, ResultList, NameLabel,     Name,
    SexLabel,        Sex,         AgeLabel,   Age,           DepartmentLabel,
    Department,      BedNoLabel,  BedNo,      TestedByLabel, TestedBy,
    TestedDateLabel, TestedDate,  RefByLabel, RefBy,         DeliverDateLabel,
    DeliverDate,     Save,        AddSample,  DeleteSample,  AddTest,
    EditTest,        DeleteTest};

// Entry i of the array becomes column i of the list, which is what lets the enum values serve as
// column numbers.
void setColumns(ListView& list, std::span<const Column> columns) {
    list.deleteAllColumns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        list.insertColumn(static_cast<int>(i), columns[i].title, columns[i].width);
}

} // namespace

SampleRecordsDlg::SampleRecordsDlg(UiContext& ui, AppState& state, ReportContext& reports)
    : Dialog(kSampleRecordsTemplate, ui), m_state(state), m_reports(reports),
      m_header(*this, ScreenHeader::ReturnButton::Enabled, ScreenHeader::LogoClick::About) {
    bind(samplerecords::Browse, Notify::SelChange, [this] { browseChanged(); });
    bind(SampleList, Notify::SelChange, [this] { sampleSelectionChanged(); });
    bind(ResultList, Notify::SelChange, [this] { resultSelectionChanged(); });
    bind(Save, Notify::Clicked, [this] { save(); });
    bind(AddSample, Notify::Clicked, [this] { addSample(); });
    bind(DeleteSample, Notify::Clicked, [this] { deleteSample(); });
    bind(AddTest, Notify::Clicked, [this] { addTest(); });
    bind(EditTest, Notify::Clicked, [this] { editTest(); });
    bind(DeleteTest, Notify::Clicked, [this] { deleteTest(); });
    bind(Query, Notify::Clicked, [this] { query(); });
    bind(Preview, Notify::Clicked, [this] { preview(); });
    // The printer key has no action of its own.
    bind(Print, Notify::Clicked, [] {});
}

SampleRecordsDlg::~SampleRecordsDlg() = default;

void SampleRecordsDlg::exchange(DataExchange& dx) {
    // The name is qualified because the dialog uses Browse::ByTest for its modes as well, and here
    // the control's id is meant.
    dx.comboIndex(samplerecords::Browse, m_browse);
    dx.text(Name, m_details.name);
    dx.comboIndex(Sex, m_details.sex);
    dx.integer(Age, m_details.age);
    dx.text(BedNo, m_details.bedNo);
    dx.comboIndex(Department, m_details.department);
    dx.comboIndex(TestedBy, m_details.testedBy);
    dx.comboIndex(RefBy, m_details.refBy);
    dx.dateTime(TestedDate, m_details.testedDate);
    dx.dateTime(DeliverDate, m_details.deliverDate);
}

void SampleRecordsDlg::onInitDialog() {
    m_header.setUp();
    setSampleColumns();
    setColumns(*list(ResultList), kResultColumns);
    // The value lists must be loaded before the combo boxes are filled from them. They are kept
    // for later too, since m_details holds positions in these lists rather than texts.
    m_entries = valueListEntries(m_state.settings);
    fillCombo(*combo(samplerecords::Browse), {"By Sample", "By Test"});
    fillCombo(*combo(Sex), {"Male", "Female"});
    fillCombo(*combo(TestedBy), m_entries.testedBy);
    fillCombo(*combo(RefBy), m_entries.refBy);
    fillCombo(*combo(Department), m_entries.departments);
    m_details = clearedDetails(ui().clock.nowSeconds());
    fillSampleList();
    updateData(Exchange::Write);
    m_header.startClock();
}

void SampleRecordsDlg::setSampleColumns() {
    setColumns(*list(SampleList), kSampleColumns);
}

void SampleRecordsDlg::setTestColumns() {
    setColumns(*list(SampleList), kTestColumns);
}

int SampleRecordsDlg::sampleSlotOfRow(int row) const {
    // The row number is no guide to the table, so the slot is parsed from the text that
    // fillSampleList() put into the first column.
    return parseInteger(list(SampleList)->itemText(row, SlotColumn));
}
int SampleRecordsDlg::resultSampleSlotOfRow(int row) const {
    return parseInteger(list(ResultList)->itemText(row, SampleSlotColumn));
}
int SampleRecordsDlg::resultSlotOfRow(int row) const {
    return parseInteger(list(ResultList)->itemText(row, ResultSlotColumn));
}

// Writes the visible cells and leaves the slot column alone, so the row must already carry its
// slot.
void SampleRecordsDlg::writeSampleRow(int row, const SampleListRow& r) {
    ListView& samples = *list(SampleList);
    // An empty number leaves the cell untouched, so a row that is rewritten keeps the number it
    // shows.
    if (!r.number.empty())
        samples.setItemText(row, NumberColumn, r.number);
    samples.setItemText(row, SnColumn, r.sampleSn);
    samples.setItemText(row, NameColumn, r.name);
    samples.setItemText(row, DateColumn, r.testedDate);
    samples.setItemText(row, TestedByColumn, r.testedBy);
    samples.setItemText(row, RefByColumn, r.refBy);
}

// Unlike writeSampleRow(), this writes the slot columns too, so a row can be inserted with an
// empty first cell and filled here.
void SampleRecordsDlg::writeResultRow(int row, const ResultListRow& r) {
    ListView& results = *list(ResultList);
    results.setItemText(row, SampleSlotColumn, formatInteger(r.sampleSlot));
    results.setItemText(row, ResultSlotColumn, formatInteger(r.resultSlot));
    results.setItemText(row, TestColumn, r.testName);
    results.setItemText(row, ConcColumn, r.concentration);
    results.setItemText(row, AbsColumn, r.absorbance);
    results.setItemText(row, MarkColumn, r.mark);
}

void SampleRecordsDlg::fillSampleList() {
    ListView& samples = *list(SampleList);
    samples.deleteAllRows();
    for (const SampleListRow& r : sampleListRows(m_state.samples)) {
        // The slot goes in as the text of the first column when the row is made; the handlers
        // depend on finding it there.
        const int row = samples.insertRow(samples.rowCount(), formatInteger(r.slot));
        writeSampleRow(row, r);
    }
    // A list filled anew has nothing selected.
    showNoSelection();
}

// Rebuilds the results of one sample from the table. The new rows have no selection, so the two
// buttons that act on a selected result go off.
void SampleRecordsDlg::fillResultList(int sampleSlot) {
    ListView& results = *list(ResultList);
    results.deleteAllRows();
    for (const ResultListRow& r : resultListRows(m_state.samples, sampleSlot))
        writeResultRow(results.insertRow(results.rowCount(), ""), r);
    enable(EditTest, false);
    enable(DeleteTest, false);
}

void SampleRecordsDlg::clearDetails() {
    m_details = clearedDetails(ui().clock.nowSeconds());
}

// Brings the screen to the state without a sample: the buttons that need one are off, the fields
// are cleared and the result list is empty. The write at the end is what makes the cleared members
// visible.
void SampleRecordsDlg::showNoSelection() {
    for (int id : {AddTest, EditTest, DeleteTest, Save, DeleteSample, Print, Preview})
        enable(id, false);
    clearDetails();
    list(ResultList)->deleteAllRows();
    updateData(Exchange::Write);
}

void SampleRecordsDlg::showSampleControls(bool shown) {
    for (int id : kSampleModeControls)
        show(id, shown);
}

void SampleRecordsDlg::browseChanged() {
    // The read below overwrites m_browse, so the old mode is needed both to restore it after a
    // failure and to see whether it changed.
    const int before = m_browse;
    if (!updateData(Exchange::Read)) {
        // The mode stays as it was, and so does the box that shows it.
        m_browse = before;
        combo(samplerecords::Browse)->setCurrentIndex(before);
        return;
    }
    // Choosing the current mode again must stop here, because the size changes below are relative
    // and would add up.
    if (m_browse == before)
        return;
    QWidget* samples = control(SampleList);
    const QRect r = samples->geometry();
    if (m_browse == static_cast<int>(Browse::ByTest)) {
        // The growth is added to the present size, so a list of 550 by 300 becomes 770 by 420, and
        // the way back subtracts the same amounts.
        samples->setGeometry(r.x(), r.y(), r.width() + kTestModeGrowth[0], r.height() + kTestModeGrowth[1]);
        setTestColumns();
        for (int id : {Print, Preview, DeleteSample})
            enable(id, false);
        list(ResultList)->deleteAllRows();
        showSampleControls(false);
        // The grown list reaches over the place of the patient fields, so it is put on top of its
        // sibling controls.
        samples->raise();
    } else {
        samples->setGeometry(r.x(), r.y(), r.width() - kTestModeGrowth[0], r.height() - kTestModeGrowth[1]);
        // The rows of the other mode go before the sample columns return, so none is left to be
        // read by the wrong positions.
        list(SampleList)->deleteAllRows();
        for (int id : {AddTest, EditTest, DeleteTest, Save, DeleteSample, Print, Preview})
            enable(id, false);
        setSampleColumns();
        list(ResultList)->deleteAllRows();
        showSampleControls(true);
        // Nothing is selected: the fields show no sample.
        clearDetails();
    }
    updateData(Exchange::Write);
}

void SampleRecordsDlg::sampleSelectionChanged() {
    // The handlers for a selected sample rely on the slot and the fields of "By Sample" mode, so a
    // selection in the other mode is ignored.
    if (m_browse != static_cast<int>(Browse::BySample))
        return;
    const std::vector<int> rows = list(SampleList)->selectedRows();
    if (rows.empty()) {
        showNoSelection();
        return;
    }
    // With several samples selected the fields can show none of them. Saving and changing tests
    // need a single sample and go off, while preview, print and delete stay on.
    if (rows.size() > 1) {
        list(ResultList)->deleteAllRows();
        for (int id : {AddTest, Save, EditTest, DeleteTest})
            enable(id, false);
        for (int id : {Print, Preview, DeleteSample})
            enable(id, true);
        clearDetails();
        updateData(Exchange::Write);
        return;
    }
    // Editing and deleting a test are not enabled here: they wait for a selected result, and
    // fillResultList() switches them off.
    for (int id : {AddTest, Save, Print, Preview, DeleteSample})
        enable(id, true);
    // The slot links the row to the table, and both the fields and the result list are filled from
    // that one sample.
    const int slot = sampleSlotOfRow(rows.front());
    m_details = detailsOf(m_state.samples.slot(slot), m_entries);
    updateData(Exchange::Write);
    fillResultList(slot);
}

void SampleRecordsDlg::resultSelectionChanged() {
    // A negative row means that no result is selected.
    const bool selected = list(ResultList)->selectedRow() >= 0;
    enable(EditTest, selected);
    enable(DeleteTest, selected);
}

void SampleRecordsDlg::save() {
    // A field that does not read (an age that is no number) stops the save.
    if (!updateData(Exchange::Read))
        return;
    ListView& samples = *list(SampleList);
    const int row = samples.selectedRow();
    if (row < 0)
        return;
    const int slot = sampleSlotOfRow(row);
    SampleTable& table = m_state.samples;
    // The table's own record is handed over to be changed. On a refusal the message is shown and
    // the list row stays as it was.
    if (const CheckFailure refused = saveDetails(table.slot(slot), m_details, m_entries)) {
        messageBox(*refused);
        return;
    }
    // The row is made again from the table, so it shows what was stored rather than what was
    // typed.
    writeSampleRow(row, sampleListRow(table, slot));
}

void SampleRecordsDlg::addSample() {
    SampleTable& table = m_state.samples;
    // A full table is refused before the form opens, so nobody fills it in for nothing.
    if (const CheckFailure full = checkRoomForSample(table)) {
        messageBox(*full);
        return;
    }
    AddSampleDlg entry(ui(), m_state.settings);
    if (entry.doModal() != IDOK)
        return;
    table.storeSample(entry.record());
    // The whole list is built again, which gives the new sample its row and also drops the
    // selection.
    fillSampleList();
}

void SampleRecordsDlg::deleteSample() {
    ListView& samples = *list(SampleList);
    const std::vector<int> rows = samples.selectedRows();
    if (rows.empty())
        return;
    if (messageBox("Sure to delete it?", Buttons::OkCancel) == IDOK) {
        SampleTable& table = m_state.samples;
        // Rows are removed from the bottom up, since each removal moves the rows below it. With
        // rows 1 and 3 selected, removing 1 first would turn 3 into 2, and the next step would hit
        // the wrong row.
        for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
            // The slot must be read before the row goes, because it is stored in the row itself.
            const int slot = sampleSlotOfRow(*it);
            table.deleteSample(table.slot(slot).sampleSn);
            samples.deleteRow(*it);
        }
    }
    // This also runs after Cancel, so the list comes back without a selection in either case.
    fillSampleList();
}

void SampleRecordsDlg::addTest() {
    const int row = list(SampleList)->selectedRow();
    if (row < 0)
        return;
    const int slot = sampleSlotOfRow(row);
    SampleTable& table = m_state.samples;
    AddResultDlg entry(ui(), m_state.tests, AddResultDlg::Mode::Add, table.slot(slot).sampleSn);
    if (entry.doModal() != IDOK)
        return;
    const TestResult result = entry.result();
    // Whether the sample already has this test must be asked before storing, for afterwards the
    // test is found in both cases.
    const bool known = resultSlotOf(table.slot(slot), result.testName) >= 0;
    if (const CheckFailure refused = storeEnteredResult(table, table.slot(slot).sampleSn, result)) {
        messageBox(*refused);
        return;
    }
    // The place of the result is looked up after storing, since a new test had none before; a
    // negative answer leaves the list unchanged.
    const int resultSlot = resultSlotOf(table.slot(slot), result.testName);
    if (resultSlot < 0)
        return;
    ListView& results = *list(ResultList);
    // A new test gets a row at the end. For a known one the loop below finds its row by both slots
    // and rewrites it, so the test is not listed twice.
    if (!known) {
        writeResultRow(results.insertRow(results.rowCount(), ""), resultListRow(table, slot, resultSlot));
        return;
    }
    for (int r = 0; r < results.rowCount(); ++r)
        if (resultSampleSlotOfRow(r) == slot && resultSlotOfRow(r) == resultSlot)
            writeResultRow(r, resultListRow(table, slot, resultSlot));
}

void SampleRecordsDlg::editTest() {
    ListView& results = *list(ResultList);
    const int row = results.selectedRow();
    if (row < 0)
        return;
    const int slot = resultSampleSlotOfRow(row);
    const int resultSlot = resultSlotOfRow(row);
    SampleTable& table = m_state.samples;
    const SampleRecord& sample = table.slot(slot);
    // The result is copied for the dialog to start from, and at() throws for a slot outside the
    // sample's results instead of reading past them.
    const TestResult existing = sample.results.at(static_cast<std::size_t>(resultSlot));
    AddResultDlg entry(ui(), m_state.tests, AddResultDlg::Mode::Edit, sample.sampleSn, existing);
    if (entry.doModal() != IDOK)
        return;
    const TestResult result = entry.result();
    if (const CheckFailure refused = storeEnteredResult(table, sample.sampleSn, result)) {
        messageBox(*refused);
        return;
    }
    // In edit mode the dialog keeps the test's name, so looking it up by name finds the edited
    // result, and its row is written again with the current slot.
    const int stored = resultSlotOf(table.slot(slot), result.testName);
    if (stored >= 0)
        writeResultRow(row, resultListRow(table, slot, stored));
}

void SampleRecordsDlg::deleteTest() {
    ListView& results = *list(ResultList);
    const int row = results.selectedRow();
    if (row < 0)
        return;
    SampleTable& table = m_state.samples;
    const int slot = resultSampleSlotOfRow(row);
    // The table is told what to delete by Sample SN and test name, not by slot, so the name is
    // read from the row before the row is deleted.
    table.deleteResult(table.slot(slot).sampleSn, results.itemText(row, TestColumn));
    results.deleteRow(row);
    // Removing a row can leave another one selected, so the selection is cleared to agree with the
    // two buttons switched off next.
    results.clearSelection();
    enable(EditTest, false);
    enable(DeleteTest, false);
}

void SampleRecordsDlg::query() {
    // The conditions are asked for but not applied: the list stays as it is.
    QueryConditionDlg condition(ui(), m_state.tests);
    condition.doModal();
}

void SampleRecordsDlg::preview() {
    // In "By Test" mode the rows have other columns, and the lookup of a sample slot per row is
    // meant for the sample list.
    if (m_browse != static_cast<int>(Browse::BySample))
        return;
    // One report per selected sample, top row first; each shows its own preview.
    const std::vector<int> rows = list(SampleList)->selectedRows();
    for (int row : rows)
        previewTestReport(m_state.samples.slot(sampleSlotOfRow(row)));
}

void SampleRecordsDlg::previewTestReport(const SampleRecord& record) {
    ::previewTestReport(m_reports, record);
}

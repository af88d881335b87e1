/*
 * Shows tests on one tab and templates on the other, and turns clicks on them into calls on
 * m_selection, which decides what may be added and takes the choice. A selection change sets
 * m_selectedName, passes it to choose() and switches the OK, Edit and Delete buttons. Both tabs
 * share m_selectedName: exchange() shows it, deleteEntry() removes by it and onOK() refuses when
 * it is empty, so it must follow the visible list. New and Edit open a parameter screen through
 * the navigator.
 */
#include "screens/manage/selecttestdlg.h"

#include "domain/core/appstate.h"
#include "screens/navigation/navigator.h"
#include "dialogs/manage/selecttest.h"
#include "platform/controls.h"

using namespace selecttest;

SelectTestDlg::SelectTestDlg(UiContext& ui, AppState& state, Navigator& navigator)
    : Dialog(kSelectTestTemplate, ui), m_selection(state), m_navigator(navigator),
      m_header(*this, ScreenHeader::ReturnButton::Disabled, ScreenHeader::LogoClick::About) {
    bind(Tabs, Notify::SelChange, [this] { tabChanged(); });
    bind(TestList, Notify::SelChange, [this] { testSelectionChanged(); });
    bind(TemplateList, Notify::SelChange, [this] { templateSelectionChanged(); });
    bind(TestList, Notify::DoubleClicked, [this] { testDoubleClicked(); });
    bind(TemplateList, Notify::DoubleClicked, [] {});
    bind(New, Notify::Clicked, [this] { newEntry(); });
    bind(Edit, Notify::Clicked, [this] { editEntry(); });
    bind(Delete, Notify::Clicked, [this] { deleteEntry(); });
}

SelectTestDlg::~SelectTestDlg() = default;

void SelectTestDlg::exchange(DataExchange& dx) {
    dx.text(Selected, m_selectedName);
}

// Index 1 must stay the template tab inserted in onInitDialog(); any other index, including -1 for
// no current tab, counts as the test table.
TestSelection::Table SelectTestDlg::shownTable() const {
    return tab(Tabs)->currentIndex() == 1 ? TestSelection::Table::Templates : TestSelection::Table::Tests;
}

void SelectTestDlg::onInitDialog() {
    TabControl* tabs = tab(Tabs);
    tabs->insertTab(0, "Non-Template");
    tabs->insertTab(1, "Template");
    tabs->setCurrentIndex(0);
    const QRect r = tabs->geometry();
    // The list starts 40 pixels below the top of the tab control and is 45 shorter, so 5 pixels
    // stay free below it: with a height of 400 it covers 40 to 395.
    control(TestList)->setGeometry(r.left() + 8, r.top() + 40, r.width() - 16, r.height() - 45);

    ListView* templates = list(TemplateList);
    // The zero width hides the template number but keeps it as the text of column 0. The name is
    // therefore in column 1, and code reading a template's name has to ask for that column.
    templates->insertColumn(0, "Templest No.", 0);
    templates->insertColumn(1, "Templet", templates->width() - 3);
    ListView* templateTests = list(TemplateTests);
    templateTests->insertColumn(0, "", templateTests->clientWidth());
    ListView* tests = list(TestList);
    tests->insertColumn(0, "Test", tests->clientWidth() / 10);
    m_grid = std::make_unique<GridList>(*tests, 20);
    m_header.setUp();

    fillTestList();
    fillTemplateList();
    m_header.startClock();
}

void SelectTestDlg::fillTestList() {
    ListView* tests = list(TestList);
    tests->deleteAllRows();
    for (const std::string& name : m_selection.testNames())
        tests->insertRow(tests->rowCount(), name);
}

void SelectTestDlg::fillTemplateList() {
    ListView* templates = list(TemplateList);
    templates->deleteAllRows();
    // The rows are new and no template is selected yet, so tests listed for an earlier selection
    // must go too.
    list(TemplateTests)->deleteAllRows();
    for (const TestSelection::TemplateRow& t : m_selection.templateRows()) {
        const int row = templates->insertRow(templates->rowCount(), t.number);
        templates->setItemText(row, 1, t.name);
    }
}

void SelectTestDlg::fillTemplateTests() {
    ListView* tests = list(TemplateTests);
    tests->deleteAllRows();
    for (const std::string& name : m_selection.chosenTemplateTests()) {
        const int row = tests->insertRow(tests->rowCount(), name);
        tests->setRowChecked(row, true);
    }
}

void SelectTestDlg::setChoiceButtons(bool enabled) {
    enable(idc::Ok, enabled);
    enable(Edit, enabled);
    enable(Delete, enabled);
}

// Each list keeps its own selection while hidden, so the name and the buttons are taken again from
// the list that now appears. With no row selected there the name becomes empty and the buttons are
// disabled.
void SelectTestDlg::tabChanged() {
    const bool templates = shownTable() == TestSelection::Table::Templates;
    show(TestList, !templates);
    for (int id : {TemplateList, TemplateTests, TemplateLabel, TemplateTestsLabel})
        show(id, templates);
    setText(New, "New");
    setText(Edit, "Edit");
    setText(Delete, "Delete");
    ListView* shown = list(templates ? TemplateList : TestList);
    const int row = shown->selectedRow();
    m_selectedName = row < 0 ? std::string() : shown->itemText(row, templates ? 1 : 0);
    setChoiceButtons(row >= 0);
    updateData(Exchange::Write);
}

void SelectTestDlg::testSelectionChanged() {
    ListView* tests = list(TestList);
    const int row = tests->selectedRow();
    m_selectedName = row < 0 ? std::string() : tests->itemText(row, 0);
    m_selection.choose(TestSelection::Table::Tests, m_selectedName);
    setChoiceButtons(row >= 0);
    updateData(Exchange::Write);
}

void SelectTestDlg::templateSelectionChanged() {
    ListView* templates = list(TemplateList);
    const int row = templates->selectedRow();
    m_selectedName = row < 0 ? std::string() : templates->itemText(row, 1);
    m_selection.choose(TestSelection::Table::Templates, m_selectedName);
    setChoiceButtons(row >= 0);
    fillTemplateTests();
    updateData(Exchange::Write);
}

// Takes the row that was double-clicked, not the selected one. A double click outside the rows
// gives a negative row and clears the name; one on a row acts like selecting it and pressing OK.
void SelectTestDlg::testDoubleClicked() {
    const int row = lastDoubleClickRow();
    if (row < 0) {
        m_selectedName.clear();
        setChoiceButtons(false);
        updateData(Exchange::Write);
        return;
    }
    m_selectedName = list(TestList)->itemText(row, 0);
    updateData(Exchange::Write);
    onOK();
}

void SelectTestDlg::newEntry() {
    const TestSelection::Table table = shownTable();
    if (const std::string refusal = m_selection.refuseNew(table); !refusal.empty()) {
        messageBox(refusal);
        return;
    }
    // startNew() runs before the screen opens, because the parameter screens edit the working
    // copies and take their starting values from them. The list is filled again afterwards to pick
    // up an entry stored there.
    m_selection.startNew(table);
    if (table == TestSelection::Table::Tests) {
        m_navigator.open(Screen::TestParameters);
        fillTestList();
    } else {
        editTemplate();
    }
    m_selectedName.clear();
    updateData(Exchange::Write);
}

void SelectTestDlg::editEntry() {
    if (shownTable() == TestSelection::Table::Tests) {
        m_navigator.open(Screen::TestParameters);
        return;
    }
    editTemplate();
}

void SelectTestDlg::editTemplate() {
    m_navigator.open(Screen::TemplateParameters);
    fillTemplateList();
}

// Returns true only when the row has left the list. Fixed rows are refused before the question is
// asked. This touches the control alone; the caller still has to remove the entry from the table.
bool SelectTestDlg::removeConfirmedRow(ListView& rows, TestSelection::Table table) {
    const int row = rows.selectedRow();
    if (row < 0)
        return false;
    if (m_selection.isFixedRow(table, row)) {
        messageBox("Fixed test can't be deleted!");
        return false;
    }
    if (messageBox("Sure to delete it?", Buttons::YesNo) != IDYES)
        return false;
    rows.deleteRow(row);
    rows.clearSelection();
    return true;
}

void SelectTestDlg::deleteEntry() {
    const TestSelection::Table table = shownTable();
    if (table == TestSelection::Table::Tests) {
        if (!removeConfirmedRow(*list(TestList), table))
            return;
        enable(Edit, false);
        enable(Delete, false);
        enable(idc::Ok, false);
    } else {
        if (!removeConfirmedRow(*list(TemplateList), table))
            return;
        list(TemplateTests)->deleteAllRows();
    }
    // remove() identifies the entry by name, so m_selectedName may be cleared only after this
    // call.
    m_selection.remove(table, m_selectedName);
    m_selectedName.clear();
    updateData(Exchange::Write);
}

void SelectTestDlg::onOK() {
    if (m_selectedName.empty()) {
        messageBox("Please select test!");
        return;
    }
    m_selection.confirm(shownTable());
    endDialog(IDOK);
}

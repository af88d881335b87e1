#include "screens/manage/selecttestdlg.h"

#include "domain/core/appstate.h"
#include "screens/navigation/navigator.h"
#include "domain/core/valuehelpers.h"
#include "dialogs/manage/selecttest.h"
#include "platform/controls.h"

using namespace selecttest;

SelectTestDlg::SelectTestDlg(UiContext& ui, AppState& state, Navigator& navigator)
    : Dialog(kSelectTestTemplate, ui), m_state(state), m_navigator(navigator),
      m_header(*this, ScreenHeader::ReturnButton::Disabled, ScreenHeader::LogoClick::About) {
    bind(Tabs, Notify::SelChange, [this] { tabChanged(); });
    bind(TestList, Notify::SelChange, [this] { testSelectionChanged(); });
    bind(TemplateList, Notify::SelChange, [this] { templateSelectionChanged(); });
    bind(TestList, Notify::DoubleClicked, [this] { testDoubleClicked(); });
    bind(TemplateList, Notify::DoubleClicked, [] {});
    bind(New, Notify::Clicked, [this] { newEntry(); });
    bind(Edit, Notify::Clicked, [this] { editEntry(); });
    bind(Delete, Notify::Clicked, [this] { deleteEntry(); });
    onTimer([this](int id) {
        if (id == header::ClockTimer)
            m_header.tick();
    });
}

SelectTestDlg::~SelectTestDlg() = default;

void SelectTestDlg::exchange(DataExchange& dx) {
    dx.text(Selected, m_selectedName);
}

bool SelectTestDlg::templateTab() const {
    return tab(Tabs)->currentIndex() == 1;
}

void SelectTestDlg::onInitDialog() {
    TabControl* tabs = tab(Tabs);
    tabs->insertTab(0, "Non-Template");
    tabs->insertTab(1, "Template");
    tabs->setCurrentIndex(0);
    const QRect r = tabs->geometry();
    control(TestList)->setGeometry(r.left() + 8, r.top() + 40, r.width() - 16, r.height() - 45);

    ListView* templates = list(TemplateList);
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
    const TestTable& table = m_state.tests;
    for (int slot = 0; slot < TestTable::kSlotCount; ++slot)
        if (!table.slot(slot).name.empty())
            tests->insertRow(tests->rowCount(), table.slot(slot).name);
}

void SelectTestDlg::fillTemplateList() {
    ListView* templates = list(TemplateList);
    templates->deleteAllRows();
    list(TemplateTests)->deleteAllRows();
    const TemplateTable& table = m_state.templates;
    for (int slot = 0; slot < TemplateTable::kSlotCount; ++slot) {
        if (table.slot(slot).name.empty())
            continue;
        const int row = templates->insertRow(templates->rowCount(), formatInteger(slot + 1));
        templates->setItemText(row, 1, table.slot(slot).name);
    }
}

void SelectTestDlg::fillTemplateTests() {
    ListView* tests = list(TemplateTests);
    tests->deleteAllRows();
    const TestTemplate& t = m_state.currentTemplate;
    for (const std::string& name : t.testNames) {
        if (name.empty())
            continue;
        const int row = tests->insertRow(tests->rowCount(), name);
        tests->setRowChecked(row, true);
    }
}

void SelectTestDlg::setChoiceButtons(bool enabled) {
    enable(idc::Ok, enabled);
    enable(Edit, enabled);
    enable(Delete, enabled);
}

void SelectTestDlg::tabChanged() {
    const bool templates = templateTab();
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
    AppState& state = m_state;
    if (row < 0) {
        m_selectedName.clear();
        state.currentTest = TestDefinition{};
        setChoiceButtons(false);
    } else {
        m_selectedName = tests->itemText(row, 0);
        const int slot = state.tests.find(m_selectedName);
        if (slot >= 0)
            copyTestDefinition(state.currentTest, state.tests.slot(slot));
        setChoiceButtons(true);
    }
    updateData(Exchange::Write);
}

void SelectTestDlg::templateSelectionChanged() {
    ListView* templates = list(TemplateList);
    const int row = templates->selectedRow();
    AppState& state = m_state;
    if (row < 0) {
        m_selectedName.clear();
        state.currentTemplate = TestTemplate{};
        setChoiceButtons(false);
    } else {
        m_selectedName = templates->itemText(row, 1);
        const int slot = state.templates.find(m_selectedName);
        if (slot >= 0)
            copyTemplate(state.currentTemplate, state.templates.slot(slot));
        setChoiceButtons(true);
    }
    fillTemplateTests();
    updateData(Exchange::Write);
}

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
    if (!templateTab()) {
        if (m_state.tests.isFull()) {
            messageBox("Max 25 tests in this demo.");
            return;
        }
        m_state.currentTest = TestDefinition{};
        m_navigator.open(Screen::TestParameters);
        fillTestList();
        m_selectedName.clear();
        updateData(Exchange::Write);
        return;
    }
    if (m_state.templates.isFull()) {
        messageBox("Max 10 templets in this demo.");
        return;
    }
    m_state.currentTemplate = TestTemplate{};
    editTemplate();
    m_selectedName.clear();
    updateData(Exchange::Write);
}

void SelectTestDlg::editEntry() {
    if (!templateTab()) {
        m_navigator.open(Screen::TestParameters);
        return;
    }
    editTemplate();
}

void SelectTestDlg::editTemplate() {
    m_navigator.open(Screen::TemplateParameters);
    fillTemplateList();
}

bool SelectTestDlg::removeConfirmedRow(ListView& rows, int fixedRows) {
    const int row = rows.selectedRow();
    if (row < 0)
        return false;
    if (row < fixedRows) {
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
    AppState& state = m_state;
    if (!templateTab()) {
        // The first four tests are fixed.
        if (!removeConfirmedRow(*list(TestList), 4))
            return;
        enable(Edit, false);
        enable(Delete, false);
        enable(idc::Ok, false);
        state.currentTest = TestDefinition{};
        const int slot = m_selectedName.empty() ? -1 : state.tests.find(m_selectedName);
        if (slot >= 0)
            state.tests.clearSlot(slot);
    } else {
        // The first template is fixed.
        if (!removeConfirmedRow(*list(TemplateList), 1))
            return;
        state.currentTemplate = TestTemplate{};
        const int slot = m_selectedName.empty() ? -1 : state.templates.find(m_selectedName);
        if (slot >= 0)
            state.templates.clearSlot(slot);
        list(TemplateTests)->deleteAllRows();
    }
    m_selectedName.clear();
    updateData(Exchange::Write);
}

void SelectTestDlg::onOK() {
    if (m_selectedName.empty()) {
        messageBox("Please select test!");
        return;
    }
    m_state.templateMode = tab(Tabs)->currentIndex();
    endDialog(IDOK);
}

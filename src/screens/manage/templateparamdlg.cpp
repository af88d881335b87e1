/*
 * Edits a template as two lists, the available tests and the chosen ones, and moves names between
 * them. The list rows themselves hold the working state: rowsOf() reads them into vectors,
 * moveRows() rearranges the vectors and fill() writes them back. Nothing reaches m_state until
 * onOK() has passed the names through templateRefusal(). m_entry, set once in onInitDialog(),
 * tells both the check and the storing whether the template is new.
 */
#include "screens/manage/templateparamdlg.h"

#include "domain/core/appstate.h"
#include "dialogs/manage/templateparam.h"
#include "platform/controls.h"

using namespace templateparam;

TemplateParamDlg::TemplateParamDlg(UiContext& ui, AppState& state)
    : Dialog(kTemplateParamTemplate, ui), m_state(state),
      m_header(*this, ScreenHeader::ReturnButton::Disabled, ScreenHeader::LogoClick::About) {
    bind(MoveIn, Notify::Clicked, [this] { move(Available, Chosen, MoveOrder::FirstToLast); });
    bind(MoveOut, Notify::Clicked, [this] { move(Chosen, Available, MoveOrder::LastToFirst); });
    bind(Available, Notify::SelChange, [this] { updateMoveButtons(); });
    bind(Chosen, Notify::SelChange, [this] { updateMoveButtons(); });
    bind(Available, Notify::DoubleClicked, [this] { doubleClicked(Available); });
    bind(Chosen, Notify::DoubleClicked, [this] { doubleClicked(Chosen); });
}

TemplateParamDlg::~TemplateParamDlg() = default;

std::vector<std::string> TemplateParamDlg::rowsOf(const ListView& rows) {
    std::vector<std::string> names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names.push_back(rows.itemText(row, 0));
    return names;
}

void TemplateParamDlg::fill(ListView& rows, const std::vector<std::string>& names) {
    rows.deleteAllRows();
    for (const std::string& name : names)
        rows.insertRow(rows.rowCount(), name);
}

void TemplateParamDlg::onInitDialog() {
    ListView* chosen = list(Chosen);
    chosen->insertColumn(0, "Test Name", chosen->width() - 3);
    ListView* available = list(Available);
    available->insertColumn(0, "", available->clientWidth());
    // Unlike the other screens, the clock and thermometer icons sit in the middle of their
    // buttons here.
    m_header.setUp(ScreenHeader::StatusTexts::Empty);

    const TestTemplate& current = m_state.currentTemplate;
    // An empty name marks a new template, which starts with no chosen tests and an editable name.
    // For a stored one the name field is disabled, so the name that finds its table slot cannot
    // change.
    m_entry = current.name.empty() ? TemplateEntry::New : TemplateEntry::Existing;
    const std::vector<std::string> inTemplate =
        m_entry == TemplateEntry::Existing ? templateTests(current) : std::vector<std::string>{};
    setText(Name, current.name);
    enable(Name, m_entry == TemplateEntry::New);
    fill(*chosen, inTemplate);
    fill(*available, availableTests(m_state.tests, inTemplate));
    updateMoveButtons();
    m_header.startClock();
}

void TemplateParamDlg::updateMoveButtons() {
    enable(MoveIn, list(Available)->selectedRow() >= 0);
    enable(MoveOut, list(Chosen)->selectedRow() >= 0);
}

void TemplateParamDlg::move(int fromId, int toId, MoveOrder order) {
    ListView& from = *list(fromId);
    ListView& to = *list(toId);
    std::vector<std::string> fromNames = rowsOf(from);
    std::vector<std::string> toNames = rowsOf(to);
    // The target's selected rows are noted before fill() deletes them and are set again by index
    // afterwards. The source list gets no selection back, so the buttons are updated at the end.
    const std::vector<int> kept = to.selectedRows();
    moveRows(fromNames, toNames, from.selectedRows(), order);
    fill(from, fromNames);
    fill(to, toNames);
    to.setSelectedRows(kept);
    updateMoveButtons();
}

// A double click can come without a selected row; then the button is only disabled and nothing
// moves. Otherwise it does the same as the button, with the same order: first to last going in,
// last to first going out.
void TemplateParamDlg::doubleClicked(int listId) {
    const bool left = listId == Available;
    const int button = left ? MoveIn : MoveOut;
    if (list(listId)->selectedRow() < 0) {
        enable(button, false);
        return;
    }
    enable(button, true);
    if (left)
        move(Available, Chosen, MoveOrder::FirstToLast);
    else
        move(Chosen, Available, MoveOrder::LastToFirst);
}

void TemplateParamDlg::onOK() {
    const std::string name = text(Name);
    const std::vector<std::string> tests = rowsOf(*list(Chosen));
    // A non-empty refusal leaves the dialog open with both lists as they are, so the user can
    // correct the entry and press OK again.
    if (const std::string refusal = templateRefusal(name, tests, m_entry, m_state.templates);
        !refusal.empty()) {
        messageBox(refusal);
        return;
    }
    storeTemplate(m_state.currentTemplate, m_state.templates, name, tests, m_entry);
    endDialog(IDOK);
}

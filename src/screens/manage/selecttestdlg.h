#pragma once
#include "domain/manage/testselection.h"
#include "platform/dialog.h"
#include "screens/widgets/gridlist.h"
#include "screens/widgets/screenheader.h"

#include <memory>
#include <string>

struct AppState;
class Navigator;
struct UiContext;
class ListView;

// Chooses what to measure: a test of the test table (first tab) or a template (second tab).
// It leaves its choice in the working copies and templateMode, and deletes tests and
// templates after a confirmation.
class SelectTestDlg : public Dialog {
    Q_OBJECT
public:
    SelectTestDlg(UiContext& ui, AppState& state, Navigator& navigator);
    ~SelectTestDlg() override;

protected:
    void onInitDialog() override;
    void onOK() override;
    void exchange(DataExchange& dx) override;

private:
    TestSelection::Table shownTable() const;
    void fillTestList();
    void fillTemplateList();
    void fillTemplateTests();
    void tabChanged();
    void testSelectionChanged();
    void templateSelectionChanged();
    void testDoubleClicked();
    void newEntry();
    void editEntry();
    void editTemplate();
    void deleteEntry();
    // Removes the selected row after the refusal of fixed rows and the confirmation.
    bool removeConfirmedRow(ListView& rows, TestSelection::Table table);
    void setChoiceButtons(bool enabled);

    TestSelection m_selection;
    Navigator& m_navigator;
    ScreenHeader m_header;
    std::unique_ptr<GridList> m_grid;
    std::string m_selectedName;
};

#pragma once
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

    const std::string& selectedName() const { return m_selectedName; }

protected:
    void onInitDialog() override;
    void onOK() override;
    void exchange(DataExchange& dx) override;

private:
    bool templateTab() const;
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
    bool removeConfirmedRow(ListView& rows, int fixedRows);
    void setChoiceButtons(bool enabled);

    AppState& m_state;
    Navigator& m_navigator;
    ScreenHeader m_header;
    std::unique_ptr<GridList> m_grid;
    std::string m_selectedName;
};

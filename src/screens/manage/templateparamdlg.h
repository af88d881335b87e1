#pragma once
#include "domain/manage/templateparam.h"
#include "platform/dialog.h"
#include "screens/widgets/screenheader.h"

#include <string>
#include <vector>

struct AppState;
class ListView;

// Creates or edits state.currentTemplate: a new template when its name is empty, the stored
// one of that name otherwise. A successful OK writes the working copy and its slot of the
// template table; Cancel writes nothing.
class TemplateParamDlg : public Dialog {
    Q_OBJECT
public:
    TemplateParamDlg(UiContext& ui, AppState& state);
    ~TemplateParamDlg() override;

protected:
    void onInitDialog() override;
    void onOK() override;

private:
    static std::vector<std::string> rowsOf(const ListView& rows);
    static void fill(ListView& rows, const std::vector<std::string>& names);
    void move(int fromId, int toId, MoveOrder order);
    void doubleClicked(int listId);
    void updateMoveButtons();

    AppState& m_state;
    ScreenHeader m_header;
    TemplateEntry m_entry = TemplateEntry::New;
};

#pragma once
#include "platform/dialog.h"

#include <cstdint>
#include <memory>
#include <string>

class BitmapButton;
class TestTable;

// Asks for the conditions of a sample search: Sample SN, name, test, an optional date range
// and fuzzy matching. Its caller does not apply them.
class QueryConditionDlg : public Dialog {
    Q_OBJECT
public:
    QueryConditionDlg(UiContext& ui, const TestTable& tests);
    ~QueryConditionDlg() override;

protected:
    void onInitDialog() override;
    void onOK() override;
    void exchange(DataExchange& dx) override;

private:
    const TestTable& m_tests;
    std::string m_sampleSn;
    std::string m_name;
    std::string m_testName;
    int m_dateRange = 0;
    std::int64_t m_from = 0;
    std::int64_t m_to = 0;
    int m_fuzzy = 0;
    std::unique_ptr<BitmapButton> m_key;
};

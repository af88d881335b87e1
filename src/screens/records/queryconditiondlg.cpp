/*
 * Keeps the search conditions in members that exchange() ties to the controls, with the current
 * time as the start and end of the date range. The two date fields follow the check box, whose
 * click reads the form and enables or disables them. OK reads the form once more and closes the
 * dialog with IDOK.
 */
#include "screens/records/queryconditiondlg.h"

#include "domain/core/testtable.h"
#include "dialogs/records/records.h"
#include "platform/clock.h"
#include "screens/records/comboentries.h"
#include "domain/records/samplerecords.h"
#include "screens/widgets/bitmapbutton.h"

using namespace query;

QueryConditionDlg::QueryConditionDlg(UiContext& ui, const TestTable& tests)
    : Dialog(kQueryConditionTemplate, ui), m_tests(tests) {
    bind(Key, Notify::Clicked, [] {});
    bind(DateFrom, Notify::Clicked, [this] {
        // The box's new state is in m_dateRange only after this read; 0 stands for unchecked and
        // turns both date fields off.
        if (!updateData(Exchange::Read))
            return;
        enable(From, m_dateRange != 0);
        enable(To, m_dateRange != 0);
    });
}

QueryConditionDlg::~QueryConditionDlg() = default;

void QueryConditionDlg::exchange(DataExchange& dx) {
    dx.text(SampleSn, m_sampleSn);
    dx.text(Name, m_name);
    // The test box starts with no entry: its text is only read.
    if (dx.direction() == Exchange::Read)
        dx.comboText(TestName, m_testName);
    dx.check(DateFrom, m_dateRange);
    dx.dateTime(From, m_from);
    dx.dateTime(To, m_to);
    dx.check(Fuzzy, m_fuzzy);
}

void QueryConditionDlg::onInitDialog() {
    m_key = std::make_unique<BitmapButton>(*this, Key);
    m_key->assignIcon(art::KeyboardIcon, 32, 32);
    setText(Key, "");
    fillCombo(*combo(TestName), offeredTestNames(m_tests));
    // The time is taken before the write, which would otherwise put zero into both date fields.
    m_from = ui().clock.nowSeconds();
    m_to = m_from;
    updateData(Exchange::Write);
}

void QueryConditionDlg::onOK() {
    updateData(Exchange::Read);
    endDialog(IDOK);
}

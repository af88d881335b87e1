/*
 * Holds the values of a single test result in members and lets exchange() carry them between those
 * members and the controls. In edit mode the constructor fills them from the existing result; in
 * add mode choosing a test brings in that test's reference range. result() reads the members
 * alone, so what is in the controls reaches it through the successful read in onOK(), which then
 * ends the dialog with IDOK.
 */
#include "screens/records/addresultdlg.h"

#include "domain/core/testtable.h"
#include "domain/core/valuehelpers.h"
#include "dialogs/records/records.h"
#include "screens/records/comboentries.h"
#include "domain/records/samplerecords.h"
#include "screens/widgets/bitmapbutton.h"

#include <QComboBox>
#include <algorithm>

using namespace addresult;

AddResultDlg::AddResultDlg(UiContext& ui, const TestTable& tests, Mode mode, const std::string& sampleSn,
                           const TestResult& existing)
    : Dialog(kAddResultTemplate, ui), m_tests(tests), m_mode(mode), m_sampleSn(sampleSn) {
    if (mode == Mode::Edit) {
        m_testName = existing.testName;
        // Shown as the stored value was written, so that OK with nothing changed keeps it.
        m_concentration = widenAsWritten(existing.concentration);
        m_absorbance = existing.absorbance;
        m_refUpper = existing.refUpper;
        m_refLower = existing.refLower;
    }
    bind(Key, Notify::Clicked, [] {});
    bind(TestName, Notify::SelChange, [this] { testChosen(); });
}

AddResultDlg::~AddResultDlg() = default;

void AddResultDlg::exchange(DataExchange& dx) {
    dx.text(SampleSn, m_sampleSn);
    dx.decimal(RefUpper, m_refUpper);
    dx.decimal(RefLower, m_refLower);
    dx.decimal(Concentration, m_concentration);
    dx.decimal(Absorbance, m_absorbance);
}

void AddResultDlg::onInitDialog() {
    m_key = std::make_unique<BitmapButton>(*this, Key);
    m_key->assignIcon(art::KeyboardIcon, 32, 32);
    setText(Key, "");
    const std::vector<std::string> names = offeredTestNames(m_tests);
    QComboBox* tests = combo(TestName);
    fillCombo(*tests, names);
    // In edit mode the result keeps its own test, and the box shows exactly that test, even
    // one that has left the test table since.
    int shown = -1;
    if (m_mode == Mode::Edit) {
        const auto it = std::find(names.begin(), names.end(), m_testName);
        // A name that is not found gives the iterator end(), so the index equals the number of
        // names, which is just where addItem() puts the extra entry. With three names offered, the
        // missing test becomes index 3.
        shown = static_cast<int>(it - names.begin());
        if (it == names.end())
            tests->addItem(QString::fromStdString(m_testName));
    }
    tests->setCurrentIndex(shown);
    setCaption(m_mode == Mode::Add ? "Add new test record" : "Edit test record");
    enable(TestName, m_mode == Mode::Add);
    updateData(Exchange::Write);
}

void AddResultDlg::testChosen() {
    if (m_mode != Mode::Add)
        return;
    m_testName = combo(TestName)->currentText().toStdString();
    // The values typed so far must be read before the range goes in, because the write at the end
    // refills every field from the members and would undo them.
    if (!updateData(Exchange::Read))
        return;
    // A test without a reference range leaves the two limits as they were read.
    if (const auto range = referenceRangeOf(m_tests, m_testName)) {
        m_refLower = range->lower;
        m_refUpper = range->upper;
    }
    updateData(Exchange::Write);
}

void AddResultDlg::onOK() {
    if (!updateData(Exchange::Read))
        return;
    if (m_mode == Mode::Add) {
        // The index is -1 until a test is picked, as the list opens in add mode with no selection.
        if (combo(TestName)->currentIndex() < 0) {
            messageBox("Please select test!");
            setFocusTo(TestName);
            return;
        }
        m_testName = combo(TestName)->currentText().toStdString();
    }
    endDialog(IDOK);
}

TestResult AddResultDlg::result() const {
    return resultOf(m_testName, static_cast<float>(m_concentration), m_absorbance,
                    ReferenceRange{m_refLower, m_refUpper});
}

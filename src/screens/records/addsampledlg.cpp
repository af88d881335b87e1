/*
 * Builds a new sample record from a form whose list boxes deliver positions and whose other fields
 * go straight into m_entry. onOK() reads the form, turns the positions into texts, has the entry
 * checked, and makes the record only when the check finds no failure. Until then record() returns
 * a default record.
 */
#include "screens/records/addsampledlg.h"

#include "domain/core/systemsettings.h"
#include "domain/core/valuehelpers.h"
#include "dialogs/records/records.h"
#include "platform/clock.h"
#include "screens/records/comboentries.h"
#include "screens/widgets/bitmapbutton.h"

using namespace addsample;

AddSampleDlg::AddSampleDlg(UiContext& ui, const SystemSettings& settings)
    : Dialog(kAddSampleTemplate, ui), m_entries(valueListEntries(settings)) {
    bind(Key, Notify::Clicked, [] {});
}

AddSampleDlg::~AddSampleDlg() = default;

void AddSampleDlg::exchange(DataExchange& dx) {
    dx.text(SampleSn, m_entry.sampleSn);
    dx.text(Name, m_entry.name);
    dx.comboIndex(Sex, m_entry.sex);
    dx.integer(Age, m_entry.age);
    dx.comboIndex(Department, m_department);
    dx.text(BedNo, m_entry.bedNo);
    dx.comboIndex(TestedBy, m_testedBy);
    dx.dateTime(TestedDate, m_entry.testedDate);
    dx.comboIndex(RefBy, m_refBy);
    dx.dateTime(DeliverDate, m_entry.deliverDate);
}

void AddSampleDlg::onInitDialog() {
    m_key = std::make_unique<BitmapButton>(*this, Key);
    m_key->assignIcon(art::KeyboardIcon, 32, 32);
    setText(Key, "");
    m_entry.testedDate = ui().clock.nowSeconds();
    // Both dates start from one reading of the clock, so they agree to the second.
    m_entry.deliverDate = m_entry.testedDate;
    fillCombo(*combo(Sex), {"Male", "Female"});
    fillCombo(*combo(TestedBy), m_entries.testedBy);
    fillCombo(*combo(RefBy), m_entries.refBy);
    fillCombo(*combo(Department), m_entries.departments);
    // The write comes after the lists are filled, because the combo positions it sets need entries
    // to refer to.
    updateData(Exchange::Write);
}

void AddSampleDlg::onOK() {
    if (!updateData(Exchange::Read))
        return;
    // The check and the new record take texts from m_entry, so the three list positions must be
    // translated before either is made.
    m_entry.department = entryText(m_entries.departments, m_department);
    m_entry.testedBy = entryText(m_entries.testedBy, m_testedBy);
    m_entry.refBy = entryText(m_entries.refBy, m_refBy);
    const NewSampleCheck check = checkNewSample(m_entry);
    if (check.failure) {
        messageBox(*check.failure);
        // The focus moves to the Sample SN when that is blank; after another refusal it is not
        // moved here, and the dialog stays open with what was typed.
        if (check.field == NewSampleField::SampleSn && trimBlanks(m_entry.sampleSn).empty())
            setFocusTo(SampleSn);
        return;
    }
    m_record = newSampleRecord(m_entry);
    endDialog(IDOK);
}

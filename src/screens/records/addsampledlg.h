#pragma once
#include "domain/core/samplerecord.h"
#include "platform/dialog.h"
#include "domain/records/samplerecords.h"

#include <memory>

class BitmapButton;
struct SystemSettings;

// Collects the patient data of a new sample. After OK, record() is the sample to store,
// without results; the dialog changes no table itself.
class AddSampleDlg : public Dialog {
    Q_OBJECT
public:
    AddSampleDlg(UiContext& ui, const SystemSettings& settings);
    ~AddSampleDlg() override;

    const SampleRecord& record() const { return m_record; }

protected:
    void onInitDialog() override;
    void onOK() override;
    void exchange(DataExchange& dx) override;

private:
    ValueListEntries m_entries;
    NewSampleEntry m_entry;
    int m_department = -1;
    int m_testedBy = -1;
    int m_refBy = -1;
    SampleRecord m_record;
    std::unique_ptr<BitmapButton> m_key;
};

#pragma once
#include "platform/dialog.h"
#include "domain/records/samplerecords.h"
#include "screens/widgets/screenheader.h"

struct AppState;
struct ReportContext;
struct UiContext;
class ListView;

// The sample records screen: lists the samples of the sample table by sample or by test,
// shows and edits the patient data of one sample, adds and deletes samples and their results
// and previews the test report of the selected samples. It keeps no copy of the table:
// every row carries the slots it shows in hidden columns, and every action goes through them.
class SampleRecordsDlg : public Dialog {
    Q_OBJECT
public:
    SampleRecordsDlg(UiContext& ui, AppState& state, ReportContext& reports);
    ~SampleRecordsDlg() override;

    enum class Browse : int { BySample = 0, ByTest = 1 };

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;

private:
    void setSampleColumns();
    void setTestColumns();
    void fillSampleList();
    void fillResultList(int sampleSlot);
    void writeSampleRow(int row, const SampleListRow& r);
    void writeResultRow(int row, const ResultListRow& r);
    void clearDetails();
    void showNoSelection();
    void showSampleControls(bool shown);

    void browseChanged();
    void sampleSelectionChanged();
    void resultSelectionChanged();
    void save();
    void addSample();
    void deleteSample();
    void addTest();
    void editTest();
    void deleteTest();
    void query();
    void preview();
    // The test report of one sample, on the printer the settings choose, shown in its
    // preview. Composed by the reports once they are part of the program; until then it
    // shows nothing.
    void previewTestReport(const SampleRecord& record);

    // Slot of the sample a sample row shows, of the sample and result a result row shows.
    int sampleSlotOfRow(int row) const;
    int resultSampleSlotOfRow(int row) const;
    int resultSlotOfRow(int row) const;

    AppState& m_state;
    ReportContext& m_reports;
    ScreenHeader m_header;
    ValueListEntries m_entries;
    SampleDetails m_details;
    int m_browse = static_cast<int>(Browse::BySample);
};

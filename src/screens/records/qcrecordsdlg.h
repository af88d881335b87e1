#pragma once
#include "domain/core/testdefinition.h"
#include "platform/dialog.h"
#include "domain/records/qcrecord.h"
#include "domain/training/westgard.h"
#include "screens/widgets/screenheader.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct AppState;
struct ReportContext;
struct TrainingRecords;
struct UiContext;

// The QC records screen: the QC results of a test and one of its materials over a date range,
// their QC chart with mean, SD and judgement, and the QC report. The program's QC chart shows
// the curve. Without training records the results are the demonstration's, made anew by each
// query and judged by the test's name; with them they are the stored results of the training
// instrument, judged by the Westgard rules, and the alarm sounds when they are out of control.
class QcRecordsDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int RecordCapacity = 60;

    QcRecordsDlg(UiContext& ui, const AppState& state, ChartContext& chart, ReportContext& reports,
                 const TrainingRecords* training = nullptr);
    ~QcRecordsDlg() override;

    const ChartContext* chartAt(int id) const override;
    std::span<const QcRecord> records() const {
        return std::span<const QcRecord>(m_records.data(), static_cast<std::size_t>(m_recordCount));
    }

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;
    void onPaint(QPainter& painter, const QRect& dirty) override;

private:
    void query();
    void showCurve();
    void report(int previewFlag);
    // The QC report of the records of the material (0 ... 2), previewed (flag 1) or printed
    // (flag 0).
    void showQcReport(const std::string& judgement, const QcStatistics& stats, int material, int previewFlag);
    void soundAlarm();
    void enableActions(bool on);
    std::string testNameAt(int index) const;
    // The caption of the chart and the report: for the training instrument that of the queried
    // results, otherwise the demonstration's for the named test.
    std::string judgementFor(const std::string& testName) const;
    void repaintChart();

    const AppState& m_state;
    const TrainingRecords* m_training;
    ReportContext& m_reports;
    ChartContext& m_chart;
    ScreenHeader m_header;
    std::array<QcRecord, RecordCapacity> m_records{};
    int m_recordCount = 0;
    int m_testIndex = 0;
    int m_materialIndex = 0;
    std::int64_t m_from = 0;
    std::int64_t m_to = 0;
    TestDefinition m_test; // only its name and primary wavelength are filled, for the report
    int m_redraw = 0;
    // The training instrument's last query: its test, material (0 ... 2) and judgement.
    std::string m_queriedTest;
    int m_queriedMaterial = 0;
    WestgardJudgement m_judgement;
};

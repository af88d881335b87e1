#pragma once
#include "domain/core/testdefinition.h"
#include "platform/dialog.h"
#include "domain/records/qcrecord.h"
#include "screens/widgets/screenheader.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

struct AppState;
struct ReportContext;
struct UiContext;

// The QC records screen: the demonstration QC results of a test and one of its materials over
// a date range, their QC chart with mean, SD and judgement, and the QC report. The records live
// only in the screen, from one query to the next. The program's QC chart shows the curve.
class QcRecordsDlg : public Dialog {
    Q_OBJECT
public:
    static constexpr int RecordCapacity = 60;

    QcRecordsDlg(UiContext& ui, const AppState& state, ChartContext& chart, ReportContext& reports);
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
    // The QC report of the records, previewed (flag 1) or printed (flag 0).
    void showQcReport(const std::string& judgement, const QcStatistics& stats, int previewFlag);
    void soundAlarm();
    void enableActions(bool on);
    std::string testNameAt(int index) const;
    void repaintChart();

    const AppState& m_state;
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
};

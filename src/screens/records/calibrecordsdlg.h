#pragma once
#include "domain/records/calibrationrecord.h"
#include "platform/dialog.h"
#include "screens/widgets/screenheader.h"

#include <cstdint>
#include <optional>
#include <string>

struct AppState;
struct ReportContext;
struct TrainingRecords;
struct UiContext;

// The calibration records screen: the built-in calibration of the chosen test with its
// standards and the standard curve, and its report. The program's calibration chart shows
// the curve. With the training instrument's records it shows the test's last saved
// calibration instead: its date, its measured absorbances and its factor (three decimals).
class CalibRecordsDlg : public Dialog {
    Q_OBJECT
public:
    CalibRecordsDlg(UiContext& ui, const AppState& state, ChartContext& chart, ReportContext& reports,
                    const TrainingRecords* training = nullptr);
    ~CalibRecordsDlg() override;

    const ChartContext* chartAt(int id) const override;

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;
    void onPaint(QPainter& painter, const QRect& dirty) override;

private:
    void testChosen();
    void preview();
    // The calibration report of the record, previewed.
    void showCalibrationReport(const CalibrationRecord& record);
    std::string selectedTestName() const;
    // The calibration the screen shows for the chosen test, if it has one.
    std::optional<CalibrationRecord> chosenCalibration();
    void repaintChart();

    const AppState& m_state;
    ReportContext& m_reports;
    const TrainingRecords* m_training;
    ChartContext& m_chart;
    ScreenHeader m_header;
    int m_testIndex = -1;
    int m_methodIndex = -1;
    std::string m_factor;
    int m_pointCount = 0;
    std::int64_t m_date = 0;
};

/*
 * Follows the chosen test: testChosen() reads the combo box, gets a calibration from
 * chosenCalibration(), and from it fills the list of standards, the bound fields and the chart.
 * The chart belongs to the caller and is shared by reference; fillCalibrationCurve() loads it, and
 * onPaint() draws it when its area needs painting. Preview and Print are enabled while the chosen
 * test has a calibration, and the preview fetches the record again by test name.
 */
#include "screens/records/calibrecordsdlg.h"

#include "dialogs/records/records.h"
#include "domain/charts/calibrationchart.h"
#include "domain/core/appstate.h"
#include "domain/core/valuehelpers.h"
#include "domain/measure/photometricresult.h"
#include "domain/records/samplerecords.h"
#include "domain/training/trainingrecords.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/imagecanvas.h"
#include "screens/print/reportactions.h"
#include "screens/records/comboentries.h"

#include <QComboBox>
#include <algorithm>

using namespace calibrecords;

namespace {
constexpr int kConcColumn = 0;
constexpr int kAbsColumn = 1;

// A saved calibration's factor: "Multi-Factor" for a non-linear one, otherwise the first
// standard's concentration over its absorbance with three decimals (empty without a number).
std::string trainingFactorText(const CalibrationRecord& record) {
    // This comes before the look at the standards because the text for a non-linear calibration
    // does not depend on them.
    if (record.calibrationMethod == NonLinear)
        return "Multi-Factor";
    if (record.standardCount < 1)
        return {};
    // The first standard alone decides the factor here, and index 0 is read only after the count
    // has shown that there is one.
    const auto factor =
        linearCalibrationFactor(record.standardConcentrations[0], record.standardAbsorbances[0]);
    return factor ? formatThreeDecimals(*factor) : std::string();
}
} // namespace

CalibRecordsDlg::CalibRecordsDlg(UiContext& ui, const AppState& state, ChartContext& chart,
                                 ReportContext& reports, const TrainingRecords* training)
    : Dialog(kCalibRecordsTemplate, ui), m_state(state), m_reports(reports), m_training(training),
      m_chart(chart), m_header(*this, ScreenHeader::ReturnButton::Enabled, ScreenHeader::LogoClick::About) {
    bind(TestName, Notify::SelChange, [this] { testChosen(); });
    bind(Preview, Notify::Clicked, [this] { preview(); });
    bind(Print, Notify::Clicked, [] {});
}

CalibRecordsDlg::~CalibRecordsDlg() = default;

void CalibRecordsDlg::exchange(DataExchange& dx) {
    dx.comboIndex(TestName, m_testIndex);
    dx.comboIndex(Method, m_methodIndex);
    dx.text(Factor, m_factor);
    dx.integer(PointCount, m_pointCount);
    dx.dateTime(Date, m_date);
}

void CalibRecordsDlg::onInitDialog() {
    m_header.setUp();
    QComboBox* tests = combo(TestName);
    fillCombo(*tests, offeredTestNames(m_state.tests));
    fillCombo(*combo(Method), {"Linear", "Non-linear"});
    ListView* rows = list(DataList);
    const int w = rows->clientWidth();
    // Each column takes half of the list's inner width, and integer division drops an odd pixel: a
    // width of 301 gives two columns of 150.
    rows->insertColumn(kConcColumn, "Conc.", w / 2);
    rows->insertColumn(kAbsColumn, "Abs", w / 2);
    m_date = ui().clock.nowSeconds();
    updateData(Exchange::Write);

    m_chart.ClearPoints();
    const QRect area = controlRect(Chart);
    // The right and bottom edges are computed from the size because QRect::right() is one less
    // than left plus width. An area at left 10 with width 100 ends at 110 here, where right()
    // would give 109.
    m_chart.SetPlotRect(
        Rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    m_header.startClock();
}

void CalibRecordsDlg::onPaint(QPainter& painter, const QRect& dirty) {
    // Repaints that miss the chart, such as those for a field elsewhere on the screen, cost no
    // drawing of the curve.
    if (!dirty.intersects(controlRect(Chart)))
        return;
    PainterCanvas target(painter);
    DrawCalibrationCurve(m_chart, target);
}

const ChartContext* CalibRecordsDlg::chartAt(int id) const {
    return id == Chart ? &m_chart : nullptr;
}

std::string CalibRecordsDlg::selectedTestName() const {
    const QComboBox* tests = combo(TestName);
    // The stored index is checked against the combo box as it is now, so no selection or a
    // position past the end gives an empty name.
    if (m_testIndex < 0 || m_testIndex >= tests->count())
        return {};
    return tests->itemText(m_testIndex).toStdString();
}

// With training records the result is a copy of the test's last saved calibration, or nothing if
// there is none. Without them the built-in calibration is asked for by name, with the current time
// passed along.
std::optional<CalibrationRecord> CalibRecordsDlg::chosenCalibration() {
    if (!m_training)
        return builtInCalibration(selectedTestName(), ui().clock.nowSeconds());
    if (const CalibrationRecord* saved = m_training->lastCalibration(selectedTestName()))
        return *saved;
    return std::nullopt;
}

void CalibRecordsDlg::repaintChart() {
    // The chart area is drawn whole from the chart's own surfaces: no erase needed.
    repaint(controlRect(Chart).translated(client()->pos()));
}

void CalibRecordsDlg::testChosen() {
    // The read overwrites m_testIndex, so the old value is kept to tell a new choice from the same
    // test picked again, which leaves the screen as it is.
    const int previous = m_testIndex;
    if (!updateData(Exchange::Read) || m_testIndex == previous)
        return;
    // The old curve goes before the lookup, so a test without a calibration is repainted with no
    // points of the previous test.
    m_chart.ClearPoints();
    if (m_testIndex < 0)
        return;
    const std::optional<CalibrationRecord> record = chosenCalibration();
    ListView* rows = list(DataList);
    if (record) {
        rows->deleteAllRows();
        // The record's arrays are indexed by this count, so it is held between 0 and MaxStandards:
        // a negative count lists no rows, and one above the maximum stops at the last element.
        const int count = std::clamp(record->standardCount, 0, CalibrationRecord::MaxStandards);
        for (int i = 0; i < count; ++i) {
            const auto k = static_cast<std::size_t>(i);
            rows->insertRow(i, formatOneDecimal(record->standardConcentrations[k]));
            // Measured absorbances of the training instrument get three decimals, built-in ones
            // get one, so 0.123 reads as 0.123 in the first case and as 0.1 in the second.
            rows->setItemText(i, kAbsColumn,
                              m_training ? formatThreeDecimals(record->standardAbsorbances[k])
                                         : formatOneDecimal(record->standardAbsorbances[k]));
        }
        m_pointCount = record->standardCount;
        m_date = record->calibrationDate;
        m_methodIndex = record->calibrationMethod;
        m_factor = m_training ? trainingFactorText(*record) : calibrationFactorText(*record);
        // The members must be set before this write, which copies them into the fields.
        updateData(Exchange::Write);
        fillCalibrationCurve(m_chart, *record);
        repaintChart();
        enable(Preview, true);
        enable(Print, true);
    } else {
        // Without a record there is nothing to report, so both buttons go off and the fields
        // return to zero points, no method and the present date.
        enable(Preview, false);
        enable(Print, false);
        m_factor.clear();
        m_pointCount = 0;
        m_methodIndex = -1;
        m_date = ui().clock.nowSeconds();
        updateData(Exchange::Write);
        rows->deleteAllRows();
        repaintChart();
    }
}

void CalibRecordsDlg::preview() {
    // The read brings m_testIndex up to date, since chosenCalibration() finds the record through
    // it.
    if (!updateData(Exchange::Read) || m_testIndex < 0)
        return;
    // The report is built afresh from the table, not from what the screen shows.
    const std::optional<CalibrationRecord> record = chosenCalibration();
    if (!record)
        return;
    showCalibrationReport(*record);
}

void CalibRecordsDlg::showCalibrationReport(const CalibrationRecord& record) {
    previewCalibrationReport(m_reports, record);
}

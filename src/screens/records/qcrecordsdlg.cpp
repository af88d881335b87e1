/*
 * Runs in two steps that share m_records and m_recordCount: query() fills them and the list, and
 * showCurve() or report() later computes statistics from the same records. A query also empties
 * the chart, which stays without a curve until showCurve() fills it again. With training records
 * the queried test, material and judgement are remembered with the results, so that later changes
 * in the combo boxes cannot relabel them. The chart is the caller's object; this screen sets its
 * kind and area when it opens, and onPaint() draws it.
 */
#include "screens/records/qcrecordsdlg.h"

#include "domain/core/appstate.h"
#include "platform/clock.h"
#include "domain/charts/calendar.h"
#include "domain/charts/qcchart.h"
#include "domain/core/valuehelpers.h"
#include "dialogs/records/records.h"
#include "platform/controls.h"
#include "platform/imagecanvas.h"
#include "platform/sound.h"
#include "screens/print/reportactions.h"
#include "screens/records/comboentries.h"
#include "domain/records/samplerecords.h"
#include "domain/training/qcresults.h"

#include <QComboBox>
#include <algorithm>
#include <cstdlib>

using namespace qcrecords;

namespace {
constexpr int kDateColumn = 0;
constexpr int kResultColumn = 1;
// The starting range stays below the 31 days named in the refusal of query(), so a first query
// with untouched dates is not too long: 28 times 86400 seconds is 2419200.
constexpr std::int64_t kDefaultRangeSeconds = 2419200; // 28 days

// The demonstration results come from the C library's generator, never seeded, so that every
// run of the program shows the same results for the same queries.
int libraryRandom() {
    return std::rand();
}

// A record's date in the list: month-day-year of the local calendar day.
std::string qcListDate(std::int64_t seconds) {
    const CalendarDate d = localDate(seconds);
    std::string year = formatInteger(d.year);
    // Years below 1000 are filled with zeros on the left to keep four digits, so 987 becomes 0987.
    while (year.size() < 4)
        year.insert(year.begin(), '0');
    return formatTwoDigits(d.month) + "-" + formatTwoDigits(d.day) + "-" + year;
}
} // namespace

QcRecordsDlg::QcRecordsDlg(UiContext& ui, const AppState& state, ChartContext& chart, ReportContext& reports,
                           const TrainingRecords* training)
    : Dialog(kQcRecordsTemplate, ui), m_state(state), m_training(training), m_reports(reports),
      m_chart(chart), m_header(*this, ScreenHeader::ReturnButton::Enabled, ScreenHeader::LogoClick::About) {
    bind(Query, Notify::Clicked, [this] { query(); });
    bind(ShowCurve, Notify::Clicked, [this] { showCurve(); });
    bind(Preview, Notify::Clicked, [this] { report(1); });
    bind(Print, Notify::Clicked, [this] { report(0); });
}

QcRecordsDlg::~QcRecordsDlg() = default;

void QcRecordsDlg::exchange(DataExchange& dx) {
    dx.comboIndex(TestName, m_testIndex);
    dx.comboIndex(Material, m_materialIndex);
    dx.dateTime(DateFrom, m_from);
    dx.dateTime(DateTo, m_to);
}

void QcRecordsDlg::onInitDialog() {
    m_header.setUp();
    QComboBox* tests = combo(TestName);
    fillCombo(*tests, offeredTestNames(m_state.tests));
    fillCombo(*combo(Material), {"QC Material1", "QC Material2", "QC Material3"});
    ListView* rows = list(DataList);
    const int w = rows->clientWidth();
    // The casts cut off fractions, so the two columns together can fall a pixel short of the
    // width: 333 gives 199 and 133.
    rows->insertColumn(kDateColumn, "Date", static_cast<int>(0.6 * w));
    rows->insertColumn(kResultColumn, "Result", static_cast<int>(0.4 * w));
    const std::int64_t now = ui().clock.nowSeconds();
    m_from = now - kDefaultRangeSeconds;
    m_to = now;
    // The first test is preselected, or none when the table offers no tests, in which case query()
    // returns without doing anything.
    m_testIndex = tests->count() > 0 ? 0 : -1;
    m_materialIndex = 0;
    updateData(Exchange::Write);
    m_redraw = 0;

    m_chart.kind = QcKind;
    m_chart.ClearPoints();
    const QRect area = controlRect(Chart);
    m_chart.SetPlotRect(
        Rect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    m_recordCount = 0;
    m_header.startClock();
}

void QcRecordsDlg::onPaint(QPainter& painter, const QRect& dirty) {
    if (!dirty.intersects(controlRect(Chart)))
        return;
    PainterCanvas target(painter);
    // The flag set by showCurve() reaches one drawing and is cleared at once, so later repaints of
    // the same chart pass 0.
    DrawQcChart(m_chart, target, m_redraw);
    m_redraw = 0;
}

const ChartContext* QcRecordsDlg::chartAt(int id) const {
    return id == Chart ? &m_chart : nullptr;
}

std::string QcRecordsDlg::testNameAt(int index) const {
    const QComboBox* tests = combo(TestName);
    // An index outside the list, including -1 for no selection, gives an empty name.
    if (index < 0 || index >= tests->count())
        return {};
    return tests->itemText(index).toStdString();
}

void QcRecordsDlg::repaintChart() {
    // The chart area is drawn whole from the chart's own surface: no erase needed.
    repaint(controlRect(Chart).translated(client()->pos()));
}

// The three buttons switch together, after each query that ran, by the number of results it found.
void QcRecordsDlg::enableActions(bool on) {
    enable(Print, on);
    enable(ShowCurve, on);
    enable(Preview, on);
}

void QcRecordsDlg::query() {
    if (!updateData(Exchange::Read) || m_testIndex < 0 || m_materialIndex < 0)
        return;
    // The range is checked before anything is cleared, so a refused query leaves the earlier
    // results on the screen.
    if (!qcQueryRangeAllowed(m_from, m_to)) {
        messageBox("Query date range can't be more than 31 days!");
        return;
    }
    const std::string name = testNameAt(m_testIndex);
    ListView* rows = list(DataList);
    rows->deleteAllRows();
    // The count drops to zero together with the list and the chart, because records() takes its
    // length from it and must not expose results of the previous query.
    m_recordCount = 0;
    m_chart.ClearPoints();
    repaintChart();

    if (m_training) {
        // The combo box counts materials from 0 and this query counts them from 1, so the third
        // material, index 2, is asked for as 3.
        const QcQueryAnswer answer =
            queryQcResults(m_training->qcResults, name, m_materialIndex + 1, m_from, m_to);
        const std::vector<QcRecord> shown = qcRecordsOf(answer.shown, m_materialIndex);
        // The array has a fixed capacity of 60, so of 75 results the first 60 would be kept,
        // listed and used for the statistics.
        m_recordCount = static_cast<int>(std::min(shown.size(), m_records.size()));
        std::copy_n(shown.begin(), m_recordCount, m_records.begin());
        // The chart and the report take the test and material from here, as the combo boxes may
        // have moved on by then.
        m_queriedTest = name;
        m_queriedMaterial = m_materialIndex;
        m_judgement = answer.judgement;
    } else {
        m_recordCount = generateQcRecords(name, m_from, m_to, m_records, libraryRandom);
    }
    const auto material = static_cast<std::size_t>(m_materialIndex);
    for (int k = 0; k < m_recordCount; ++k) {
        // A record has an entry for each material, and the list shows the one selected for this
        // query.
        const QcRecordEntry& entry = m_records[static_cast<std::size_t>(k)].entries[material];
        rows->insertRow(k, qcListDate(entry.date));
        rows->setItemText(k, kResultColumn, formatOneDecimal(entry.result));
    }
    // The buttons need at least two results, the same minimum that showCurve() checks: a single
    // result is listed but leaves them off.
    enableActions(m_recordCount > 1);
}

void QcRecordsDlg::showCurve() {
    if (m_recordCount < 2)
        return;
    m_chart.kind = QcKind;
    m_chart.ClearPoints();
    // Demonstration: the material of the last reading of the controls and the test name as the
    // combo shows it now. Training: the queried test and material.
    const std::string name = m_training ? m_queriedTest : combo(TestName)->currentText().toStdString();
    const int material = m_training ? m_queriedMaterial : m_materialIndex;
    m_test.name = name;
    // The statistics cover just the records the last query stored, since records() ends at
    // m_recordCount.
    const QcStatistics stats = qcStatistics(records(), material);
    fillQcChart(m_chart, records(), material, stats, judgementFor(name));
    // The flag must be set before the repaint is asked for, so that the drawing it causes receives
    // 1.
    m_redraw = 1;
    repaintChart();
    // Training results sound the alarm by their judgement, whereas the demonstration goes by the
    // test name alone and sounds it for GLU.
    if (m_training ? m_judgement.outOfControl() : name == "GLU")
        soundAlarm();
}

std::string QcRecordsDlg::judgementFor(const std::string& testName) const {
    // The training caption comes from the stored judgement, so the name passed in matters only to
    // the demonstration.
    return m_training ? westgardCaption(m_judgement) : qcJudgement(testName);
}

void QcRecordsDlg::soundAlarm() {
    // The screen holds still while the alarm sounds: eight beats, 300 ms apart, after 500 ms.
    pause(500);
    for (int beat = 0; beat < 8; ++beat) {
        ui().sound.play("question", "dialog-question");
        pause(300);
    }
}

void QcRecordsDlg::report(int previewFlag) {
    // A report needs one record where the curve needs two.
    if (m_recordCount < 1 || m_testIndex < 0 || m_materialIndex < 0)
        return;
    const std::string name = m_training ? m_queriedTest : testNameAt(m_testIndex);
    if (!updateData(Exchange::Read))
        return;
    const int material = m_training ? m_queriedMaterial : m_materialIndex;
    const QcStatistics stats = qcStatistics(records(), material);
    const std::string judgement = judgementFor(name);
    // A negative slot means the table has no such test, and m_test is then left alone rather than
    // filled from an invalid slot.
    const int slot = m_state.tests.find(name);
    if (slot >= 0) {
        const TestDefinition& test = m_state.tests.slot(slot);
        m_test.name = test.name;
        m_test.primaryWavelength = test.primaryWavelength;
    }
    showQcReport(judgement, stats, material, previewFlag);
}

void QcRecordsDlg::showQcReport(const std::string& judgement, const QcStatistics& stats, int material,
                                int previewFlag) {
    // The statistics and the judgement arrive from report(), while the dates and the records are
    // taken from the members.
    runQcReport(m_reports, m_from, m_to, records(), m_recordCount, m_test, material, stats.mean, stats.sd,
                judgement, previewFlag);
}

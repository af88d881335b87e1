/*
 * Draws the printed pages for a patient's results, a test's parameters, a QC series and a
 * calibration. beginJob must come first, because it derives the pixels per millimetre and the
 * fonts from the target's resolution. Each print method then opens one page, walks m_lineY down it
 * in millimetres and closes it. Text and lines go through textAt and lineAt, which convert
 * millimetres to pixels, while the two charts are given pixel rectangles. startPage sets m_drawing
 * and endPage clears it, so drawing happens between those two calls.
 */
#include "domain/print/externalreport.h"

#include "domain/charts/chartcontext.h"
#include "domain/charts/paperchart.h"
#include "domain/core/appstate.h"
#include "domain/core/samplerecord.h"
#include "domain/core/testdefinition.h"
#include "domain/core/valuehelpers.h"
#include "domain/records/calibrationrecord.h"
#include "domain/records/qcrecord.h"

#include <algorithm>
#include <ctime>

namespace {

// One millimetre in inches, 1 / 25.4. Multiplied by pixels per inch it gives pixels per
// millimetre: 600 becomes about 23.62.
constexpr double MmPerInchInverse = 0.03937007874015748;

// "%02d-%02d-%04d" of month, day and year.
std::string pageDate(std::int64_t seconds) {
    const CalendarDate d = localDate(seconds);
    std::string year = formatInteger(d.year);
    // Zeros go in front until the year has four characters, so 987 becomes 0987.
    while (year.size() < 4) {
        year.insert(year.begin(), '0');
    }
    return formatTwoDigits(d.month) + "-" + formatTwoDigits(d.day) + "-" + year;
}

// "%02d:%02d" of the local hour and minute.
std::string pageTime(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r fills the tm declared here rather than the static one localtime shares, so
    // another call cannot overwrite it.
    localtime_r(&t, &local);
    return formatTwoDigits(local.tm_hour) + ":" + formatTwoDigits(local.tm_min);
}

// Any method other than 0 counts as non-linear; the parameter report draws the same line when it
// prints "Multi-Factor" in place of the factor.
std::string calibrationMethodLine(int method) {
    return method != 0 ? "Calibration Method: Non-linear" : "Calibration Method: Linear";
}

} // namespace

ExternalReport::ExternalReport(ReportServices& services, const AppState& state, ReportTarget& target)
    : m_services(services), m_state(state), m_target(target) {}

ExternalReport::~ExternalReport() = default;

// Turns 10 and 16 points into pixels at 72 points to the inch. At 600 pixels per inch the body
// height is -(6000 / 72) = -83 and the heading height -(9600 / 72) = -133. The multiplication has
// to come first, because 10 / 72 in whole numbers is 0. In the Windows font convention a negative
// height means the height of the characters, not of the whole cell.
void ExternalReport::createFonts(int pixelsPerInchY) {
    m_bodyFont = FontSpec{"System", -(10 * pixelsPerInchY / 72), 400};
    m_headingFont = FontSpec{"System", -(16 * pixelsPerInchY / 72), 900};
}

// When the target refuses the job, the scale and the fonts keep the values they had.
void ExternalReport::beginJob() {
    if (!m_target.beginJob()) {
        return;
    }
    m_pixelsPerMmX = static_cast<float>(m_target.pixelsPerInchX() * MmPerInchInverse);
    m_pixelsPerMmY = static_cast<float>(m_target.pixelsPerInchY() * MmPerInchInverse);
    createFonts(m_target.pixelsPerInchY());
    m_lineY = 0;
}

void ExternalReport::finishJob() {
    m_target.finishJob();
}

// The anchor says which point of the text's box lies at (x, y). The box is measured through the
// drawing, so the font must be selected before the call. Returns the box in pixels, or an empty
// rectangle when no page is open.
Rect ExternalReport::textAt(float x, float y, const std::string& text, int anchor) {
    if (!m_drawing) {
        return Rect{};
    }
    // The cast drops the fraction: 34 mm at 23.62 pixels per millimetre is about 803.1 and lands
    // on pixel 803.
    const int px = static_cast<int>(x * m_pixelsPerMmX);
    const int py = static_cast<int>(y * m_pixelsPerMmY);
    const Rect box = pageTextBox(*m_drawing, text);
    const Rect placed = anchoredBox(px, py, box.width(), box.height(), anchor);
    m_drawing->drawText(text, placed, TextLeft | TextTop);
    return placed;
}

void ExternalReport::lineAt(float x1, float y1, float x2, float y2) {
    if (!m_drawing) {
        return;
    }
    m_drawing->drawLine(static_cast<int>(x1 * m_pixelsPerMmX), static_cast<int>(y1 * m_pixelsPerMmY),
                        static_cast<int>(x2 * m_pixelsPerMmX), static_cast<int>(y2 * m_pixelsPerMmY));
}

// Returns false when the target gives no page. The caller must then draw nothing, because
// selectBody and selectHeading use m_drawing without testing it. The position and the text
// settings are set again here, so no page depends on the one before.
bool ExternalReport::startPage() {
    m_drawing = m_target.startPage();
    if (!m_drawing) {
        return false;
    }
    m_lineY = 0;
    m_drawing->setTextBackground(TransparentTextBackground);
    m_drawing->setTextColour(Black);
    return true;
}

void ExternalReport::endPage() {
    m_target.endPage();
    // With the pointer cleared, a later textAt or lineAt does nothing instead of drawing on a
    // finished page.
    m_drawing = nullptr;
}

void ExternalReport::selectBody() {
    m_drawing->selectFont(m_bodyFont);
}

void ExternalReport::selectHeading() {
    m_drawing->selectFont(m_headingFont);
}

// Steps down by advance millimetres before drawing, and leaves m_lineY at the top of the title, so
// callers add their own step to clear it. The body font is selected again at the end, which is why
// the rows that follow need not choose one.
void ExternalReport::title(const std::string& text, int advance) {
    m_lineY += advance;
    selectHeading();
    textAt(static_cast<float>(ReportTarget::PageWidthMm) / 2, static_cast<float>(m_lineY), text, CentreTop);
    selectBody();
}

// The output is tested first, so for a target that is not a preview no page is started at all. The
// return value is 1 on both paths and does not tell whether a page was drawn.
int ExternalReport::printTestReport(const SampleRecord& sample, int /*resultCount*/) {
    if (m_target.output() != ReportOutput::Preview || !startPage()) {
        return 1;
    }
    title(m_state.settings.hospitalName + " Test Report", 26);
    // Reads m_lineY anew at each call, so a row drawn after an increment lands on the new line.
    auto y = [this] { return static_cast<float>(m_lineY); };
    m_lineY += 20;
    textAt(34, y(), "Sample SN:" + sample.sampleSn, LeftTop);
    textAt(91, y(), "Name:" + sample.patientName, CentreTop);
    m_lineY += 6;
    textAt(34, y(), "Sex:" + sexText(sample.sex), LeftTop);
    textAt(91, y(), "Age:" + formatInteger(sample.age), CentreTop);
    textAt(121, y(), "Department:" + sample.department, CentreTop);
    textAt(161, y(), "Bed No.:" + sample.bedNo, CentreTop);
    m_lineY += 6;
    lineAt(31, y(), 180, y());
    m_lineY += 2;
    textAt(34, y(), "Test", LeftTop);
    textAt(91, y(), "Result", CentreTop);
    textAt(121, y(), "Unit", CentreTop);
    textAt(161, y(), "Reference Range", CentreTop);
    m_lineY += 6;
    lineAt(31, y(), 180, y());
    m_lineY += 2;
    for (const TestResult& result : sample.results) {
        // An unnamed result is passed over before m_lineY moves, so it leaves no gap in the table.
        if (result.testName.empty()) {
            continue;
        }
        // The full name and unit are looked up in the present test list by the name in the record.
        // If the test is not found (slot below 0), the row shows just the bracketed name and an
        // empty unit; the value, flag and range still come from the record.
        const int slot = m_state.tests.find(result.testName);
        const TestDefinition* test = slot >= 0 ? &m_state.tests.slot(slot) : nullptr;
        const std::string name =
            test ? test->fullName + "[" + result.testName + "]" : "[" + result.testName + "]";
        textAt(34, y(), name, LeftTop);
        textAt(91, y(), formatOneDecimal(result.concentration), CentreTop);
        textAt(106, y(), flagText(result.flag), CentreTop);
        textAt(121, y(), test ? test->unit : std::string(), CentreTop);
        textAt(161, y(), formatOneDecimal(result.refLower) + "-" + formatOneDecimal(result.refUpper),
               CentreTop);
        m_lineY += 6;
    }
    lineAt(31, y(), 180, y());
    m_lineY += 2;
    // One clock reading serves both the date and the time, so the two cannot fall on different
    // sides of midnight.
    const std::int64_t now = m_services.now();
    textAt(34, y(), "Deliver Date:" + pageDate(sample.deliverDate), LeftTop);
    textAt(81, y(), "Test Date:" + pageDate(sample.testedDate), LeftTop);
    textAt(141, y(), "Print Date:" + pageDate(now) + " " + pageTime(now), LeftTop);
    m_lineY += 6;
    textAt(34, y(), "Deliver Dr.:" + sample.refBy, LeftTop);
    textAt(81, y(), "Ref. Dr.:" + sample.testedBy, LeftTop);
    textAt(141, y(), "Signature:", LeftTop);
    m_lineY += 6;
    endPage();
    return 1;
}

// Sets the definition out in three columns at 31, 86 and 141 mm, followed by the QC materials and,
// except for Kinetics, the calibration settings. Unlike printTestReport it does not look at the
// kind of output.
void ExternalReport::printTestParameterReport(const TestDefinition& test) {
    if (!startPage()) {
        return;
    }
    title(" Test Parameter", 26);
    auto y = [this] { return static_cast<float>(m_lineY); };
    m_lineY += 20;
    textAt(31, y(), "Test Name:" + test.name, LeftTop);
    textAt(86, y(), "Full Name:" + test.fullName, LeftTop);
    m_lineY += 6;
    textAt(31, y(), "Primary Wavelength:" + test.primaryWavelength, LeftTop);
    textAt(86, y(), "Unit:" + test.unit, LeftTop);
    textAt(141, y(), "Test Method:" + testMethodText(test.testMethod), LeftTop);
    m_lineY += 6;
    textAt(31, y(), "Secondary Wavelength:" + test.secondaryWavelength, LeftTop);
    textAt(86, y(), "Temperature: R.T.", LeftTop);
    // An end-point test has no measuring time: the padded value gives way to hyphens.
    textAt(141, y(),
           test.testMethod == EndPoint ? std::string("Measuring Time(s): ---")
                                       : "Measuring Time(s):" + formatLeftPadded(test.measuringTime, 4),
           LeftTop);
    m_lineY += 6;
    textAt(31, y(), "Sample Vol(ul):" + formatLeftPadded(test.sampleVolume, 4), LeftTop);
    textAt(86, y(),
           "Factor:" +
               (test.calibrationMethod != 0 ? std::string("Multi-Factor") : formatOneDecimal(test.factor)),
           LeftTop);
    textAt(141, y(), "Delay Time(s):" + formatLeftPadded(test.delayTime, 4), LeftTop);
    m_lineY += 6;
    textAt(31, y(), "Reagent Vol(ul):" + formatLeftPadded(test.reagentVolume, 4), LeftTop);
    textAt(86, y(),
           "Reference Range:" + formatOneDecimal(test.refLower) + "-" + formatOneDecimal(test.refUpper),
           LeftTop);
    textAt(141, y(),
           test.testMethod == Kinetics ? "Linear Error: " + formatOneDecimal(test.linearError) + "%"
                                       : std::string("Linear Error: ---"),
           LeftTop);
    m_lineY += 6;
    textAt(31, y(), "Aspirate Vol(ul):" + formatLeftPadded(test.aspirateVolume, 4), LeftTop);
    textAt(86, y(),
           "Linear Range:" + formatOneDecimal(test.linearLower) + "-" + formatOneDecimal(test.linearUpper),
           LeftTop);
    m_lineY += 8;
    textAt(31, y(), "QC Parameter", LeftTop);
    m_lineY += 8;
    const char* batchLabels[] = {"QC1 Batch No.::", "QC2 Batch No.:", "QC3 Batch No.:"};
    for (std::size_t i = 0; i < test.qcMaterials.size(); ++i) {
        // The step comes before every material but the first, so m_lineY ends on the last
        // material's row and the next section's spacing is counted from there.
        if (i > 0) {
            m_lineY += 6;
        }
        const QcMaterial& material = test.qcMaterials[i];
        textAt(31, y(), batchLabels[i] + material.batchNo, LeftTop);
        textAt(86, y(), "Mean Value:" + formatOneDecimal(material.meanValue), LeftTop);
        textAt(141, y(), "Min Value:" + formatOneDecimal(material.minValue), LeftTop);
    }
    if (test.testMethod != Kinetics) {
        m_lineY += 8;
        textAt(31, y(), "Cali Parameter", LeftTop);
        m_lineY += 6;
        textAt(31, y(), calibrationMethodLine(test.calibrationMethod), LeftTop);
        textAt(86, y(), "Repeat Times:" + formatInteger(test.repeatTimes), LeftTop);
        textAt(141, y(), "No. of Standard:" + formatInteger(test.standardCount), LeftTop);
        m_lineY += 6;
        // Limits the loop to the concentrations the array really holds, in case standardCount is
        // larger. The "No. of Standard" text shows the stored number as it is.
        const int count =
            std::min<int>(test.standardCount, static_cast<int>(test.standardConcentrations.size()));
        const float columns[] = {31, 86, 141};
        for (int k = 0; k < count; ++k) {
            textAt(columns[k % 3], y(),
                   "Standard Conc. " + formatInteger(k + 1) + ": " +
                       formatThreeDecimals(test.standardConcentrations[static_cast<std::size_t>(k)]) +
                       test.unit,
                   LeftTop);
            // A row ends after its third standard or after the last one. Four standards step down
            // at k = 2 and k = 3; three step down once, because both conditions meet at k = 2.
            if (k % 3 == 2 || k == count - 1) {
                m_lineY += 6;
            }
        }
    }
    endPage();
}

void ExternalReport::printQcReport(const std::string& /*hospitalName*/, std::int64_t fromDate,
                                   std::int64_t toDate, std::span<const QcRecord> records, int recordCount,
                                   const TestDefinition& test, int material, float mean, float sd,
                                   const std::string& judgement) {
    const int n = recordCount;
    // Tested before startPage, so unusable arguments produce no page rather than an empty one.
    // Past this point records[0], records[n - 1] and entries[m] all exist. material counts from 0
    // here and is printed from 1.
    if (n < 1 || n > 60 || n > static_cast<int>(records.size()) || material < 0 ||
        material >= QcRecord::MaterialCount) {
        return;
    }
    if (!startPage()) {
        return;
    }
    const auto m = static_cast<std::size_t>(material);
    auto y = [this] { return static_cast<float>(m_lineY); };
    title(m_state.settings.hospitalName + " QC Report", 20);
    m_lineY += 20;
    textAt(31, y(), "Test:" + test.name, LeftTop);
    textAt(100, y(), "QC Material:" + formatInteger(material + 1), LeftTop);
    textAt(160, y(), "Mean Value:" + formatThreeDecimals(records[0].entries[m].meanValue), LeftTop);
    m_lineY += 6;
    textAt(31, y(), "Time:" + pageDate(fromDate) + " To: " + pageDate(toDate), LeftTop);
    m_lineY += 16;
    textAt(31, y(), "QC Curve", LeftTop);
    m_lineY += 6;

    ChartContext chart;
    chart.kind = QcKind;
    chart.ClearPoints();
    // The plot reaches from 10 mm above the current line to 80 mm below it, so the step of 86
    // after the chart leaves 6 mm before the table. Changing the height means changing that step
    // too.
    chart.SetPlotRect(
        Rect{static_cast<int>(25.7f * m_pixelsPerMmX), static_cast<int>((y() - 10) * m_pixelsPerMmY),
             static_cast<int>(200 * m_pixelsPerMmX), static_cast<int>((y() + 80) * m_pixelsPerMmY)});
    // The chart's dates are those of the first and last record, not fromDate and toDate, which
    // appear only in the "Time:" text. The records are therefore expected in date order.
    chart.startDate = records[0].entries[m].date;
    chart.endDate = records[static_cast<std::size_t>(n - 1)].entries[m].date;
    chart.sd = sd;
    chart.mean = mean;
    chart.caption = judgement;
    for (int k = 0; k < n; ++k) {
        const QcRecordEntry& entry = records[static_cast<std::size_t>(k)].entries[m];
        chart.AddQcPoint(static_cast<std::int32_t>(entry.date), entry.result);
    }
    PrintQcChart(chart, *m_drawing, m_pixelsPerMmX, m_pixelsPerMmY);
    m_lineY += 86;

    textAt(31, y(), "QC Data", LeftTop);
    textAt(81, y(), "Units:" + test.unit, LeftTop);
    m_lineY += 6;
    lineAt(28, y(), 185, y());
    m_lineY += 1;
    // Three columns of 15 rows hold 45 results and four hold 60, the largest n accepted above.
    // Switching at 46 thus keeps the table to 15 rows at most.
    const int columns = n >= 46 ? 4 : 3;
    const int gap = n >= 46 ? 18 : 20;
    const int width = 160 / columns;
    for (int c = 0; c < columns; ++c) {
        // Date and Result are centred gap millimetres apart around the middle of their column.
        // With four columns the width is 40 and the first pair stands at (40 - 18) / 2 + 31 = 42
        // and (40 + 18) / 2 + 31 = 60. With three, the width is 53 and the pair stands at 47 and
        // 67.
        textAt(static_cast<float>((width - gap) / 2 + 31 + c * width), y(), "Date", CentreTop);
        textAt(static_cast<float>((width + gap) / 2 + 31 + c * width), y(), "Result", CentreTop);
    }
    m_lineY += 5;
    lineAt(28, y(), 185, y());
    m_lineY += 2;
    // Rounds up so that a part-filled column still gets its rows: 46 results in 4 columns give (46
    // + 3) / 4 = 12.
    const int rows = (n + columns - 1) / columns;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // Goes backwards through the records, down one column and then on to the next. With 46
            // results in 12 rows, the first row shows records 45, 33, 21 and 9. At r = 10 the
            // fourth column gives -1, and that cell stays blank.
            const int k = n - 1 - r - c * rows;
            if (k < 0 || k >= n) {
                continue;
            }
            const QcRecordEntry& entry = records[static_cast<std::size_t>(k)].entries[m];
            textAt(static_cast<float>((width - gap) / 2 + 31 + c * width), y(), pageDate(entry.date),
                   CentreTop);
            textAt(static_cast<float>((width + gap) / 2 + 31 + c * width), y(),
                   formatOneDecimal(entry.result), CentreTop);
        }
        m_lineY += 6;
    }
    lineAt(28, y(), 185, y());
    m_lineY += 2;
    endPage();
}

void ExternalReport::printCalibrationReport(const CalibrationRecord& record) {
    if (!startPage()) {
        return;
    }
    // Bounds the index into the record's arrays of concentrations and absorbances. A negative
    // count becomes 0 and gives a table without rows, while the heading below prints the stored
    // count.
    const int count = std::clamp(record.standardCount, 0, CalibrationRecord::MaxStandards);
    auto y = [this] { return static_cast<float>(m_lineY); };
    title(m_state.settings.hospitalName + " Calibration Report", 26);
    m_lineY += 20;
    textAt(31, y(), "Test:" + record.testName, LeftTop);
    textAt(100, y(), "No. of Standard:" + formatInteger(record.standardCount), LeftTop);
    m_lineY += 6;
    textAt(31, y(), "Repeat Times:" + formatInteger(record.repeatTimes), LeftTop);
    textAt(100, y(), calibrationMethodLine(record.calibrationMethod), LeftTop);
    m_lineY += 6;
    textAt(31, y(), "Calibration date:" + pageDate(record.calibrationDate), LeftTop);
    m_lineY += 16;
    textAt(31, y(), "Standard Curve", LeftTop);
    m_lineY += 6;

    ChartContext chart;
    chart.kind = CalibrationKind;
    chart.ConfigureScreenStyle();
    fillCalibrationCurve(chart, record);
    // The plot starts 5 mm below the current line and ends 70 mm below it; the step of 96 after
    // the chart leaves 26 mm before the data table.
    chart.SetPlotRect(
        Rect{static_cast<int>(30.7f * m_pixelsPerMmX), static_cast<int>((y() + 5) * m_pixelsPerMmY),
             static_cast<int>(180 * m_pixelsPerMmX), static_cast<int>((y() + 70) * m_pixelsPerMmY)});
    PrintCalibrationCurve(chart, *m_drawing, m_pixelsPerMmX, m_pixelsPerMmY);
    m_lineY += 96;

    textAt(31, y(), "Calibration Data", LeftTop);
    m_lineY += 6;
    lineAt(28, y(), 185, y());
    m_lineY += 2;
    textAt(70, y(), "Conc.", CentreTop);
    textAt(130, y(), "Abs", CentreTop);
    m_lineY += 6;
    lineAt(28, y(), 185, y());
    m_lineY += 2;
    // Concentration and absorbance are paired by index, so both arrays must list the standards in
    // the same order.
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        textAt(70, y(), formatThreeDecimals(record.standardConcentrations[k]), CentreTop);
        textAt(130, y(), formatThreeDecimals(record.standardAbsorbances[k]), CentreTop);
        m_lineY += 6;
    }
    m_lineY += std::max(20, 6 * record.standardCount + 2);
    lineAt(28, y(), 185, y());
    m_lineY += 2;
    endPage();
}

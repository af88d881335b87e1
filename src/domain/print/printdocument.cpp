/*
 * Composes each report as a single strip whose height is worked out from its row count before
 * anything is drawn. Every report follows the same path: startPage() replaces the shared canvas
 * page, texts are placed at fixed pixel positions from top to bottom, and showPreview() comes
 * last, when the page is complete. Table rows are 30 pixels apart, and whatever follows a table is
 * shifted by the same amount per row. The page height, row positions and footer offsets therefore
 * have to be changed together.
 */
#include "domain/print/printdocument.h"

#include "domain/charts/chartcontext.h"
#include "domain/core/samplerecord.h"
#include "domain/core/testdefinition.h"
#include "domain/core/valuehelpers.h"
#include "domain/records/calibrationrecord.h"
#include "domain/records/qcrecord.h"

#include <algorithm>

namespace {

constexpr int Centre = PrintDocument::StripWidth / 2;
const std::string TestSeparator(61, '-');
const std::string RecordSeparator(64, '-');

// Month, day and four-digit year of a time, each as "%02d", joined by hyphens.
std::string stripDate(std::int64_t seconds) {
    const CalendarDate d = localDate(seconds);
    return formatTwoDigits(d.month) + "-" + formatTwoDigits(d.day) + "-" + formatTwoDigits(d.year);
}

} // namespace

PrintDocument::PrintDocument(PageServices& services) : m_canvas(services) {}

PrintDocument::~PrintDocument() = default;

void PrintDocument::startPage(int height) {
    // The size must be set before the page is created, or the page would get the previous report's
    // height. Clearing comes last because a new surface has no defined pixels.
    m_canvas.setPageSize(StripWidth, height);
    m_canvas.createPage();
    m_canvas.clearPage();
}

void PrintDocument::printTestReport(const std::string& title, const SampleRecord& sample, int previewFlag) {
    const int count = sample.resultCount;
    // The last line starts at 390 + 30 * count, which leaves 120 pixels from its top to the page
    // end. Three results give a page of 600 with the test date at 480.
    startPage(510 + 30 * count);
    PageCanvas& c = m_canvas;
    c.drawText(Centre, 0, title, CentreTop);
    c.drawText(Centre, 30, "Test Report", CentreTop);
    c.drawText(0, 90, "Sample SN: " + sample.sampleSn, LeftTop);
    c.drawText(0, 120, "Name: " + sample.patientName, LeftTop);
    c.drawText(0, 150, "Sex: " + sexText(sample.sex) + "         Age: " + formatLeftPadded(sample.age, 4),
               LeftTop);
    c.drawText(0, 180, "Bed NO.: " + sample.bedNo, LeftTop);
    // Separators sit only 15 pixels from the column heading while a text cell is 24 high, so their
    // boxes overlap. The transparent text background keeps one from wiping out part of the other.
    c.drawText(0, 210, TestSeparator, LeftTop);
    c.drawText(0, 225, "Project     Result            Ref Range", LeftTop);
    c.drawText(0, 240, TestSeparator, LeftTop);
    // Counts printed rows rather than slots, so an unnamed result leaves no gap in the table. The
    // footer is placed by resultCount instead, which has to match the number of named results for
    // the two to meet properly.
    int row = 0;
    for (const TestResult& result : sample.results) {
        if (result.testName.empty()) {
            continue;
        }
        // The first named result lands at 270, the second at 300; with two results the footer then
        // begins at 360.
        const int y = 270 + 30 * row++;
        c.drawText(0, y, result.testName, LeftTop);
        c.drawText(84, y, formatThreeDecimals(result.concentration), LeftTop);
        c.drawText(216, y, formatOneDecimal(result.refLower) + "-" + formatOneDecimal(result.refUpper),
                   LeftTop);
        c.drawText(360, y, flagText(result.flag), LeftTop);
    }
    c.drawText(0, 300 + 30 * count, "Deliver Doctor: " + sample.refBy, LeftTop);
    c.drawText(0, 330 + 30 * count, "Test Doctor: " + sample.testedBy, LeftTop);
    c.drawText(0, 360 + 30 * count, "Signature: ", LeftTop);
    c.drawText(0, 390 + 30 * count, "Test Date: " + stripDate(sample.testedDate), LeftTop);
    c.showPreview(previewFlag);
}

void PrintDocument::printTestParameterReport(const TestDefinition& test, int previewFlag) {
    const bool kinetics = test.testMethod == Kinetics;
    // A kinetics page ends with the line error at 480 and has a fixed height. The others add one
    // row per standard: with five, the last stands at 750 on a page of 850.
    startPage(kinetics ? 540 : 700 + 30 * test.standardCount);
    PageCanvas& c = m_canvas;
    c.drawText(120, 0, "Test Parameter", LeftTop);
    c.drawText(0, 60, "Test Name: " + test.name, LeftTop);
    c.drawText(0, 90, "Test Method: " + testMethodText(test.testMethod), LeftTop);
    c.drawText(0, 120, "Primary Wavelength:   " + test.primaryWavelength, LeftTop);
    c.drawText(0, 150, "Secondary Wavelength: " + test.secondaryWavelength, LeftTop);
    c.drawText(0, 180, "Sample Vol(ul): " + formatLeftPadded(test.sampleVolume, 4), LeftTop);
    c.drawText(0, 210, "Reagent Vol(ul): " + formatLeftPadded(test.reagentVolume, 4), LeftTop);
    c.drawText(0, 240, "Aspirate Vol(ul): " + formatLeftPadded(test.aspirateVolume, 4), LeftTop);
    c.drawText(0, 270, "Delay Time(s): " + formatLeftPadded(test.delayTime, 4), LeftTop);
    // An end-point test has no measuring time: the padded value gives way to hyphens.
    const std::string time = test.testMethod == EndPoint
                                 ? "Test Time(s):  ---"
                                 : "Test Time(s): " + formatLeftPadded(test.measuringTime, 4);
    c.drawText(0, 300, time, LeftTop);
    // Any calibration method other than 0 has no single factor to show, so the words replace the
    // number.
    c.drawText(0, 330,
               test.calibrationMethod != 0 ? std::string("Factor: Multi-Factor")
                                           : "Factor: " + formatThreeDecimals(test.factor),
               LeftTop);
    c.drawText(0, 360, "Unit: " + test.unit, LeftTop);
    c.drawText(0, 390, "Temperature: R.T.", LeftTop);
    c.drawText(0, 420,
               "Reference Range: " + formatOneDecimal(test.refLower) + "-" + formatOneDecimal(test.refUpper),
               LeftTop);
    c.drawText(0, 450,
               "Linear Range: " + formatThreeDecimals(test.linearLower) + "-" +
                   formatThreeDecimals(test.linearUpper),
               LeftTop);
    if (kinetics) {
        c.drawText(0, 480, "Line Error: " + formatOneDecimal(test.linearError) + "%", LeftTop);
    } else {
        c.drawText(0, 510, "Cali Parameter", LeftTop);
        c.drawText(0, 540,
                   test.calibrationMethod != 0 ? "Calibrate Method: Non-linear" : "Calibrate Method: Linear",
                   LeftTop);
        c.drawText(0, 570, "Repeat Times: " + formatInteger(test.repeatTimes), LeftTop);
        c.drawText(0, 600, "No. of Standard: " + formatInteger(test.standardCount), LeftTop);
        // Both limits are needed: the count sets how many standards are in use, and the array size
        // stops a larger count from reading past the end. k starts at 1, so the first standard
        // falls at 630, just below the count line at 600, and reads element 0.
        for (int k = 1; k <= test.standardCount && k <= static_cast<int>(test.standardConcentrations.size());
             ++k) {
            c.drawText(0, 600 + 30 * k,
                       "Standard Conc. " + formatInteger(k) + ": " +
                           formatThreeDecimals(test.standardConcentrations[static_cast<std::size_t>(k - 1)]) +
                           test.unit,
                       LeftTop);
        }
    }
    c.showPreview(previewFlag);
}

void PrintDocument::printCalibrationReport(const CalibrationRecord& record, int previewFlag) {
    // Limits the table to the standards a record can hold, and a negative count to an empty table.
    const int count = std::clamp(record.standardCount, 0, CalibrationRecord::MaxStandards);
    startPage(360 + 30 * record.standardCount);
    PageCanvas& c = m_canvas;
    c.drawText(Centre, 0, "Calibration Records", CentreTop);
    c.drawText(0, 60, "Date: " + stripDate(record.calibrationDate), LeftTop);
    c.drawText(0, 90, "Project Name: " + record.testName, LeftTop);
    c.drawText(0, 120, "Factor: " + calibrationFactorText(record), LeftTop);
    c.drawText(0, 150,
               record.calibrationMethod != 0 ? "Calibration Method: Non-linear"
                                             : "Calibration Method: Linear",
               LeftTop);
    c.drawText(0, 180, RecordSeparator, LeftTop);
    c.drawText(0, 195, "Index     Abs      Conc.", LeftTop);
    c.drawText(0, 210, RecordSeparator, LeftTop);
    for (int i = 0; i < count; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // With six standards the rows run from 240 to 390 and the closing separator follows at
        // 420.
        const int y = 240 + 30 * i;
        c.drawText(0, y, " " + formatInteger(i + 1), LeftTop);
        c.drawText(96, y, formatThreeDecimals(record.standardAbsorbances[k]), LeftTop);
        c.drawText(216, y, formatOneDecimal(record.standardConcentrations[k]), LeftTop);
    }
    c.drawText(0, 240 + 30 * count, RecordSeparator, LeftTop);
    c.showPreview(previewFlag);
}

void PrintDocument::printQcReport(const std::string& /*hospitalName*/, std::int64_t fromDate,
                                  std::int64_t toDate, std::span<const QcRecord> records, int recordCount,
                                  const TestDefinition& test, int material, float mean, float sd,
                                  const std::string& judgement, int previewFlag) {
    // The span's size caps the given count, and a negative count becomes 0, so every index derived
    // from n below stays inside the records.
    const int n = std::clamp(recordCount, 0, static_cast<int>(records.size()));
    // An out-of-range material is drawn as the nearest valid one instead of indexing outside the
    // entries; the strip shows it counted from 1.
    const auto m = static_cast<std::size_t>(std::clamp(material, 0, QcRecord::MaterialCount - 1));
    // Half the records rounded up, so the left column takes the extra one when n is odd. The page
    // only grows with this longer column: five records give h = 3 and a height of 540.
    const int h = (n + 1) / 2;
    startPage(450 + 30 * h);
    PageCanvas& c = m_canvas;
    c.drawText(Centre, 0, "QC Records", CentreTop);
    c.drawText(0, 60, "Date: " + stripDate(fromDate) + "--" + stripDate(toDate), LeftTop);
    c.drawText(0, 90, "Test Name: " + test.name, LeftTop);
    c.drawText(0, 120, "Main Wavelength: " + test.primaryWavelength, LeftTop);
    c.drawText(0, 150, "QC Material:  " + formatInteger(static_cast<int>(m) + 1), LeftTop);
    // The batch number comes from the first record alone, even if later records carry another.
    // With no records it stays blank, and records[0] must not be read.
    c.drawText(0, 180, "Batch No.:     " + (n > 0 ? records[0].entries[m].batchNo : std::string()), LeftTop);
    c.drawText(0, 210, judgement, LeftTop);
    c.drawText(0, 240, RecordSeparator, LeftTop);
    c.drawText(0, 255, "Date     Result       Date   Result", LeftTop);
    c.drawText(0, 270, RecordSeparator, LeftTop);
    // Builds one cell as month-day and result for the chosen material. It does not check its
    // index, so callers must pass 0 to n - 1, as both loops below do.
    auto entryText = [&](int index) {
        const QcRecordEntry& entry = records[static_cast<std::size_t>(index)].entries[m];
        const CalendarDate d = localDate(entry.date);
        return formatTwoDigits(d.month) + "-" + formatTwoDigits(d.day) + "   " +
               formatOneDecimal(entry.result);
    };
    // The newest records fill the left column from the top, the older ones the right.
    for (int j = 0; j < h; ++j) {
        // Counting down from the end puts the newest on top only if the records arrive oldest
        // first. For n = 5 this column takes indexes 4, 3, 2.
        c.drawText(0, 300 + 30 * j, entryText(n - 1 - j), LeftTop);
    }
    for (int j = 0; j < n - h; ++j) {
        // Carries on where the left column stopped: for n = 5, indexes 1 and 0. With one record or
        // none this loop does not run.
        c.drawText(180, 300 + 30 * j, entryText(n - h - 1 - j), LeftTop);
    }
    // Without a mean to divide by, the CV is written as 99999.999.
    const std::string cv =
        (mean > 0.000001f || mean < -0.000001f) ? formatThreeDecimals(sd / mean * 100.0f) : "99999.999";
    // Mean and SD are printed as the caller passed them, not recalculated from the listed records.
    // Both lines hang below the longer column: for h = 3 they stand at 420 and 450.
    c.drawText(0, 330 + 30 * h, "Avg: " + formatThreeDecimals(mean), LeftTop);
    c.drawText(0, 360 + 30 * h, "SD: " + formatThreeDecimals(sd) + "   CV: " + cv + "%", LeftTop);
    c.showPreview(previewFlag);
}

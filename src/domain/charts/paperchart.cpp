/*
 * Draws the QC chart and the calibration curve directly onto a page, and works out the QC axis,
 * scale and labels. The planning functions write their results into the chart itself, where the
 * drawing loops and the point mapping read them, so planning has to come before labelling and
 * plotting. Both printing functions first set the chart's origin in page coordinates, because
 * points are mapped relative to it. Lengths in millimetres are multiplied by the page scale and
 * truncated to whole pixels.
 */
#include "domain/charts/paperchart.h"

#include "domain/core/valuehelpers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

int toInt(double value) {
    return static_cast<int>(value);
}

} // namespace

// Picks the mode from the local calendar days between startDate and endDate, not from elapsed
// time, so 23:00 to 01:00 the next morning counts as one day. A caller may divide by xDivisions
// only when the result is not Nothing. Planning again after week mode has moved endDate gives the
// same axis, since the span is then already a whole number of weeks.
QcAxisMode planQcAxis(ChartContext& chart) {
    const std::int64_t days = localDayNumber(chart.endDate) - localDayNumber(chart.startDate);
    const bool sameDayOfMonth = localDate(chart.startDate).day == localDate(chart.endDate).day;
    chart.xMin = 0.0f;
    QcAxisMode mode = QcAxisMode::Week;
    // One division per day: from the 3rd to the 8th gives 5 divisions and an xMax of 5.
    if (days >= 1 && days <= 7 && !sameDayOfMonth) {
        mode = QcAxisMode::Day;
        chart.xDivisions = static_cast<int>(days);
        chart.xMax = static_cast<float>(days);
    } else if (days <= 1 && sameDayOfMonth) {
        // Points of a single day would all share one date position, so they are spread by number
        // instead: 6 points give 5 divisions. A single point gives none, which the final check
        // turns into Nothing.
        mode = QcAxisMode::Index;
        chart.xDivisions = chart.pointCount - 1;
        chart.xMax = static_cast<float>(chart.pointCount - 1);
    } else {
        // Five weeks is the longest span planned. Beyond it xDivisions, xMax and endDate keep the
        // values they had.
        if (days > 35) {
            return QcAxisMode::Nothing;
        }
        // Rounds up so that a label falls on both ends of the axis: 10 days become 2 weeks,
        // endDate moves to 14 days after startDate and xMax is 14.
        const int weeks = static_cast<int>(days / 7 + (days % 7 > 0 ? 1 : 0));
        chart.xDivisions = weeks;
        chart.endDate = addLocalDays(chart.startDate, 7 * weeks);
        chart.xMax = static_cast<float>(7 * weeks);
    }
    return chart.xDivisions > 0 ? mode : QcAxisMode::Nothing;
}

void planQcScale(ChartContext& chart) {
    const QcValueRange range = chart.GetQcValueRange();
    const float mean = chart.mean;
    const float sd = chart.sd;
    // The scale is symmetric, so only the side on which the values stray further from the mean
    // decides k. With mean 10, SD 1 and a largest value of 14.5, 4 SDs reach only 14, so k becomes
    // 5 and the scale runs from 5 to 15. An extreme exactly on the border widens the scale too,
    // and k stops at 6 however far the values go.
    int k = 4;
    if (range.largest - mean > mean - range.smallest) {
        while (k < 6 && mean + static_cast<float>(k) * sd <= range.largest) {
            ++k;
        }
    } else {
        while (k < 6 && mean - static_cast<float>(k) * sd >= range.smallest) {
            ++k;
        }
    }
    chart.yCentre = mean;
    chart.yHalfRange = static_cast<float>(k) * sd;
    // Puts the grid lines one SD apart and the mean on the middle line, from which qcSdLabel
    // counts. The result is at least 8, so dividing by it needs no check.
    chart.yDivisions = 2 * k;
}

void PrintQcChart(ChartContext& chart, Canvas& page, float xScale, float yScale) {
    const double xs = xScale;
    const double ys = yScale;
    chart.xCaption.clear();
    chart.yCaption.clear();
    // The margins are 20 mm at the left, right and top and 10 mm at the bottom. They replace those
    // the chart held, so the caller gets the chart back changed.
    chart.leftMargin = toInt(20 * xs);
    chart.rightMargin = chart.leftMargin;
    chart.topMargin = toInt(20 * ys);
    chart.bottomMargin = toInt(10 * ys);
    const Rect& r = chart.plotRect;
    // Unlike PlaceOrigin, this includes the chart's place on the page, since the drawing is not
    // copied into position afterwards.
    chart.originX = r.left + chart.leftMargin;
    chart.originY = r.bottom - chart.bottomMargin;
    const int x0 = chart.originX;
    const int y0 = chart.originY;
    const int w = r.width() - 2 * chart.leftMargin;
    const int h = r.height() - chart.topMargin - chart.bottomMargin;
    if (chart.pointCount < 2) {
        return;
    }
    page.drawLine(x0, y0, x0 + w, y0);
    page.drawLine(x0, y0, x0, y0 - h);
    page.setTextBackground(TransparentTextBackground);
    const QcAxisMode mode = planQcAxis(chart);
    if (mode == QcAxisMode::Nothing) {
        return;
    }
    for (int i = 0; i <= chart.xDivisions; ++i) {
        const std::string text = qcAxisLabel(chart, mode, i);
        const Rect box = ChartContext::MeasureText(text, page);
        // Multiplying before dividing keeps rounding from adding up and puts the last label
        // exactly at the axis end: with w = 100 and 7 divisions, label 3 is at 42 and label 7 at
        // 100.
        const int cx = x0 + i * w / chart.xDivisions;
        page.drawText(text,
                      Rect{toInt(cx - box.width() / 2 - 3 * xs), toInt(y0 + 3 * xs),
                           toInt(cx + box.width() / 2 + 3 * xs), toInt(y0 + box.height() + 5 * xs)},
                      TextHCentre | TextTop);
    }
    // Sets yDivisions and the value range, so it has to run before the scale labels, the
    // horizontal grid and the curve.
    planQcScale(chart);
    const QcValueRange range = chart.GetQcValueRange();
    const float spread = range.largest - range.smallest;
    for (int j = 0; j <= chart.yDivisions; ++j) {
        const float value = (chart.yCentre - chart.yHalfRange) + 2 * chart.yHalfRange *
                                                                     static_cast<float>(j) /
                                                                     static_cast<float>(chart.yDivisions);
        const int yj = y0 - j * h / chart.yDivisions;
        const std::string text = qcScaleLabel(value, spread);
        const Rect box = ChartContext::MeasureText(text, page);
        page.drawText(
            text, Rect{toInt(x0 - box.width() - 2 * xs), yj - box.height() / 2, x0, yj + box.height() / 2},
            TextLeft | TextTop);
        const std::string sd = qcSdLabel(j, chart.yDivisions);
        const Rect sdBox = ChartContext::MeasureText(sd, page);
        const int left = toInt(x0 + w + 2 * xs);
        page.drawText(sd,
                      Rect{left, yj - sdBox.height() / 2, toInt(left + sdBox.width() + 3 * xs),
                           yj + sdBox.height() / 2},
                      TextLeft | TextTop);
    }
    const Colour grey = rgb(80, 80, 80);
    for (int i = 1; i <= chart.xDivisions; ++i) {
        const int x = x0 + i * w / chart.xDivisions;
        page.drawDottedLine(x, y0, x, y0 - h, grey);
    }
    for (int j = 1; j <= chart.yDivisions; ++j) {
        const int y = y0 - j * h / chart.yDivisions;
        page.drawDottedLine(x0, y, x0 + w, y, grey);
    }
    const auto held = chart.heldQcPoints();
    // The points must be placed the way the axis was planned: xMax counts steps between points in
    // index mode and days in the other modes.
    const QcPlacement placement = mode == QcAxisMode::Index ? PlaceByIndex : PlaceByDate;
    for (std::size_t n = 0; n < held.size(); ++n) {
        const Point p = chart.MapQcPoint(w, h, held[n].date, held[n].value, placement, static_cast<int>(n));
        if (n == 0) {
            page.moveTo(p.x, p.y);
        } else {
            page.lineTo(p.x, p.y);
        }
    }
    // A second pass over the points puts the markers on top of the finished curve.
    if (chart.drawMarkers) {
        for (std::size_t n = 0; n < held.size(); ++n) {
            chart.DrawMarker(
                page, chart.MapQcPoint(w, h, held[n].date, held[n].value, placement, static_cast<int>(n)));
        }
    }
    // A mean within 0.001 of zero would make the quotient meaningless or infinite, so a fixed text
    // stands in for it.
    const std::string cv = (chart.mean > 0.001f || chart.mean < -0.001f)
                               ? "CV:" + formatOneDecimal(chart.sd / chart.mean)
                               : std::string("CV:99999.9");
    const std::string stats[] = {"AVG:" + formatOneDecimal(chart.mean), "SD:" + formatOneDecimal(chart.sd),
                                 cv, chart.caption};
    // Distances of the four texts from the y axis, 0, 23, 45 and 80 mm. The caption, whose length
    // varies most freely, comes last so that no text follows it.
    const double starts[] = {0, 23 * xs, 45 * xs, 80 * xs};
    for (int i = 0; i < 4; ++i) {
        const Rect box = ChartContext::MeasureText(stats[i], page);
        const int left = toInt(x0 + starts[i]);
        page.drawText(stats[i],
                      Rect{left, toInt(y0 - h - box.height() - 4 * xs), toInt(left + box.width() + 4 * xs),
                           toInt(y0 - h - 3 * xs)},
                      TextLeft | TextTop);
    }
}

// Uses the margins, ranges and divisions the chart already holds and plans nothing itself; of the
// chart's own state it sets only the origin.
void PrintCalibrationCurve(ChartContext& chart, Canvas& page, float xScale, float yScale) {
    const double xs = xScale;
    const double ys = yScale;
    const Rect& r = chart.plotRect;
    chart.originX = r.left + chart.leftMargin;
    chart.originY = r.bottom - chart.bottomMargin;
    const int x0 = chart.originX;
    const int y0 = chart.originY;
    const int w = r.width() - chart.leftMargin - chart.rightMargin;
    const int h = r.height() - chart.topMargin - chart.bottomMargin;
    // Guards the divisions below against zero. With no divisions the grid loops draw nothing and
    // each label loop writes just the label at the origin.
    const int xDiv = chart.xDivisions > 0 ? chart.xDivisions : 1;
    const int yDiv = chart.yDivisions > 0 ? chart.yDivisions : 1;
    for (int i = 1; i <= chart.xDivisions; ++i) {
        const int x = x0 + i * w / xDiv;
        page.drawDottedLine(x, y0, x, y0 - h, chart.gridColour);
    }
    for (int j = 1; j <= chart.yDivisions; ++j) {
        const int y = y0 - j * h / yDiv;
        page.drawDottedLine(x0, y, x0 + w, y, chart.gridColour);
    }
    // The axis lines run past the plot, 10 mm to the right and 8 mm upwards, which keeps the
    // arrowheads clear of the last grid lines.
    const int tipX = toInt(x0 + w + 10 * xs);
    const int tipY = toInt(y0 - h - 8 * ys);
    page.drawLine(x0, y0, tipX, y0);
    page.drawLine(x0, y0, x0, tipY);
    // The first corner is repeated to close the triangle. Its base is 2 mm across and its point
    // lies 1 mm beyond the end of the axis line.
    page.polyline({{tipX, toInt(y0 + ys)},
                   {tipX, toInt(y0 - ys)},
                   {toInt(x0 + w + 11 * xs), y0},
                   {tipX, toInt(y0 + ys)}});
    page.polyline({{toInt(x0 - xs), tipY},
                   {toInt(x0 + xs), tipY},
                   {x0, toInt(y0 - h - 9 * ys)},
                   {toInt(x0 - xs), tipY}});

    page.setTextColour(Black);
    page.setTextBackground(TransparentTextBackground);
    const Rect xBox = ChartContext::MeasureText(chart.xCaption, page);
    page.drawText(chart.xCaption,
                  Rect{toInt(x0 + w + 10 * xs - xBox.width() / 2), toInt(y0 + xs),
                       toInt(x0 + w + 10 * xs + xBox.width() / 2), toInt(y0 + xBox.height() + 2 * xs)},
                  TextLeft | TextTop);
    const Rect yBox = ChartContext::MeasureText(chart.yCaption, page);
    const int captionLevel = toInt(y0 - h - 4 * ys);
    page.drawText(chart.yCaption,
                  Rect{toInt(x0 - yBox.width() - 2 * xs), captionLevel - yBox.height() / 2, x0,
                       captionLevel + yBox.height() / 2},
                  TextLeft | TextTop);
    for (int i = 0; i <= chart.xDivisions; ++i) {
        const float v =
            chart.xMin + (chart.xMax - chart.xMin) * static_cast<float>(i) / static_cast<float>(xDiv);
        // Larger values get fewer decimals: 150 is written with one, 50 with two and 5 with three.
        // The limits belong to the finer side, so exactly 100 still gets two.
        const std::string text = formatFixed(v, v > 100.0f ? 1 : (v > 10.0f ? 2 : 3));
        const Rect box = ChartContext::MeasureText(text, page);
        const int cx = x0 + i * w / xDiv;
        page.drawText(text,
                      Rect{cx - box.width() / 2, toInt(y0 + ys), cx + box.width() / 2,
                           toInt(y0 + box.height() + 2 * ys)},
                      TextLeft | TextTop);
    }
    for (int j = 0; j <= chart.yDivisions; ++j) {
        const float value = (chart.yCentre - chart.yHalfRange) +
                            2 * chart.yHalfRange * static_cast<float>(j) / static_cast<float>(yDiv);
        const std::string text = formatThreeDecimals(value);
        const Rect box = ChartContext::MeasureText(text, page);
        const int yj = y0 - j * h / yDiv;
        page.drawText(
            text, Rect{toInt(x0 - box.width() - 2 * xs), yj - box.height() / 2, x0, yj + box.height() / 2},
            TextLeft | TextTop);
    }
    const auto held = chart.heldPoints();
    for (std::size_t n = 0; n < held.size(); ++n) {
        const Point p = chart.MapPoint(held[n].x, held[n].y, w, h);
        if (n == 0) {
            page.moveTo(p.x, p.y);
        } else {
            page.lineTo(p.x, p.y);
        }
    }
    if (chart.drawMarkers) {
        for (const ChartPoint& point : held) {
            chart.DrawMarker(page, chart.MapPoint(point.x, point.y, w, h));
        }
    }
}

namespace {
// A date as month-day-year, "%02d-%02d-%04d".
std::string qcDate(std::int64_t seconds) {
    const CalendarDate d = localDate(seconds);
    std::string year = formatInteger(d.year);
    while (year.size() < 4) {
        year.insert(year.begin(), '0');
    }
    return formatTwoDigits(d.month) + "-" + formatTwoDigits(d.day) + "-" + year;
}
} // namespace

// Division i counts from 0 at the origin: i = 2 is two days after startDate in day mode, 14 days
// after it in week mode and point 3 in index mode. Nothing gives an empty text.
std::string qcAxisLabel(const ChartContext& chart, QcAxisMode mode, int i) {
    switch (mode) {
    case QcAxisMode::Day:
        return qcDate(addLocalDays(chart.startDate, i));
    case QcAxisMode::Week:
        return qcDate(addLocalDays(chart.startDate, 7 * i));
    case QcAxisMode::Index:
        return formatInteger(i + 1);
    case QcAxisMode::Nothing:
        break;
    }
    return {};
}

std::string qcScaleLabel(double value, float spread) {
    if (spread < 10.0f) {
        return formatFixed(value, 3);
    }
    if (spread > 10.0f && spread < 100.0f) {
        return formatFixed(value, 2);
    }
    if (spread > 100.0f && spread < 1000.0f) {
        return formatFixed(value, 1);
    }
    // The clamp keeps the value within the range of int before the conversion, which drops the
    // fraction: 1234.9 becomes 1234.
    return formatInteger(static_cast<int>(std::clamp(value, -2.0e9, 2.0e9)));
}

std::string qcSdLabel(int j, int divisions) {
    const int m = j - divisions / 2;
    return m == 0 ? std::string("AVG") : formatInteger(m) + "SD";
}

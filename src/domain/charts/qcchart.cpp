/*
 * Composes the QC chart for the screen on the chart's off-screen surface and then copies it to the
 * target in one step. It shares the axis and scale planning and the label texts with the printed
 * chart, but uses fixed pixel margins and offsets. The order matters: margins before the origin,
 * axis planning before the date labels, scale planning before the value labels, grid and curve.
 * The pen found on the surface is put back on each way out after it was changed.
 */
#include "domain/charts/qcchart.h"

#include "domain/charts/calendar.h"
#include "domain/charts/paperchart.h"
#include "domain/core/valuehelpers.h"

#include <algorithm>
#include <string>

namespace {

// The judgement caption in the row of AVG, SD and CV, which ends at `bottom`: from `start`
// when it fits in the surface from there; otherwise moved left to end at the surface's edge,
// no further than `earliest`; a caption longer than that is set in two lines, the judgement
// above and its rules, "(...)", in the row.
void drawQcCaption(const std::string& caption, Canvas& surface, int start, int earliest, int bottom) {
    constexpr int kEdgeMargin = 4;
    const int right = surface.width() - kEdgeMargin;
    // Draws one row whose box ends at rowBottom and returns the text's height, so that a second
    // row can be stacked above. On a surface 640 wide the right limit is 636: a text 300 wide with
    // start 370 would end at 670, so it moves left to 336, or to earliest if that is larger.
    auto placeAt = [&](const std::string& text, int rowBottom) {
        const Rect box = ChartContext::MeasureText(text, surface);
        const int left = start + box.width() <= right ? start : std::max(earliest, right - box.width());
        surface.drawText(text, Rect{left, rowBottom - box.height() - 5, left + box.width() + 15, rowBottom},
                         TextLeft | TextTop);
        return box.height();
    };
    const std::size_t rules = caption.find(" (");
    // Two rows are used only when the caption holds " (" and is too wide even from earliest.
    // Without that break it stays in one row whatever its length.
    if (rules == std::string::npos || earliest + ChartContext::MeasureText(caption, surface).width() <= right) {
        placeAt(caption, bottom);
        return;
    }
    // Skipping one character drops the space, so the lower row begins with the bracket.
    const int rowHeight = placeAt(caption.substr(rules + 1), bottom);
    placeAt(caption.substr(0, rules), bottom - rowHeight);
}

} // namespace

void DrawQcChart(ChartContext& chart, Canvas& target, int redraw) {
    Canvas& surface = chart.DrawSurface(target);
    // Without a redraw the last composition is shown again as it is. An empty chart goes on to be
    // composed even then, so that it appears blank rather than with an earlier curve.
    if (redraw == 0 && chart.pointCount >= 1) {
        chart.PresentComposition(target);
        return;
    }

    chart.xCaption.clear();
    chart.yCaption.clear();
    // These have to be set before PlaceOrigin, PlotWidth and PlotHeight are called, since all
    // three work from the margins.
    chart.leftMargin = 70;
    chart.rightMargin = 70;
    chart.topMargin = 40;
    chart.bottomMargin = 30;
    surface.fillRect(Rect{0, 0, surface.width(), surface.height()}, chart.backgroundColour);
    chart.PlaceOrigin();
    const int x0 = chart.originX;
    const int y0 = chart.originY;
    const int w = chart.PlotWidth();
    const int h = chart.PlotHeight();

    chart.BeginComposition(surface);
    // Fewer than two points still show the cleared background, which wipes an earlier chart from
    // the target.
    if (chart.pointCount < 2) {
        chart.PresentComposition(target);
        return;
    }

    const Pen previous = surface.selectPen(chart.axisPen);
    surface.drawLine(x0, y0, x0 + w, y0);
    surface.drawLine(x0, y0, x0, y0 - h);

    const QcAxisMode mode = planQcAxis(chart);
    if (mode == QcAxisMode::Nothing) {
        surface.selectPen(previous);
        // Ends the recording without copying, so the target keeps what it showed before.
        chart.EndComposition();
        return;
    }

    for (int i = 0; i <= chart.xDivisions; ++i) {
        const std::string text = qcAxisLabel(chart, mode, i);
        const Rect box = ChartContext::MeasureText(text, surface);
        const int cx = x0 + (i * w) / chart.xDivisions;
        surface.drawText(
            text, Rect{cx - box.width() / 2 - 10, y0 + 7, cx + box.width() / 2 + 10, y0 + box.height() + 10},
            TextHCentre | TextTop);
    }

    const QcValueRange range = chart.GetQcValueRange();
    // Has to come before the labels and before DrawHorizontalGrid, which takes its number of lines
    // from yDivisions.
    planQcScale(chart);
    const float spread = range.largest - range.smallest;
    for (int j = 0; j <= chart.yDivisions; ++j) {
        const double low = static_cast<double>(chart.yCentre) - chart.yHalfRange;
        const double value = low + 2.0 * chart.yHalfRange * j / chart.yDivisions;
        const int yj = y0 - (j * h) / chart.yDivisions;
        const std::string text = qcScaleLabel(value, spread);
        const Rect box = ChartContext::MeasureText(text, surface);
        surface.drawText(text, Rect{x0 - box.width() - 6, yj - box.height() / 2, x0, yj + box.height() / 2},
                         TextLeft | TextTop);
        const std::string sd = qcSdLabel(j, chart.yDivisions);
        const Rect sdBox = ChartContext::MeasureText(sd, surface);
        surface.drawText(
            sd,
            Rect{x0 + w + 5, yj - sdBox.height() / 2, x0 + w + sdBox.width() + 15, yj + sdBox.height() / 2},
            TextLeft | TextTop);
    }

    for (int i = 1; i <= chart.xDivisions; ++i) {
        const int x = x0 + (i * w) / chart.xDivisions;
        ChartContext::DrawDottedLine(x, y0, x, y0 - h, surface, chart.gridColour);
    }
    chart.DrawHorizontalGrid(surface, w, h);

    // Selected for the markers as well, because DrawMarker outlines with the surface's current
    // pen.
    surface.selectPen(chart.curvePen);
    const auto held = chart.heldQcPoints();
    const QcPlacement placement = mode == QcAxisMode::Index ? PlaceByIndex : PlaceByDate;
    for (std::size_t n = 0; n < held.size(); ++n) {
        const Point p = chart.MapQcPoint(w, h, held[n].date, held[n].value, placement, static_cast<int>(n));
        if (n == 0) {
            surface.moveTo(p.x, p.y);
        } else {
            surface.lineTo(p.x, p.y);
        }
        if (chart.drawMarkers) {
            chart.DrawMarker(surface, p);
        }
    }

    const std::string cv = (chart.mean > 0.001f || chart.mean < -0.001f)
                               ? "CV:" + formatOneDecimal(chart.sd / chart.mean)
                               : std::string("CV:99999.9");
    const std::string stats[] = {"AVG:" + formatOneDecimal(chart.mean), "SD:" + formatOneDecimal(chart.sd),
                                 cv};
    const int starts[] = {0, 80, 160};
    // Follows the right end of the last text drawn, so that the caption, if it has to move left,
    // stops 10 pixels after the CV.
    int statsEnd = x0;
    for (int i = 0; i < 3; ++i) {
        const Rect box = ChartContext::MeasureText(stats[i], surface);
        const int left = x0 + starts[i];
        surface.drawText(stats[i],
                         Rect{left, y0 - h - box.height() - 15, left + box.width() + 15, y0 - h - 10},
                         TextLeft | TextTop);
        statsEnd = left + box.width();
    }
    // The caption shares the bottom edge of the statistics row. With a top margin of 40 the plot
    // starts at y = 40, so the row ends at y = 30.
    drawQcCaption(chart.caption, surface, x0 + 300, statsEnd + 10, y0 - h - 10);

    surface.selectPen(previous);
    chart.PresentComposition(target);
}

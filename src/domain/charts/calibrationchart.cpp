/*
 * Draws in two layers: a background painted once into the grid surface, and a draw surface that
 * starts as a copy of it, receives captions, scales, curve and markers, and is then copied to the
 * target. The origin must be placed before any drawing, because background, scales and MapPoint
 * all measure from it. The same w and h go to each step, which keeps grid lines, labels and points
 * aligned.
 */
#include "domain/charts/calibrationchart.h"

#include "domain/core/valuehelpers.h"

#include <string>

namespace {

// The x scale's text for a value: one decimal for the reaction kind; for the calibration kind
// three decimals up to 10, two up to 100, one above; nothing for other kinds.
std::string xScaleText(ChartKind kind, double value) {
    switch (kind) {
    case ReactionKind:
        return formatFixed(value, 1);
    case CalibrationKind:
        // The limits themselves belong to the finer format: 10 gets three decimals and 100 gets
        // two.
        return formatFixed(value, value > 100 ? 1 : (value > 10 ? 2 : 3));
    case QcKind:
        break;
    }
    return {};
}

void composeBackground(const ChartContext& chart, Canvas& grid, int w, int h) {
    if (chart.backgroundBrush.style == SolidBrush) {
        grid.fillRect(Rect{0, 0, grid.width(), grid.height()}, chart.backgroundBrush.colour);
    }
    if (chart.xDivisions > 0) {
        for (int i = 1; i <= chart.xDivisions; ++i) {
            // Multiplying before dividing keeps rounding errors from adding up: a width of 400 in
            // 3 divisions gives 133, 266 and 400.
            const int x = chart.originX + (i * w) / chart.xDivisions;
            ChartContext::DrawDottedLine(x, chart.originY, x, chart.originY - h, grid, chart.gridColour);
        }
    }
    if (chart.yDivisions > 0) {
        chart.DrawHorizontalGrid(grid, w, h);
    }
    // The axes come last so that they lie over the ends of the dotted lines.
    chart.DrawArrowedAxes(grid, w, h);
}

} // namespace

void DrawCalibrationCurve(ChartContext& chart, Canvas& target) {
    Canvas& surface = chart.DrawSurface(target);
    chart.PlaceOrigin();
    const int w = chart.PlotWidth();
    const int h = chart.PlotHeight();
    const int x0 = chart.originX;
    const int y0 = chart.originY;

    bool created = false;
    Canvas& grid = chart.GridSurface(target, &created);
    if (created) {
        composeBackground(chart, grid, w, h);
    }
    // The copy wipes the previous drawing, so it must precede all texts and lines of this one.
    surface.copyFrom(grid, 0, 0);

    chart.BeginComposition(surface);
    chart.DrawAxisCaptions(surface, w, h);

    const bool scales = !(chart.kind == CalibrationKind && chart.pointCount == 0);
    if (scales && chart.xDivisions > 0) {
        for (int i = 0; i <= chart.xDivisions; ++i) {
            const double v =
                chart.xMin + (static_cast<double>(chart.xMax) - chart.xMin) * i / chart.xDivisions;
            const std::string text = xScaleText(chart.kind, v);
            const Rect box = ChartContext::MeasureText(text, surface);
            const int cx = x0 + (i * w) / chart.xDivisions;
            surface.drawText(text,
                             Rect{cx - box.width() / 2, y0 + 3, cx + box.width() / 2, y0 + box.height() + 7},
                             TextLeft | TextTop);
        }
    }
    if (scales && chart.yDivisions > 0) {
        for (int j = 0; j <= chart.yDivisions; ++j) {
            const double low = static_cast<double>(chart.yCentre) - chart.yHalfRange;
            // With centre 0.5, half range 0.5 and 4 divisions, j = 1 gives 0 + 1.0 * 1 / 4,
            // labelled with three decimals as 0.250.
            const double v = low + 2.0 * chart.yHalfRange * j / chart.yDivisions;
            const std::string text = formatFixed(v, 3);
            const Rect box = ChartContext::MeasureText(text, surface);
            const int yj = y0 - (j * h) / chart.yDivisions;
            surface.drawText(text,
                             Rect{x0 - box.width() - 6, yj - box.height() / 2, x0, yj + box.height() / 2},
                             TextLeft | TextTop);
        }
    }

    const auto held = chart.heldPoints();
    if (!held.empty()) {
        const Pen previous = surface.selectPen(chart.curvePen);
        for (std::size_t n = 0; n < held.size(); ++n) {
            const Point p = chart.MapPoint(held[n].x, held[n].y, w, h);
            if (n == 0) {
                surface.moveTo(p.x, p.y);
            } else {
                surface.lineTo(p.x, p.y);
            }
            // The marker leaves the current position alone, so the next segment still starts at
            // this point. Its outline takes the curve pen, which is still selected.
            if (chart.drawMarkers) {
                chart.DrawMarker(surface, p);
            }
        }
        surface.selectPen(previous);
    }
    chart.PresentComposition(target);
}

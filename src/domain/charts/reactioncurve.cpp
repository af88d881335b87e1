// The reaction curve: absorbance against the seconds of a measurement.
#include "domain/charts/chartcontext.h"
#include "domain/charts/pixel.h"
#include "domain/core/valuehelpers.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

std::string formatInt(int value) {
    return formatInteger(value);
}

std::string formatAbsorbance(double value) {
    return formatFixed(value, 3) + "A";
}

// Values are compared as their bits: the same bits draw the same pixels, NaN included.
std::uint32_t bitsOf(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

} // namespace

// The key that decides whether the stored background can be reused. Anything new that
// ComposeReactionBackground reads must be added here, or a change to it would leave the old grid
// on screen.
ChartContext::ReactionGridInputs ChartContext::reactionGridInputs() const {
    return ReactionGridInputs{backgroundBrush,  gridColour,        axisPen, bitsOf(xMin), bitsOf(xMax),
                              plotRect.width(), plotRect.height(), originX, originY};
}

// The key for the finished picture. m_gridSerial stands for the whole background: it rises with
// each recomposition, so a new grid also forces the labels and curve to be drawn again.
ChartContext::ReactionInputs ChartContext::reactionInputs() const {
    return ReactionInputs{m_gridSerial, xCaption,     yCaption,     textColour,       curvePen,
                          markerBrush,  bitsOf(xMin), bitsOf(xMax), bitsOf(yCentre),  bitsOf(yHalfRange),
                          xStep,        xDivisions,   yDivisions,   plotRect.width(), plotRect.height(),
                          originX,      originY};
}

// The size is compared first, so memcmp stays within the points that were stored. Comparing bytes
// lets a NaN match itself; 0 and -0 differ, which costs no more than a redraw.
bool ChartContext::samePointsAsComposed() const {
    const std::span<const ChartPoint> held = heldPoints();
    return held.size() == static_cast<std::size_t>(m_composedPointCount) &&
           std::memcmp(held.data(), m_composedPoints.data(), held.size() * sizeof(ChartPoint)) == 0;
}

// Scales the value i * xStep to the plot width: with a range of 100, xStep 20 and a width of 500,
// tick 2 lies 200 pixels right of originX. A range near zero puts every tick on originX instead of
// dividing by it.
int ChartContext::ReactionTickX(int i, int plotWidth) const {
    if (std::fabs(xMax - xMin) < 0.001f) {
        return originX;
    }
    // Widened before multiplying so that the product does not overflow int.
    const long long product = static_cast<long long>(i) * xStep * plotWidth;
    return toPixel(originX + static_cast<double>(product) / (static_cast<double>(xMax) - xMin));
}

// Besides drawing, this sets xStep, xDivisions and yDivisions, which the labels in
// DrawReactionCurve rely on.
void ChartContext::ComposeReactionBackground(Canvas& grid, int plotWidth, int plotHeight) {
    if (backgroundBrush.style == SolidBrush) {
        grid.fillRect(Rect{0, 0, grid.width(), grid.height()}, backgroundBrush.colour);
    }
    const double range = static_cast<double>(xMax) - xMin;
    const int whole = toPixel(range);
    // Long ranges get about five divisions: 62 gives xStep 12 and 5 divisions, 14 gives xStep 2
    // and 7. Short ranges step by 1, since whole / 5 could be 0 there and the next division would
    // fail.
    if (range > 10) {
        xStep = whole / 5;
        xDivisions = whole / xStep;
    } else {
        xStep = 1;
        xDivisions = whole;
    }
    yDivisions = 6;
    for (int i = 1; i <= xDivisions; ++i) {
        const int x = ReactionTickX(i, plotWidth);
        DrawDottedLine(x, originY, x, originY - plotHeight, grid, gridColour);
    }
    // The last division can fall short of the range end (60 of 62 above), so the right edge gets a
    // line of its own.
    DrawDottedLine(originX + plotWidth, originY, originX + plotWidth, originY - plotHeight, grid, gridColour);
    DrawHorizontalGrid(grid, plotWidth, plotHeight);
    DrawArrowedAxes(grid, plotWidth, plotHeight);
}

// Works in two cached layers. The grid surface holds the background and is recomposed when its
// inputs change; the composition surface holds grid, captions, labels and curve, and is rebuilt
// when its inputs or the points change. If neither changed, the finished picture is simply
// presented again. With redraw 0 and an existing grid, the background and the divisions stay as
// they are, even if the grid inputs differ.
void ChartContext::DrawReactionCurve(Canvas& target, int redraw) {
    Canvas& surface = drawSurfaceFor(target);
    PlaceOrigin();
    const int w = PlotWidth();
    const int h = PlotHeight();

    bool created = false;
    Canvas& grid = gridSurfaceFor(target, &created);
    if (redraw != 0 || created) {
        const ReactionGridInputs inputs = reactionGridInputs();
        if (created || !m_gridComposed || !(inputs == m_gridInputs)) {
            ComposeReactionBackground(grid, w, h);
            m_gridComposed = true;
            m_gridInputs = inputs;
            // Kept beside the grid because the context's own division fields can change between
            // calls, while a reused grid still needs the values it was drawn with.
            m_gridXStep = xStep;
            m_gridXDivisions = xDivisions;
            m_gridYDivisions = yDivisions;
            ++m_gridSerial;
        } else {
            // The background holds this very composition: only the divisions it sets.
            xStep = m_gridXStep;
            xDivisions = m_gridXDivisions;
            yDivisions = m_gridYDivisions;
        }
    }

    // Gathered after the grid step, which may change m_gridSerial and the divisions that belong to
    // this key.
    const ReactionInputs inputs = reactionInputs();
    if (m_composed && inputs == m_composedInputs && samePointsAsComposed()) {
        if (!heldPoints().empty()) {
            drawMarkers = static_cast<double>(xMax) - xMin < 30 ? 1 : 0;
        }
        PresentComposition(target);
        return;
    }
    // Cleared before the surface is overwritten and set again at the end, so a drawing cut short
    // by an exception is not later taken for a finished one.
    m_composed = false;
    surface.copyFrom(grid, 0, 0);

    BeginComposition(surface);
    DrawAxisCaptions(surface, w, h);

    // X scale: one label per division; the range end gets its own label, and the last division's
    // label is left out when it would run into it.
    const int endX = MapPoint(xMax, yCentre, w, h).x;
    auto drawXLabel = [&](const std::string& text, int x) {
        const Rect box = MeasureText(text, surface);
        surface.drawText(
            text, Rect{x - box.width() / 2, originY + 3, x + box.width() / 2, originY + box.height() + 7},
            TextHCentre | TextTop);
    };
    for (int i = 0; i <= xDivisions; ++i) {
        const int x = ReactionTickX(i, w);
        const std::string text = formatInt(toPixel(static_cast<double>(i) * xStep + xMin));
        // With a range of 62 on 620 pixels the last tick, 60, lies 20 pixels before the end, so a
        // label 25 pixels wide is dropped. If the tick falls on the end itself, the distance is 0
        // and only the end label is drawn.
        if (i == xDivisions && !(std::abs(endX - x) > MeasureText(text, surface).width())) {
            continue;
        }
        drawXLabel(text, x);
    }
    drawXLabel(formatInt(toPixel(xMax)), originX + w);

    // Y scale: bottom, middle and top.
    if (yDivisions > 0) {
        for (int j : {0, yDivisions / 2, yDivisions}) {
            const double value =
                (static_cast<double>(yCentre) - yHalfRange) + 2.0 * yHalfRange * j / yDivisions;
            const std::string text = formatAbsorbance(value);
            const Rect box = MeasureText(text, surface);
            const int y = originY - (j * h) / yDivisions;
            surface.drawText(
                text, Rect{originX - box.width() - 3, y - box.height() / 2, originX, y + box.height() / 2},
                TextLeft | TextTop);
        }
    }

    // The curve, with markers on short readings.
    const std::span<const ChartPoint> held = heldPoints();
    if (!held.empty()) {
        drawMarkers = static_cast<double>(xMax) - xMin < 30 ? 1 : 0;
        // The surface outlives this call, so its former pen is put back after the curve.
        const Pen previous = surface.selectPen(curvePen);
        for (std::size_t k = 0; k < held.size(); ++k) {
            const Point p = MapPoint(held[k].x, held[k].y, w, h);
            if (k == 0) {
                surface.moveTo(p.x, p.y);
            } else {
                surface.lineTo(p.x, p.y);
            }
            if (drawMarkers) {
                DrawMarker(surface, p);
            }
        }
        surface.selectPen(previous);
    }

    m_composed = true;
    m_composedInputs = inputs;
    std::copy(held.begin(), held.end(), m_composedPoints.begin());
    m_composedPointCount = static_cast<int>(held.size());
    PresentComposition(target);
}

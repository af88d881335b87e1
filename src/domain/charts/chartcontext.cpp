/*
 * Holds the state and the shared steps of a chart: its points, its style, the mapping from values
 * to pixels and two off-screen surfaces. A drawing takes the surfaces, places the origin, opens
 * the composition, draws, and presents the result. Coordinates are relative to the off-screen
 * surface; plotRect's corner matters only in the final copy. Both kinds of points share
 * pointCount, so a context is meant to hold one kind at a time.
 */
#include "domain/charts/chartcontext.h"

#include "domain/charts/pixel.h"
#include "domain/core/valuehelpers.h"

#include <algorithm>
#include <cmath>

ChartContext::ChartContext() = default;
ChartContext::~ChartContext() = default;

void ChartContext::ConfigureScreenStyle() {
    backgroundColour = rgb(0, 0, 0);
    backgroundBrush = Brush::solid(backgroundColour);
    gridColour = rgb(0, 80, 0);
    axisColour = rgb(0, 255, 0);
    axisPen = Pen::solid(axisColour);
    textColour = rgb(0, 255, 0);
    curvePen = Pen::solid(rgb(0, 255, 255));
    markerBrush = Brush::solid(rgb(255, 0, 255));
    // The captions follow the kind at the time of the call, so kind has to be set first.
    switch (kind) {
    case ReactionKind:
        yCaption = "Abs";
        xCaption = "s";
        break;
    case CalibrationKind:
        yCaption = "Abs";
        xCaption = "C";
        break;
    case QcKind:
        yCaption = "C";
        xCaption.clear();
        break;
    }
}

void ChartContext::AddPoint(float x, float y) {
    // Points beyond the capacity are dropped silently, and a negative count blocks adding
    // altogether.
    if (pointCount < 0 || pointCount >= MaxPoints) {
        return;
    }
    points[static_cast<std::size_t>(pointCount)] = ChartPoint{x, y};
    ++pointCount;
}

void ChartContext::AddQcPoint(std::int32_t date, float value) {
    if (pointCount < 0 || pointCount >= MaxQcPoints) {
        return;
    }
    qcPoints[static_cast<std::size_t>(pointCount)] = QcChartPoint{date, value};
    ++pointCount;
}

std::span<const ChartPoint> ChartContext::heldPoints() const {
    // The count is clamped so that the view stays inside the array whatever pointCount holds. The
    // view refers to the context's own storage and does not grow when points are added later.
    return std::span<const ChartPoint>(points.data(),
                                       static_cast<std::size_t>(std::clamp(pointCount, 0, MaxPoints)));
}

std::span<const QcChartPoint> ChartContext::heldQcPoints() const {
    return std::span<const QcChartPoint>(qcPoints.data(),
                                         static_cast<std::size_t>(std::clamp(pointCount, 0, MaxQcPoints)));
}

Rect ChartContext::MeasureText(const std::string& text, const Canvas& target) {
    const TextMetrics m = target.textMetrics();
    // An estimate from the average character width, with two characters to spare: 5 letters at 7
    // pixels give 49.
    return Rect{0, 0, (letterCount(text) + 2) * m.averageCharWidth, m.height};
}

void ChartContext::DrawDottedLine(int x1, int y1, int x2, int y2, Canvas& target, Colour colour) {
    target.drawDottedLine(x1, y1, x2, y2, colour);
}

namespace {

// Pixel y of a value on the context's y range, clamped into it.
int mapY(float value, float centre, float halfRange, int originY, int plotHeight) {
    const double low = static_cast<double>(centre) - halfRange;
    const double high = static_cast<double>(centre) + halfRange;
    // A NaN would pass both comparisons below unchanged, so it is put at the bottom of the range
    // first.
    double y = std::isnan(value) ? low : value;
    if (y < low) {
        y = low;
    }
    if (y > high) {
        y = high;
    }
    // A range this narrow would divide by almost zero; the value goes to half the plot height
    // instead.
    if (std::fabs(halfRange) < 0.001f) {
        return toPixel(originY - plotHeight * 0.5);
    }
    // Pixel y grows downwards, hence the subtraction. Centre 0.5, half range 0.5, origin 300 and
    // height 200 put the value 0.75 at 300 - 200 * 0.75 / 1.0 = 150.
    return toPixel(originY - plotHeight * (y - low) / (2.0 * halfRange));
}

} // namespace

Point ChartContext::MapPoint(float x, float y, int plotWidth, int plotHeight) const {
    // NaN goes to the left edge, and values outside the range are held at the nearer edge, so a
    // point never leaves the plot width sideways.
    double px = std::isnan(x) ? xMin : x;
    if (px < xMin) {
        px = xMin;
    }
    if (px > xMax) {
        px = xMax;
    }
    Point p;
    if (std::fabs(xMax - xMin) < 0.001f) {
        p.x = originX;
    } else {
        p.x = toPixel(originX + (px - xMin) * plotWidth / (static_cast<double>(xMax) - xMin));
    }
    p.y = mapY(y, yCentre, yHalfRange, originY, plotHeight);
    return p;
}

Point ChartContext::MapQcPoint(int plotWidth, int plotHeight, std::int64_t date, float value,
                               QcPlacement placement, int index) const {
    Point p;
    const double range = static_cast<double>(xMax) - xMin;
    if (placement == PlaceByIndex) {
        if (std::fabs(xMax - xMin) <= 0.0001f) {
            p.x = originX;
        } else {
            // The index is used as a distance from the origin without subtracting xMin; widening
            // it first keeps the product from overflowing an int.
            p.x = toPixel(originX + static_cast<double>(static_cast<long long>(index) * plotWidth) / range);
        }
    } else {
        const std::int64_t a = localDayNumber(date);
        const std::int64_t b = localDayNumber(startDate);
        // Whole local days are compared, so two times on the same day share one x. The distance
        // has no sign. With a range of 30 and a width of 600, 3 days lie 60 pixels from the
        // origin.
        const std::int64_t days = a > b ? a - b : b - a;
        if (std::fabs(xMax - xMin) < 0.001f) {
            p.x = originX;
        } else {
            p.x = toPixel(originX + static_cast<double>(days * plotWidth) / range);
        }
    }
    p.y = mapY(value, yCentre, yHalfRange, originY, plotHeight);
    return p;
}

QcValueRange ChartContext::GetQcValueRange() const {
    // The starting ends are reversed, so without points the smallest stays above the largest,
    // which a caller can test for. A NaN value changes neither end, because its comparisons are
    // false.
    QcValueRange range{999999.0f, -999999.0f};
    for (const QcChartPoint& p : heldQcPoints()) {
        range.smallest = std::min(range.smallest, p.value);
        range.largest = std::max(range.largest, p.value);
    }
    return range;
}

void ChartContext::PlaceOrigin() {
    originX = leftMargin;
    // Must run after plotRect and the margins are set and before anything is mapped or drawn.
    originY = plotRect.height() - bottomMargin;
}

Canvas& ChartContext::DrawSurface(const Canvas& target) {
    m_composed = false;
    return drawSurfaceFor(target);
}

Canvas& ChartContext::GridSurface(const Canvas& target, bool* created) {
    m_gridComposed = false;
    ++m_gridSerial;
    return gridSurfaceFor(target, created);
}

Canvas& ChartContext::drawSurfaceFor(const Canvas& target) {
    // The surface is made on first use with plotRect's size at that moment, negative sizes
    // counting as 0; an existing one is returned as it is.
    if (!m_drawSurface) {
        m_drawSurface =
            target.createCompatible(std::max(0, plotRect.width()), std::max(0, plotRect.height()));
    }
    return *m_drawSurface;
}

Canvas& ChartContext::gridSurfaceFor(const Canvas& target, bool* created) {
    const bool make = !m_gridSurface;
    if (make) {
        m_gridSurface =
            target.createCompatible(std::max(0, plotRect.width()), std::max(0, plotRect.height()));
    }
    // Tells the caller that the new surface has no content yet and needs its background painted;
    // created may be null.
    if (created) {
        *created = make;
    }
    return *m_gridSurface;
}

void ChartContext::BeginComposition(Canvas& surface) {
    // The log starts empty, so it describes a single drawing. Pass the surface from DrawSurface,
    // since EndComposition detaches the log from that one only.
    m_lastDrawing.clear();
    surface.setDrawLog(&m_lastDrawing);
    surface.setTextColour(textColour);
    // An opaque text background would blot out the grid behind the labels.
    surface.setTextBackground(TransparentTextBackground);
}

void ChartContext::EndComposition() {
    if (m_drawSurface) {
        m_drawSurface->setDrawLog(nullptr);
    }
}

void ChartContext::PresentComposition(Canvas& target) {
    // Only the log's attachment ends here; the recorded texts and lines stay in m_lastDrawing.
    EndComposition();
    if (m_drawSurface) {
        target.copyFrom(*m_drawSurface, plotRect.left, plotRect.top);
    }
}

void ChartContext::DrawHorizontalGrid(Canvas& surface, int plotWidth, int plotHeight) const {
    for (int j = 1; j <= yDivisions; ++j) {
        const int y = originY - (j * plotHeight) / yDivisions;
        DrawDottedLine(originX, y, originX + plotWidth, y, surface, gridColour);
    }
}

void ChartContext::DrawArrowedAxes(Canvas& surface, int plotWidth, int plotHeight) const {
    const int x = originX;
    const int y = originY;
    const int w = plotWidth;
    const int h = plotHeight;
    const Pen previous = surface.selectPen(axisPen);
    surface.drawLine(x, y, x + w + 30, y);
    surface.drawLine(x, y, x, y - h - 25);
    // The first corner is repeated to close the arrowhead. Each segment leaves its end pixel
    // unset, and the next one starts there and sets it.
    surface.polyline({{x + w + 30, y + 3}, {x + w + 30, y - 3}, {x + w + 34, y}, {x + w + 30, y + 3}});
    surface.polyline({{x - 3, y - h - 25}, {x + 3, y - h - 25}, {x, y - h - 29}, {x - 3, y - h - 25}});
    surface.selectPen(previous);
}

void ChartContext::DrawAxisCaptions(Canvas& surface, int plotWidth, int plotHeight) const {
    const Rect xBox = MeasureText(xCaption, surface);
    // The x caption is centred under the base of the arrowhead, beyond the last scale label's
    // position.
    const int tip = originX + plotWidth + 30;
    surface.drawText(
        xCaption,
        Rect{tip - xBox.width() / 2, originY + 3, tip + xBox.width() / 2, originY + xBox.height() + 7},
        TextLeft | TextTop);
    const Rect yBox = MeasureText(yCaption, surface);
    const int level = originY - plotHeight - 15;
    surface.drawText(
        yCaption,
        Rect{originX - yBox.width() - 6, level - yBox.height() / 2, originX, level + yBox.height() / 2},
        TextLeft | TextTop);
}

void ChartContext::DrawMarker(Canvas& surface, Point at) const {
    const Brush previous = surface.selectBrush(markerBrush);
    // Right and bottom are excluded, so the marker is 4 by 4 pixels, outlined with whatever pen
    // the caller has selected.
    surface.drawRectangle(Rect{at.x - 2, at.y - 2, at.x + 2, at.y + 2});
    surface.selectBrush(previous);
}

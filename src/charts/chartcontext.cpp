/*
 * Maps readings and QC values to pixels and draws the reaction curve from them. Drawing goes
 * through two surfaces kept in the context: the grid surface holds the background and is repainted
 * only on request or when new, and the draw surface takes a copy of it, then captions, scales and
 * curve, before one copy to the target. Both use coordinates relative to plotRect. PlaceOrigin has
 * to run before anything is mapped, and the background must have been composed once before the
 * scales, because it sets the step and the divisions they read.
 */
#include "charts/chartcontext.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// Truncates a pixel coordinate toward zero; values that are not numbers or lie far outside any
// surface are pinned so that the conversion stays defined. Coordinates are worked out in double
// precision from the float ranges, so that a value on a range's end maps exactly onto the plot's
// border.
int toPixel(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The limit lies below 2147483647, the largest 32-bit int, so the cast after the clamp cannot
    // overflow.
    const double limit = 1.0e9;
    return static_cast<int>(std::clamp(value, -limit, limit));
}

std::string formatInt(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    return buffer;
}

std::string formatAbsorbance(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3fA", value);
    return buffer;
}

// Days from 1 January 1970 to the given proleptic Gregorian date.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
    // The year is counted from March, which puts the leap day at its very end; January and
    // February therefore belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, after which the calendar repeats. Subtracting 399 from a negative year
    // makes the division round down instead of toward zero.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // March is month 0 here and February month 11. (153 * m + 2) / 5 gives the days before month
    // m: 0 for March, 31 for April, 61 for May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days, and 719468 days lie between 1 March of year 0 and 1 January 1970.
    // For that last date era is 4 and dayOfEra 135080, and 584388 + 135080 - 719468 gives 0.
    return era * 146097 + dayOfEra - 719468;
}

std::tm localTime(std::int64_t posixSeconds) {
    const std::time_t t = static_cast<std::time_t>(posixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

} // namespace

CalendarDate localDate(std::int64_t posixSeconds) {
    const std::tm tm = localTime(posixSeconds);
    return CalendarDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

// Numbers whole calendar days, so two times on the same local date give the same number, and
// differences are not disturbed by days of 23 or 25 hours.
std::int64_t localDayNumber(std::int64_t posixSeconds) {
    const CalendarDate d = localDate(posixSeconds);
    return daysFromCivil(d.year, d.month, d.day);
}

std::int64_t addLocalDays(std::int64_t posixSeconds, int days) {
    std::tm tm = localTime(posixSeconds);
    // mktime carries a day outside the month, so 31 January plus 1 becomes 1 February. With
    // tm_isdst at -1 the time of day is kept across a summer time change, which adding 86400
    // seconds a day would shift.
    tm.tm_mday += days;
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

ChartContext::ChartContext() = default;
ChartContext::~ChartContext() = default;

// Reads kind to choose the captions, so kind has to be set before this call.
void ChartContext::ConfigureScreenStyle() {
    backgroundColour = rgb(0, 0, 0);
    backgroundBrush = Brush::solid(backgroundColour);
    gridColour = rgb(0, 80, 0);
    axisColour = rgb(0, 255, 0);
    axisPen = Pen::solid(axisColour);
    textColour = rgb(0, 255, 0);
    curvePen = Pen::solid(rgb(0, 255, 255));
    markerBrush = Brush::solid(rgb(255, 0, 255));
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
    // Points beyond the capacity are dropped without a sign to the caller; the check also keeps a
    // negative count from indexing before the array.
    if (pointCount < 0 || pointCount >= MaxPoints) {
        return;
    }
    points[static_cast<std::size_t>(pointCount)] = ChartPoint{x, y};
    ++pointCount;
}

// pointCount is shared with AddPoint, so one context holds either reaction points or QC points,
// not both.
void ChartContext::AddQcPoint(std::int32_t date, float value) {
    if (pointCount < 0 || pointCount >= MaxQcPoints) {
        return;
    }
    qcPoints[static_cast<std::size_t>(pointCount)] = QcChartPoint{date, value};
    ++pointCount;
}

// The count is clamped so that the span stays inside the array even when pointCount is out of
// range.
std::span<const ChartPoint> ChartContext::heldPoints() const {
    return std::span<const ChartPoint>(points.data(),
                                       static_cast<std::size_t>(std::clamp(pointCount, 0, MaxPoints)));
}

std::span<const QcChartPoint> ChartContext::heldQcPoints() const {
    return std::span<const QcChartPoint>(qcPoints.data(),
                                         static_cast<std::size_t>(std::clamp(pointCount, 0, MaxQcPoints)));
}

// An estimate, not a measurement: two spare characters are added to the length. With an average
// width of 7, "Abs" gets (3 + 2) * 7 = 35 pixels.
Rect ChartContext::MeasureText(const std::string& text, const Canvas& target) {
    const TextMetrics m = target.textMetrics();
    return Rect{0, 0, (static_cast<int>(text.size()) + 2) * m.averageCharWidth, m.height};
}

// Makes one pass along x and one along y, so that steep lines get no gaps. For a horizontal or
// vertical line one loop is empty, which also avoids dividing by a zero extent.
void ChartContext::DrawDottedLine(int x1, int y1, int x2, int y2, Canvas& target, Colour colour) {
    const int minX = std::min(x1, x2);
    const int maxX = std::max(x1, x2);
    for (int i = minX; i < maxX; ++i) {
        const int d = i - minX;
        // Three pixels on, two off: from x = 10 to 20 the pixels 10, 11, 12, 15, 16 and 17 are
        // set, and the end pixel is left out.
        if (d % 5 < 3) {
            target.setPixel(x1 + (x2 - x1) * d / (maxX - minX), y1 + (y2 - y1) * d / (maxX - minX), colour);
        }
    }
    const int minY = std::min(y1, y2);
    const int maxY = std::max(y1, y2);
    for (int i = minY; i < maxY; ++i) {
        const int d = i - minY;
        if (d % 5 < 3) {
            target.setPixel(x1 + (x2 - x1) * d / (maxY - minY), y1 + (y2 - y1) * d / (maxY - minY), colour);
        }
    }
}

namespace {

// Pixel y of a value on the context's y range, clamped into it.
int mapY(float value, float centre, float halfRange, int originY, int plotHeight) {
    const double low = static_cast<double>(centre) - halfRange;
    const double high = static_cast<double>(centre) + halfRange;
    // A value that is not a number is placed on the lower border.
    double y = std::isnan(value) ? low : value;
    if (y < low) {
        y = low;
    }
    if (y > high) {
        y = high;
    }
    // A range close to zero would divide by almost nothing, so the value goes to the middle of the
    // plot.
    if (std::fabs(halfRange) < 0.001f) {
        return toPixel(originY - plotHeight * 0.5);
    }
    // Pixel rows grow downward, hence the subtraction. With centre 1, half range 1, originY 200
    // and height 150, the value 0.5 gives 200 - 150 * 0.5 / 2 = 162.5, so row 162.
    return toPixel(originY - plotHeight * (y - low) / (2.0 * halfRange));
}

} // namespace

Point ChartContext::MapPoint(float x, float y, int plotWidth, int plotHeight) const {
    // Readings outside the x range are drawn on the nearer border, and one that is not a number on
    // the left border.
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
        // With a range of 0 to 60, originX 40 and a width of 300, x = 15 gives 40 + 15 * 300 / 60
        // = 115.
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
            // The index counts from xMin's side in axis units. The product is formed in long long
            // so that it cannot overflow int.
            p.x = toPixel(originX + static_cast<double>(static_cast<long long>(index) * plotWidth) / range);
        }
    } else {
        const std::int64_t a = localDayNumber(date);
        const std::int64_t b = localDayNumber(startDate);
        // The distance from startDate in calendar days, without sign; the time of day plays no
        // part.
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
    // The start values are reversed on purpose of the search: with no points they come back
    // unchanged, smallest above largest, which marks an empty range. A value that is not a number
    // changes neither bound, because its comparisons are false.
    QcValueRange range{999999.0f, -999999.0f};
    for (const QcChartPoint& p : heldQcPoints()) {
        range.smallest = std::min(range.smallest, p.value);
        range.largest = std::max(range.largest, p.value);
    }
    return range;
}

void ChartContext::PlaceOrigin() {
    // The origin is the lower left corner of the plot, measured on the surface and not on the
    // target.
    originX = leftMargin;
    originY = plotRect.height() - bottomMargin;
}

Canvas& ChartContext::DrawSurface(const Canvas& target) {
    // Made on first use with the size plotRect has then, and reused afterwards. A negative size
    // counts as 0.
    if (!m_drawSurface) {
        m_drawSurface =
            target.createCompatible(std::max(0, plotRect.width()), std::max(0, plotRect.height()));
    }
    return *m_drawSurface;
}

Canvas& ChartContext::GridSurface(const Canvas& target, bool* created) {
    const bool make = !m_gridSurface;
    if (make) {
        m_gridSurface =
            target.createCompatible(std::max(0, plotRect.width()), std::max(0, plotRect.height()));
    }
    // created may be null; when given, it tells the caller that the surface is new and still needs
    // its background.
    if (created) {
        *created = make;
    }
    return *m_gridSurface;
}

void ChartContext::BeginComposition(Canvas& surface) {
    // The log is emptied first, so that it holds the drawing calls of the latest composition
    // alone.
    m_lastDrawing.clear();
    surface.setDrawLog(&m_lastDrawing);
    surface.setTextColour(textColour);
    surface.setTextBackground(TransparentTextBackground);
}

void ChartContext::EndComposition() {
    if (m_drawSurface) {
        m_drawSurface->setDrawLog(nullptr);
    }
}

void ChartContext::PresentComposition(Canvas& target) {
    // The log is detached before the copy, so the surface no longer writes to it once the
    // composition is finished.
    EndComposition();
    if (m_drawSurface) {
        target.copyFrom(*m_drawSurface, plotRect.left, plotRect.top);
    }
}

void ChartContext::DrawHorizontalGrid(Canvas& surface, int plotWidth, int plotHeight) const {
    // Starts at 1 because the line at 0 would lie on the x axis. With no divisions the loop does
    // not run, so nothing is divided by zero.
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
    // The axes run 30 pixels past the plot on the right and 25 above it, and each arrowhead adds 4
    // more; the margins must leave room for that.
    surface.drawLine(x, y, x + w + 30, y);
    surface.drawLine(x, y, x, y - h - 25);
    surface.polyline({{x + w + 30, y + 3}, {x + w + 30, y - 3}, {x + w + 34, y}, {x + w + 30, y + 3}});
    surface.polyline({{x - 3, y - h - 25}, {x + 3, y - h - 25}, {x, y - h - 29}, {x - 3, y - h - 25}});
    surface.selectPen(previous);
}

void ChartContext::DrawAxisCaptions(Canvas& surface, int plotWidth, int plotHeight) const {
    const Rect xBox = MeasureText(xCaption, surface);
    // The x caption is centred below the end of its axis, while the y caption stands left of its
    // own, near the arrow.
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
    surface.drawRectangle(Rect{at.x - 2, at.y - 2, at.x + 2, at.y + 2});
    surface.selectBrush(previous);
}

int ChartContext::ReactionTickX(int i, int plotWidth) const {
    if (std::fabs(xMax - xMin) < 0.001f) {
        return originX;
    }
    // i * xStep is the tick's distance from xMin in axis units. It is widened before multiplying,
    // to keep the product out of int overflow.
    const long long product = static_cast<long long>(i) * xStep * plotWidth;
    return toPixel(originX + static_cast<double>(product) / (static_cast<double>(xMax) - xMin));
}

void ChartContext::ComposeReactionBackground(Canvas& grid, int plotWidth, int plotHeight) {
    if (backgroundBrush.style == SolidBrush) {
        grid.fillRect(Rect{0, 0, grid.width(), grid.height()}, backgroundBrush.colour);
    }
    const double range = static_cast<double>(xMax) - xMin;
    const int whole = toPixel(range);
    // Above 10 the step is a fifth of the range and at least 2, so the next division is never by
    // zero. A range of 60 gives step 12 and 5 divisions, 63 also gives 12 and 5, and 14 gives 2
    // and 7.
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
    // Marks the end of the range, which the last division can miss: with a range of 63 it stands
    // at 60.
    DrawDottedLine(originX + plotWidth, originY, originX + plotWidth, originY - plotHeight, grid, gridColour);
    DrawHorizontalGrid(grid, plotWidth, plotHeight);
    DrawArrowedAxes(grid, plotWidth, plotHeight);
}

void ChartContext::DrawReactionCurve(Canvas& target, int redraw) {
    Canvas& surface = DrawSurface(target);
    PlaceOrigin();
    const int w = PlotWidth();
    const int h = PlotHeight();

    bool created = false;
    Canvas& grid = GridSurface(target, &created);
    // A caller that changes the range, colours or margins has to pass a nonzero redraw, or the old
    // grid and its step and divisions stay in use.
    if (redraw != 0 || created) {
        ComposeReactionBackground(grid, w, h);
    }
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
        // With a range of 60 the last tick lies on the end, the distance is 0 and the label is not
        // drawn twice. With 63 and a width of 300, 60 stands about 15 pixels before the end, less
        // than its label's width, and is left out too.
        if (i == xDivisions && !(std::abs(endX - x) > MeasureText(text, surface).width())) {
            continue;
        }
        drawXLabel(text, x);
    }
    drawXLabel(formatInt(toPixel(xMax)), originX + w);

    // Y scale: bottom, middle and top.
    if (yDivisions > 0) {
        // With the 6 divisions set by the background these are 0, 3 and 6; centre 1 and half range
        // 1 give 0.000A, 1.000A and 2.000A.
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
        // Markers appear when the x range is below 30; the choice follows the range, not the
        // number of points.
        drawMarkers = static_cast<double>(xMax) - xMin < 30 ? 1 : 0;
        const Pen previous = surface.selectPen(curvePen);
        for (std::size_t k = 0; k < held.size(); ++k) {
            const Point p = MapPoint(held[k].x, held[k].y, w, h);
            // The first point only sets the start position; the others are joined in the order
            // they were added, without sorting by x.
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

    // The target is touched only here, so it does not show a half-drawn chart.
    PresentComposition(target);
}

/*
 * Turns rectangles, lines, dotted lines and copies into horizontal pixel runs and hands each run
 * to fillSpan, which a derived class implements. Because fillSpan expects a non-empty run inside
 * the surface and clip rectangle, shapes are cut to drawableArea first. Rectangles and straight
 * dashes go through fillRect, while drawSegment sends sloped or wide lines through
 * rasteriseSegment and plotPen.
 */
#include "domain/charts/rastercanvas.h"

#include <algorithm>
#include <cstdlib>

Rect RasterCanvas::drawableArea() const {
    Rect area{0, 0, width(), height()};
    if (clipRect()) {
        area = area.intersected(*clipRect());
    }
    return area;
}

void RasterCanvas::setPixel(int x, int y, Colour colour) {
    if (drawableArea().contains(x, y)) {
        fillSpan(y, x, x + 1, colour);
    }
}

void RasterCanvas::fillRect(const Rect& rect, Colour colour) {
    const Rect r = rect.intersected(drawableArea());
    for (int y = r.top; y < r.bottom; ++y) {
        fillSpan(y, r.left, r.right, colour);
    }
}

void RasterCanvas::drawDottedLine(int x1, int y1, int x2, int y2, Colour colour) {
    // The dashes of a sloped line are not rectangles, so the base class draws them.
    if (x1 != x2 && y1 != y2) {
        Canvas::drawDottedLine(x1, y1, x2, y2, colour);
        return;
    }
    // A level or upright line: the same three-pixel dashes from its first end, each in one go.
    const bool level = y1 == y2;
    const int from = level ? x1 : y1;
    const int to = level ? x2 : y2;
    const int length = std::abs(to - from);
    const int step = to >= from ? 1 : -1;
    // Each period is three pixels on and two off, and the end point is left out. For length 12 the
    // dashes cover offsets 0 to 2, 5 to 7 and 10 to 11, the last one cut by std::min.
    for (int d = 0; d < length; d += 5) {
        const int a = from + step * d;
        const int b = from + step * (std::min(d + 3, length) - 1);
        const int low = std::min(a, b);
        const int high = std::max(a, b) + 1;
        fillRect(level ? Rect{low, y1, high, y1 + 1} : Rect{x1, low, x1 + 1, high}, colour);
    }
}

void RasterCanvas::drawRectangle(const Rect& rect) {
    Rect r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom), std::max(rect.left, rect.right),
           std::max(rect.top, rect.bottom)};
    if (r.isEmpty()) {
        return;
    }
    const Pen& p = pen();
    Rect inside = r;
    // Without an outline the fill stops one pixel short at the right and bottom: a rectangle from
    // 0 to 10 fills 0 to 8.
    if (p.style == NullPen) {
        inside.right -= 1;
        inside.bottom -= 1;
    } else {
        const int t = std::max(1, p.width);
        // The four strips lie inside the rectangle, and the min and max limits keep a pen wider
        // than the rectangle from painting beyond it.
        fillRect(Rect{r.left, r.top, r.right, std::min(r.bottom, r.top + t)}, p.colour);
        fillRect(Rect{r.left, std::max(r.top, r.bottom - t), r.right, r.bottom}, p.colour);
        fillRect(Rect{r.left, r.top, std::min(r.right, r.left + t), r.bottom}, p.colour);
        fillRect(Rect{std::max(r.left, r.right - t), r.top, r.right, r.bottom}, p.colour);
        inside = Rect{r.left + t, r.top + t, r.right - t, r.bottom - t};
    }
    if (brush().style == SolidBrush && !inside.isEmpty()) {
        fillRect(inside, brush().colour);
    }
}

void RasterCanvas::plotPen(int x, int y, const Rect& area) {
    const Pen& p = pen();
    if (p.width <= 1) {
        if (area.contains(x, y)) {
            fillSpan(y, x, x + 1, p.colour);
        }
        return;
    }
    // A wide pen covers a square of its width around each pixel of the segment.
    const int before = (p.width - 1) / 2;
    const Rect dot =
        Rect{x - before, y - before, x - before + p.width, y - before + p.width}.intersected(area);
    for (int row = dot.top; row < dot.bottom; ++row) {
        fillSpan(row, dot.left, dot.right, p.colour);
    }
}

void RasterCanvas::drawSegment(int x1, int y1, int x2, int y2) {
    if (pen().style == NullPen) {
        return;
    }
    const Rect area = drawableArea();
    if (area.isEmpty()) {
        return;
    }
    if (y1 == y2 && pen().width <= 1) {
        // Horizontal lines in one span: from x1 towards x2, x2 excluded.
        const int from = x1 <= x2 ? x1 : x2 + 1;
        // Drawn leftwards, the span shifts by one: from 5 to 2 it covers 3, 4 and 5.
        const int to = x1 <= x2 ? x2 : x1 + 1;
        if (y1 >= area.top && y1 < area.bottom) {
            const int a = std::max(from, area.left);
            const int b = std::min(to, area.right);
            if (a < b) {
                fillSpan(y1, a, b, pen().colour);
            }
        }
        return;
    }
    rasteriseSegment(x1, y1, x2, y2, [&](int x, int y) { plotPen(x, y, area); });
}

void RasterCanvas::copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) {
    const Rect src = sourceArea.intersected(Rect{0, 0, source.width(), source.height()});
    const Rect area = drawableArea();
    for (int y = src.top; y < src.bottom; ++y) {
        // Offsets count from sourceArea, not from the cut src, so the picture keeps its place:
        // with sourceArea.left -2 and dstX 10, source column 0 lands on 12.
        const int ty = dstY + (y - sourceArea.top);
        for (int x = src.left; x < src.right; ++x) {
            const int tx = dstX + (x - sourceArea.left);
            if (!area.contains(tx, ty)) {
                continue;
            }
            const Colour c = source.pixel(x, y);
            if (c != InvalidColour) {
                fillSpan(ty, tx, tx + 1, c);
            }
        }
    }
}

/*
 * Holds the drawing steps that are the same for all surfaces: keeping the selected tools and the
 * current position, recording texts and lines in an attached log, and splitting dotted lines into
 * pixels. The actual painting goes to the virtual drawSegment, renderText and setPixel.
 */
#include "domain/charts/canvas.h"

#include <algorithm>

Rect Rect::intersected(const Rect& other) const {
    Rect r{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
           std::min(bottom, other.bottom)};
    if (r.isEmpty()) {
        // Rectangles that merely touch end up here too: right edge 10 against left edge 10 leaves
        // no common pixel.
        return Rect{};
    }
    return r;
}

Canvas::~Canvas() = default;

void Canvas::lineTo(int x, int y) {
    if (m_log) {
        m_log->lines.push_back(DrawnLine{m_position.x, m_position.y, x, y});
    }
    drawSegment(m_position.x, m_position.y, x, y);
    m_position = Point{x, y};
}

void Canvas::polyline(const std::vector<Point>& points) {
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        if (m_log) {
            m_log->lines.push_back(DrawnLine{a.x, a.y, b.x, b.y});
        }
        drawSegment(a.x, a.y, b.x, b.y);
    }
}

Pen Canvas::selectPen(const Pen& pen) {
    Pen previous = m_pen;
    m_pen = pen;
    return previous;
}

Brush Canvas::selectBrush(const Brush& brush) {
    Brush previous = m_brush;
    m_brush = brush;
    return previous;
}

FontSpec Canvas::selectFont(const FontSpec& font) {
    FontSpec previous = m_font;
    m_font = font;
    // Called once m_font is set, so an override reading font() sees the new one.
    fontChanged();
    return previous;
}

void Canvas::drawText(const std::string& text, const Rect& rect, TextFormat format) {
    if (m_log) {
        m_log->texts.push_back(DrawnText{text, rect});
    }
    renderText(text, rect, format);
}

void Canvas::drawDottedLine(int x1, int y1, int x2, int y2, Colour colour) {
    const int minX = std::min(x1, x2);
    const int maxX = std::max(x1, x2);
    for (int i = minX; i < maxX; ++i) {
        const int d = i - minX;
        // Offsets 0, 1, 2, 5, 6, 7 are set, counted from the first end even when the line runs
        // leftwards. A vertical line skips this loop, which also avoids dividing by a zero extent.
        if (d % 5 < 3) {
            setPixel(x1 + (x2 - x1) * d / (maxX - minX), y1 + (y2 - y1) * d / (maxX - minX), colour);
        }
    }
    const int minY = std::min(y1, y2);
    const int maxY = std::max(y1, y2);
    for (int i = minY; i < maxY; ++i) {
        const int d = i - minY;
        if (d % 5 < 3) {
            setPixel(x1 + (x2 - x1) * d / (maxY - minY), y1 + (y2 - y1) * d / (maxY - minY), colour);
        }
    }
}

/*
 * Stores a surface's pixels row by row in one vector, where pixel (x, y) lies at y * width + x,
 * and answers reads and span fills from it. Text is sized from the font height alone.
 */
#include "domain/charts/memorycanvas.h"

#include <algorithm>
#include <cstdlib>

MemoryCanvas::MemoryCanvas(int width, int height, int pixelsPerInch)
    : m_width(std::max(0, width)), m_height(std::max(0, height)), m_pixelsPerInch(pixelsPerInch),
      m_pixels(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), Black) {}

Colour MemoryCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return InvalidColour;
    }
    return m_pixels[static_cast<std::size_t>(y) * m_width + x];
}

// Fills from x1 up to but not including x2. Nothing is clipped here, so y and both ends must
// already lie inside the surface.
void MemoryCanvas::fillSpan(int y, int x1, int x2, Colour colour) {
    auto row = m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * m_width;
    std::fill(row + x1, row + x2, colour);
}

TextMetrics MemoryCanvas::textMetrics() const {
    const int h = font().height == 0 ? 12 : std::abs(font().height);
    return TextMetrics{std::max(1, h / 2), h};
}

Rect MemoryCanvas::measureTextRect(const std::string& text, const Rect& rect, TextFormat) const {
    // One line per text line, every character the average width.
    const TextMetrics m = textMetrics();
    // Starts at one, so an empty text measures one line high and zero wide, and a trailing line
    // break adds a line.
    int lines = 1;
    std::size_t longest = 0;
    std::size_t current = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lines;
            current = 0;
        } else {
            longest = std::max(longest, ++current);
        }
    }
    return Rect{rect.left, rect.top, rect.left + static_cast<int>(longest) * m.averageCharWidth,
                rect.top + lines * m.height};
}

std::unique_ptr<Canvas> MemoryCanvas::createCompatible(int width, int height) const {
    return std::make_unique<MemoryCanvas>(width, height, m_pixelsPerInch);
}

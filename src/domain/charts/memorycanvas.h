#pragma once
#include "domain/charts/rastercanvas.h"

#include <vector>

// A surface held in plain memory, with no font rasteriser: geometry is drawn exactly, texts are
// only recorded (through an attached DrawLog) and leave the pixels alone. Its text metrics follow
// the font's height alone: the cell height is the height's magnitude (12 for the stock font) and
// the average character width half of it. Meant for composing pages and charts where no display
// is at hand, and for checking what they draw.
class MemoryCanvas : public RasterCanvas {
public:
    // A surface of the given size (negative sizes count as 0), every pixel black.
    MemoryCanvas(int width, int height, int pixelsPerInch = 96);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int pixelsPerInchX() const override { return m_pixelsPerInch; }
    int pixelsPerInchY() const override { return m_pixelsPerInch; }
    Colour pixel(int x, int y) const override;
    TextMetrics textMetrics() const override;
    Rect measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const override;
    std::unique_ptr<Canvas> createCompatible(int width, int height) const override;

protected:
    void fillSpan(int y, int x1, int x2, Colour colour) override;
    void renderText(const std::string&, const Rect&, TextFormat) override {}

private:
    int m_width;
    int m_height;
    int m_pixelsPerInch;
    std::vector<Colour> m_pixels;
};

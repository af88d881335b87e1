#pragma once
#include "domain/charts/canvas.h"

// A Canvas whose geometry (pixels, fills, rectangles, lines, copies, clipping) is drawn in
// software, pixel-exact, onto whatever pixel store a derived class provides. The derived class
// supplies horizontal spans, pixel reads and the texts.
class RasterCanvas : public Canvas {
public:
    void setPixel(int x, int y, Colour colour) override;
    void fillRect(const Rect& rect, Colour colour) override;
    void drawRectangle(const Rect& rect) override;
    // Copies pixel by pixel through source.pixel(); unreadable source pixels are skipped.
    void copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) override;
    void drawDottedLine(int x1, int y1, int x2, int y2, Colour colour) override;

    // The part of the surface drawing may touch: the surface intersected with the clip rectangle.
    Rect drawableArea() const;

protected:
    void drawSegment(int x1, int y1, int x2, int y2) override;
    // Sets the pixels x1 .. x2 - 1 of row y; the span lies inside drawableArea() and x1 < x2.
    virtual void fillSpan(int y, int x1, int x2, Colour colour) = 0;

private:
    void plotPen(int x, int y, const Rect& area);
};

// Calls plot(x, y) for every pixel of the segment from (x1, y1) to (x2, y2), end point excluded,
// stepping along the longer axis and rounding the other coordinate to the nearest pixel.
template <typename Plot> void rasteriseSegment(int x1, int y1, int x2, int y2, Plot&& plot) {
    const long long dx = static_cast<long long>(x2) - x1;
    const long long dy = static_cast<long long>(y2) - y1;
    const long long adx = dx < 0 ? -dx : dx;
    const long long ady = dy < 0 ? -dy : dy;
    const long long n = adx > ady ? adx : ady;
    for (long long i = 0; i < n; ++i) {
        // Rounds half away from the start point along the minor axis.
        const long long mx = (2 * i * adx + n) / (2 * n);
        const long long my = (2 * i * ady + n) / (2 * n);
        plot(static_cast<int>(x1 + (dx < 0 ? -mx : mx)), static_cast<int>(y1 + (dy < 0 ? -my : my)));
    }
}

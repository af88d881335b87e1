// Pixel geometry of the software canvas (shared by the memory and image surfaces).
#include "domain/charts/memorycanvas.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

// Both colours differ from the Black that an untouched pixel reads as, so a pixel found in either
// one was painted by the test.
constexpr Colour Red = rgb(255, 0, 0);
constexpr Colour Blue = rgb(0, 0, 255);

using PixelSet = std::set<std::pair<int, int>>;

// Scans the whole canvas, so comparing the result with an expected set fails on a stray pixel as
// well as on a missing one. The set keeps no drawing order.
PixelSet pixelsOf(const Canvas& canvas, Colour colour) {
    PixelSet set;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y) == colour) {
                set.insert({x, y});
            }
        }
    }
    return set;
}

} // namespace

TEST(RasterCanvas, LinesLeaveTheirEndPointUnset) {
    struct Case {
        int x1, y1, x2, y2;
        PixelSet expected;
    };
    // In the shallow case (0,0) to (4,2), y rises by half a pixel per column: 0.5 at x=1 rounds up
    // to 1, x=2 gives 1, and 1.5 at x=3 rounds up to 2. A line whose ends coincide paints nothing.
    const Case cases[] = {
        {2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}}, {6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        {4, 1, 4, 4, {{4, 1}, {4, 2}, {4, 3}}},         {1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}}}, {5, 5, 5, 5, {}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(10, 10);
        canvas.selectPen(Pen::solid(Red));
        canvas.drawLine(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(pixelsOf(canvas, Red), c.expected) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
        // The position still moves to the unpainted end point, so a line continued from there
        // paints it as its own first pixel.
        EXPECT_EQ(canvas.currentPosition(), (Point{c.x2, c.y2}));
    }
}

TEST(RasterCanvas, ClosedPolylineDrawsEveryCornerOnce) {
    MemoryCanvas canvas(10, 10);
    canvas.selectPen(Pen::solid(Red));
    canvas.moveTo(9, 9);
    canvas.polyline({{1, 1}, {4, 1}, {4, 3}, {1, 1}});
    // The last side runs from (4,3) back to (1,1) and adds (4,3), (3,2) and (2,2). It leaves out
    // (1,1), which the first side has already painted.
    const PixelSet expected{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {3, 2}, {2, 2}};
    EXPECT_EQ(pixelsOf(canvas, Red), expected);
    // Unlike drawLine, polyline leaves the position where moveTo put it.
    EXPECT_EQ(canvas.currentPosition(), (Point{9, 9}));
}

TEST(RasterCanvas, FillsAndRectanglesExcludeRightAndBottom) {
    MemoryCanvas canvas(10, 10);
    canvas.fillRect(Rect{2, 2, 4, 5}, Blue);
    EXPECT_EQ(pixelsOf(canvas, Blue), (PixelSet{{2, 2}, {3, 2}, {2, 3}, {3, 3}, {2, 4}, {3, 4}}));

    MemoryCanvas marker(10, 10);
    marker.selectPen(Pen::solid(Red));
    marker.selectBrush(Brush::solid(Blue));
    marker.drawRectangle(Rect{3, 3, 7, 7});
    // The rectangle covers 3 to 6 both ways, 16 pixels: the pen takes the 12 on the border and the
    // brush the 4 inside.
    EXPECT_EQ(pixelsOf(marker, Blue), (PixelSet{{4, 4}, {5, 4}, {4, 5}, {5, 5}}));
    EXPECT_EQ(pixelsOf(marker, Red).size(), 12u);
    EXPECT_EQ(marker.pixel(7, 7), Black);
    EXPECT_EQ(marker.pixel(6, 6), Red);

    MemoryCanvas noPen(10, 10);
    noPen.selectPen(Pen::none());
    noPen.selectBrush(Brush::solid(Blue));
    noPen.drawRectangle(Rect{3, 3, 6, 6});
    // Without a pen the fill ends one pixel earlier than fillRect would, at 4 instead of 5.
    EXPECT_EQ(pixelsOf(noPen, Blue), (PixelSet{{3, 3}, {4, 3}, {3, 4}, {4, 4}}));
}

TEST(RasterCanvas, ClipAndBoundsLimitEveryDrawing) {
    MemoryCanvas canvas(10, 10);
    canvas.setClipRect(Rect{2, 2, 5, 5});
    canvas.fillRect(Rect{-5, -5, 20, 20}, Blue);
    canvas.setPixel(6, 6, Red);
    canvas.selectPen(Pen::solid(Red));
    canvas.drawLine(0, 3, 10, 3);
    // The clip leaves 2 to 4 both ways, nine pixels. Three of them turn from blue to red, so the
    // sum stays nine.
    EXPECT_EQ(pixelsOf(canvas, Blue).size() + pixelsOf(canvas, Red).size(), 9u);
    EXPECT_EQ(pixelsOf(canvas, Red), (PixelSet{{2, 3}, {3, 3}, {4, 3}}));

    canvas.clearClip();
    canvas.setPixel(-1, 0, Red);
    canvas.setPixel(10, 0, Red);
    canvas.setPixel(9, 9, Red);
    EXPECT_EQ(canvas.pixel(9, 9), Red);
    EXPECT_EQ(canvas.pixel(10, 0), InvalidColour);
}

TEST(RasterCanvas, CopiesPlaceTheSourceAndClipToTheTarget) {
    MemoryCanvas source(4, 3);
    source.fillRect(Rect{0, 0, 4, 3}, Red);
    source.setPixel(3, 2, Blue);
    MemoryCanvas target(6, 6);
    target.copyFrom(source, 3, 4);
    // Columns 3 to 5 and rows 4 to 5 fit the target. The blue source corner would land on (6,6)
    // and is cut off.
    EXPECT_EQ(pixelsOf(target, Red).size(), 6u);
    EXPECT_EQ(target.pixel(3, 4), Red);
    EXPECT_EQ(target.pixel(2, 4), Black);

    MemoryCanvas part(6, 6);
    part.copyArea(source, Rect{2, 1, 4, 3}, 0, 0);
    EXPECT_EQ(pixelsOf(part, Red), (PixelSet{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(part.pixel(1, 1), Blue);
}

TEST(RasterCanvas, LogRecordsTextsAndPenLines) {
    MemoryCanvas canvas(10, 10);
    DrawLog log;
    canvas.drawText("lost", Rect{0, 0, 5, 5}, TextLeft);
    canvas.setDrawLog(&log);
    canvas.drawLine(1, 2, 3, 4);
    canvas.polyline({{0, 0}, {1, 0}, {1, 1}});
    canvas.drawText("kept", Rect{1, 2, 3, 4}, TextHCentre);
    canvas.setDrawLog(nullptr);
    canvas.drawLine(0, 0, 5, 5);
    // A polyline is logged as one entry per side, with end points as given.
    EXPECT_EQ(log.lines, (std::vector<DrawnLine>{{1, 2, 3, 4}, {0, 0, 1, 0}, {1, 0, 1, 1}}));
    EXPECT_EQ(log.texts, (std::vector<DrawnText>{{"kept", Rect{1, 2, 3, 4}}}));
}

/*
 * Draws on in-memory canvases and reads the result back pixel by pixel, so fills, lines, texts and
 * copies are checked by the exact colours they leave. Two small helpers do most of the reading:
 * one gathers the colours of an area into a set, the other counts one colour over a whole surface.
 * The same drawing calls are tried on a mono surface, through a painter onto a QImage, and by a
 * chart that composes itself onto a target. Canvas state such as the pen, font and text colour
 * stays selected between calls, so the order of calls within a test matters.
 */
#include "domain/charts/chartcontext.h"
#include "platform/imagecanvas.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

constexpr Colour Red = rgb(255, 0, 0);
constexpr Colour Green = rgb(0, 255, 0);

// Right and bottom are exclusive, so Rect{0, 0, 40, 18} reads x 0 to 39 and y 0 to 17. Comparing
// the set for equality checks two things at once: no other colour occurs, and each expected colour
// occurs at least once.
std::set<Colour> coloursIn(const ImageCanvas& canvas, const Rect& area) {
    std::set<Colour> colours;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            colours.insert(canvas.pixel(x, y));
        }
    }
    return colours;
}

int countColour(const ImageCanvas& canvas, Colour colour) {
    int n = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            n += canvas.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return n;
}

} // namespace

TEST(ImageCanvas, GeometryIsPixelExact) {
    ImageCanvas canvas(40, 60);
    EXPECT_EQ(canvas.pixel(0, 0), Black);
    // One past the last column: reading outside the surface gives InvalidColour, not a
    // neighbouring pixel.
    EXPECT_EQ(canvas.pixel(40, 0), InvalidColour);

    // The dots run three on, two off from the start point: 10 to 12 lit, 13 and 14 dark, 15 to 17
    // lit, 18 and 19 dark. The pattern would light x = 20 next, but the end point is excluded.
    ChartContext::DrawDottedLine(10, 50, 20, 50, canvas, White);
    std::set<int> lit;
    for (int x = 0; x < 40; ++x) {
        if (canvas.pixel(x, 50) == White) {
            lit.insert(x);
        }
    }
    EXPECT_EQ(lit, (std::set<int>{10, 11, 12, 15, 16, 17}));

    canvas.selectPen(Pen::solid(Red));
    canvas.moveTo(5, 5);
    // A line leaves out its end point: from y = 5 to y = 9 the last red pixel is y = 8.
    canvas.lineTo(5, 9);
    EXPECT_EQ(canvas.pixel(5, 8), Red);
    EXPECT_EQ(canvas.pixel(5, 9), Black);

    // Three columns (20 to 22) by two rows (20 and 21) make the six green pixels; column 23 and
    // row 22 stay black.
    canvas.fillRect(Rect{20, 20, 23, 22}, Green);
    EXPECT_EQ(countColour(canvas, Green), 6);
    EXPECT_EQ(canvas.pixel(22, 21), Green);
    EXPECT_EQ(canvas.pixel(23, 21), Black);
    EXPECT_EQ(canvas.pixel(22, 22), Black);

    // Exactly the colours drawn: no antialiasing blends along a diagonal.
    canvas.drawLine(0, 0, 30, 17);
    // The white dots at y = 50 and the green block from y = 20 lie below this area, so black and
    // the pen's red are all it may hold.
    EXPECT_EQ(coloursIn(canvas, Rect{0, 0, 40, 18}), (std::set<Colour>{Black, Red}));
}

TEST(ImageCanvas, MonoSurfaceHoldsOnlyBlackAndWhite) {
    ImageCanvas page(60, 40, PixelFormat::Mono);
    page.fillRect(Rect{0, 0, 60, 40}, rgb(200, 200, 200));
    EXPECT_EQ(page.pixel(0, 0), White);
    page.setPixel(1, 1, rgb(80, 80, 80));
    EXPECT_EQ(page.pixel(1, 1), Black);
    // Text in dark blue must come out black. Only one pixel was black before it, so the count
    // above 10 can be reached only by the glyphs.
    page.setTextColour(rgb(0, 0, 128));
    page.setTextBackground(TransparentTextBackground);
    page.drawText("Mono 123", Rect{2, 2, 60, 40}, TextLeft);
    EXPECT_EQ(coloursIn(page, Rect{0, 0, 60, 40}), (std::set<Colour>{Black, White}));
    EXPECT_GT(countColour(page, Black), 10);

    // A colour copy onto the page is reduced too, and a compatible surface is mono as well.
    ImageCanvas colour(10, 10);
    colour.fillRect(Rect{0, 0, 10, 10}, rgb(0, 255, 255));
    colour.setPixel(0, 0, rgb(0, 0, 255));
    // Source pixel (0, 0), pure blue, lands on (40, 20) and turns black; (1, 1), cyan, lands on
    // (41, 21) and turns white.
    page.copyFrom(colour, 40, 20);
    EXPECT_EQ(page.pixel(41, 21), White);
    EXPECT_EQ(page.pixel(40, 20), Black);
    auto compatible = page.createCompatible(5, 5);
    compatible->fillRect(Rect{0, 0, 5, 5}, rgb(255, 0, 255));
    EXPECT_EQ(compatible->pixel(2, 2), White);
}

TEST(ImageCanvas, TextsAreDrawnInTheirRectangleAndColour) {
    ImageCanvas canvas(200, 60);
    canvas.setTextColour(Green);
    canvas.setTextBackground(TransparentTextBackground);
    DrawLog log;
    canvas.setDrawLog(&log);
    // Clipped to its rectangle: nothing of the long text outside x 10 ... 40.
    canvas.drawText("WWWWWWWWWWWWWW", Rect{10, 5, 40, 30}, TextLeft);
    // The canvas was handed a pointer to a local that is declared after it and so destroyed before
    // it; the log is detached as soon as the text is recorded.
    canvas.setDrawLog(nullptr);
    // The log keeps the whole string and the rectangle asked for, although clipping hides most of
    // the text.
    EXPECT_EQ(log.texts, (std::vector<DrawnText>{{"WWWWWWWWWWWWWW", Rect{10, 5, 40, 30}}}));
    EXPECT_EQ(coloursIn(canvas, Rect{0, 0, 10, 60}), (std::set<Colour>{Black}));
    EXPECT_EQ(coloursIn(canvas, Rect{40, 0, 200, 60}), (std::set<Colour>{Black}));
    EXPECT_EQ(coloursIn(canvas, Rect{10, 5, 40, 30}), (std::set<Colour>{Black, Green}));

    // Centred horizontally: as much room on either side.
    ImageCanvas centred(200, 40);
    centred.setTextColour(White);
    centred.drawText("I", Rect{0, 0, 200, 40}, TextHCentre | TextVCentre);
    // Starting from these impossible extremes, right stays below left if no white pixel is found,
    // and the assertion after the loops stops the test.
    int left = 200;
    int right = -1;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (centred.pixel(x, y) == White) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    ASSERT_GE(right, left);
    // Columns run from 0 to 199, so an evenly centred mark has left + right = 199, as with 98 and
    // 101. A difference of 4 in the sum allows a shift of two pixels.
    EXPECT_LE(std::abs((left + right) - 199), 4);
}

TEST(ImageCanvas, FontsMapToDejaVuSansByHeightAndWeight) {
    ImageCanvas canvas(10, 10);
    const TextMetrics stock = canvas.textMetrics();
    EXPECT_GT(stock.averageCharWidth, 3);
    EXPECT_GE(stock.height, 12);

    for (const char* face : {"Tahoma", "System"}) {
        // A negative height gives the character size itself, so -20 becomes a pixel size of 20.
        // QFontInfo reports the font actually resolved, not the family requested.
        const QFont font = qtFontFor(FontSpec{face, -20, 900});
        EXPECT_EQ(QFontInfo(font).family(), "DejaVu Sans") << face;
        EXPECT_EQ(font.pixelSize(), 20);
        EXPECT_EQ(font.weight(), QFont::Black);
    }
    // A positive height is the whole cell.
    canvas.selectFont(FontSpec{"Tahoma", 24, 400});
    EXPECT_LE(canvas.textMetrics().height, 24);
    EXPECT_GE(canvas.textMetrics().height, 22);
    // Ten points at 96 dots an inch are 10 * 96 / 72 = 13.3 pixels, hence -13. The call returns
    // the font it replaces, here the one of height 24.
    const FontSpec previous = canvas.selectFont(FontSpec{"System", pointFontHeight(10, 96), 400});
    EXPECT_EQ(previous.height, 24);
    EXPECT_EQ(canvas.font().height, -13);

    const Rect one = canvas.measureTextRect("word", Rect{5, 5, 500, 5}, TextLeft);
    // The width allowed is that of one word plus two pixels, so each word takes a line of its own.
    // The rectangles passed in have no height; the measured height comes from the text.
    const Rect wrapped = canvas.measureTextRect("word word word", Rect{5, 5, one.right + 2, 5}, TextWordWrap);
    EXPECT_EQ(one.left, 5);
    EXPECT_EQ(wrapped.height(), 3 * one.height());
}

TEST(ImageCanvas, PainterCanvasShowsACompositionUnchanged) {
    ImageCanvas composed(30, 20);
    composed.fillRect(Rect{0, 0, 30, 20}, Red);
    composed.setPixel(29, 19, Green);

    QImage widget(100, 80, QImage::Format_RGB32);
    widget.fill(Qt::white);
    {
        QPainter painter(&widget);
        PainterCanvas target(painter);
        EXPECT_EQ(target.width(), 100);
        // A painter can be drawn through but not read back, so its pixels are reported as invalid.
        EXPECT_EQ(target.pixel(0, 0), InvalidColour);
        target.copyFrom(composed, 50, 40);
        target.selectPen(Pen::solid(Green));
        target.drawLine(0, 0, 5, 0);
        auto offscreen = target.createCompatible(8, 4);
        EXPECT_EQ(offscreen->width(), 8);
    }
    EXPECT_EQ(widget.pixel(50, 40), qRgb(255, 0, 0));
    // The 30 by 20 composition placed at (50, 40) ends at (79, 59), where its green corner must
    // appear. The points (80, 60) and (49, 40) lie just outside and keep the white.
    EXPECT_EQ(widget.pixel(79, 59), qRgb(0, 255, 0));
    EXPECT_EQ(widget.pixel(80, 60), qRgb(255, 255, 255));
    EXPECT_EQ(widget.pixel(49, 40), qRgb(255, 255, 255));
    EXPECT_EQ(widget.pixel(4, 0), qRgb(0, 255, 0));
    EXPECT_EQ(widget.pixel(5, 0), qRgb(255, 255, 255));
}

TEST(ImageCanvas, ReactionChartComposesOnAnImage) {
    ChartContext chart;
    chart.kind = ReactionKind;
    chart.ConfigureScreenStyle();
    chart.SetPlotRect(Rect{0, 0, 480, 300});
    chart.xCaption = "(s)";
    chart.yCaption = "(Abs)";
    chart.yCentre = 0;
    chart.yHalfRange = 0.3f;
    for (int i = 0; i <= 5; ++i) {
        chart.AddPoint(static_cast<float>(i), 0);
    }
    ImageCanvas target(480, 300);
    chart.DrawReactionCurve(target, 1);
    // Asserted before the loop, which would pass without checking anything on an empty list.
    ASSERT_EQ(chart.lastDrawing().texts.size(), 11u);
    // Every label lies inside the chart.
    for (const DrawnText& t : chart.lastDrawing().texts) {
        EXPECT_GE(t.rect.left, 0) << t.text;
        EXPECT_LE(t.rect.right, 480) << t.text;
    }
    EXPECT_GT(countColour(target, rgb(0, 255, 0)), 500); // axes and texts
    EXPECT_GT(countColour(target, rgb(255, 0, 255)), 0); // markers

    // A chart with no area composes nothing and leaves the target alone.
    ChartContext empty;
    empty.kind = ReactionKind;
    empty.ConfigureScreenStyle();
    empty.AddPoint(1, 0);
    ImageCanvas untouched(20, 20);
    // A new canvas is black, so filling it white makes even a cleared background show up as a
    // change.
    untouched.fillRect(Rect{0, 0, 20, 20}, White);
    empty.DrawReactionCurve(untouched, 1);
    EXPECT_EQ(coloursIn(untouched, Rect{0, 0, 20, 20}), (std::set<Colour>{White}));
}

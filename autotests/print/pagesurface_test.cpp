// The surfaces reports are drawn on: the one-bit page and the vector surface of paper.
#include "charts/paperchart.h"
#include "platform/pagesurface.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <set>

namespace {

// A paint device that only counts what is drawn on it, as a printer's engine receives it.
class CountingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating some of them, for instance by drawing
    // an image instead, so the counts reflect what the canvas asked for.
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    // The line calls carry no pen, so the latest one is remembered here to tell solid lines from
    // dashed ones. Qt reports only what changed, and the pen kept stays valid until the next
    // change.
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++images; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        ++images;
    }
    // A set, so a label drawn several times is held once; tests can ask whether a text occurs, not
    // how often.
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.insert(item.text()); }
    // One call may carry many lines, so the number of lines is added, not the number of calls. Any
    // pen style other than solid counts as dashed.
    void drawLines(const QLineF*, int count) override {
        (m_pen.style() == Qt::SolidLine ? solidLines : dashedLines) += count;
    }
    // The base class converts integer coordinates and calls the floating-point overload above, so
    // each line is counted once. The integer rectangles and polygons below take the same route.
    void drawLines(const QLine* lines, int count) override { QPaintEngine::drawLines(lines, count); }
    void drawRects(const QRectF*, int count) override { rects += count; }
    void drawRects(const QRect* r, int count) override { QPaintEngine::drawRects(r, count); }
    void drawPath(const QPainterPath&) override { ++paths; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { ++paths; }
    void drawPolygon(const QPoint* p, int n, PolygonDrawMode m) override {
        QPaintEngine::drawPolygon(p, n, m);
    }
    Type type() const override { return QPaintEngine::User; }

    std::set<QString> texts;
    int solidLines = 0;
    int dashedLines = 0;
    int rects = 0;
    int paths = 0;
    int images = 0;

private:
    QPen m_pen;
};

class CountingDevice : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const yet must hand out a pointer through which the engine
    // can be changed.
    mutable CountingEngine engine;

protected:
    // 2480 by 3508 dots at 300 an inch is about 210 by 297 mm, an A4 sheet. The logical and
    // physical resolutions agree, so font sizes and lengths scale alike.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return 2480;
        case PdmHeight:
            return 3508;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmDepth:
            return 32;
        default:
            return QPaintDevice::metric(m);
        }
    }
};

} // namespace

TEST(MonoPage, HoldsOneBitAPixelInBlackAndWhite) {
    MonoPage page(384, 540);
    // Eight pixels share a byte: 48 bytes a row times 540 rows is 25920.
    EXPECT_EQ(page.storedBytes(), 384 / 8 * 540);
    page.fillRect(Rect{0, 0, 384, 540}, White);
    page.selectFont(FontSpec{"Tahoma", 24, 400});
    page.setTextBackground(TransparentTextBackground);
    page.drawText("Test Report", Rect{0, 0, 200, 24}, TextLeft | TextTop);
    // Colours are reduced to the nearer of black and white: the chart's grey grid is black, the
    // preview's lighter grey white.
    page.setPixel(300, 100, rgb(80, 80, 80));
    page.setPixel(301, 100, rgb(144, 144, 144));
    page.drawDottedLine(0, 200, 10, 200, rgb(0, 80, 0));
    int black = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x) {
            const Colour c = page.pixel(x, y);
            ASSERT_TRUE(c == Black || c == White);
            black += c == Black;
        }
    EXPECT_GT(black, 100) << "the text is drawn";
    EXPECT_EQ(page.pixel(300, 100), Black);
    EXPECT_EQ(page.pixel(301, 100), White);
    std::string dots;
    // Reads eleven columns, one more than the line covers: x = 10 is the excluded end point and
    // must stay white. The dark green dots have been reduced to black.
    for (int x = 0; x < 11; ++x)
        dots += page.pixel(x, 200) == Black ? '#' : '.';
    EXPECT_EQ(dots, "###..###...");
    EXPECT_EQ(page.pixel(0, 300), White);
    EXPECT_EQ(page.pixel(-1, 0), InvalidColour);
}

TEST(PaperCanvas, KeepsTextsLinesAndDashedGridAsVectors) {
    CountingDevice device;
    QPainter painter(&device);
    PaperCanvas paper(painter);
    ChartContext chart;
    chart.kind = QcKind;
    chart.SetPlotRect(Rect{300, 800, 2360, 1860});
    chart.mean = 188.5f;
    chart.sd = 5.5f;
    chart.caption = "Result: under control";
    chart.startDate = 1767603903;
    // The points lie 90061 seconds apart, which is a day, an hour, a minute and a second, so the
    // twenty of them span nearly 20 days. Values climb from 180 to 194 and start again at 180 on
    // the sixteenth point.
    for (int k = 0; k < 20; ++k)
        chart.AddQcPoint(1767603903 + 90061 * k, 180.0f + static_cast<float>(k % 15));
    // The date of the last point, k = 19, so the whole curve falls within the chart's dates.
    chart.endDate = 1767603903 + 90061 * 19;
    // With markers off, the solid lines counted below are just the axes and the 19 segments that
    // join 20 points.
    chart.drawMarkers = 0;
    paper.selectFont(FontSpec{"System", -42, 400});
    PrintQcChart(chart, paper, 11.81f, 11.81f);
    // Drawing is finished before the counts are read; they live in the device, which outlasts the
    // painter's work.
    painter.end();
    const CountingEngine& e = device.engine;
    EXPECT_TRUE(e.texts.count("AVG:188.5")) << "texts stay texts";
    EXPECT_TRUE(e.texts.count("4SD"));
    // Three weeks of grid and eight SD levels: one dashed line each.
    EXPECT_EQ(e.dashedLines, 3 + 8);
    EXPECT_EQ(e.solidLines, 2 + 19) << "two axes and the curve's segments";
    EXPECT_EQ(e.rects, 0) << "no dot drawn as a rectangle";
    EXPECT_EQ(e.images, 0);
}

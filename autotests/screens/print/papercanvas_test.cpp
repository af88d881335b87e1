// The vector surface of paper reports are printed on.
#include "domain/charts/paperchart.h"
#include "platform/papercanvas.h"
#include "platform/qtdrawing.h"

#include <QPaintEngine>
#include <QPainter>
#include <QTextItem>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A paint device that only counts what is drawn on it, as a printer's engine receives it.
class CountingEngine : public QPaintEngine {
public:
    CountingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override {
        if (state.state() & QPaintEngine::DirtyPen)
            m_pen = state.pen();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { ++images; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
        ++images;
    }
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts.insert(item.text()); }
    void drawLines(const QLineF*, int count) override {
        (m_pen.style() == Qt::SolidLine ? solidLines : dashedLines) += count;
        (m_pen.style() == Qt::SolidLine ? solidWidths : dashedWidths).insert(m_pen.widthF());
    }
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
    std::set<qreal> solidWidths; // of the pens lines were drawn with
    std::set<qreal> dashedWidths;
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
    mutable CountingEngine engine;

protected:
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
    for (int k = 0; k < 20; ++k)
        chart.AddQcPoint(1767603903 + 90061 * k, 180.0f + static_cast<float>(k % 15));
    chart.endDate = 1767603903 + 90061 * 19;
    chart.drawMarkers = 0;
    paper.selectFont(FontSpec{"System", -42, 400});
    PrintQcChart(chart, paper, 11.81f, 11.81f);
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

// On a printer the pens keep the width they have on the page the preview shows: one page pixel
// (1/96 inch) on a 300 pixels-per-inch device is 3.125 device pixels, for lines and dotted lines
// alike; a PDF written at the page's own resolution keeps one-pixel pens.
TEST(PaperCanvas, PensKeepTheirWidthOnThePreviewedPage) {
    struct Case {
        int pagePixelsPerInch;
        int penWidth;
        qreal deviceWidth;
    };
    const Case cases[] = {{96, 1, 3.125}, {120, 1, 2.5}, {96, 2, 6.25}, {300, 1, 1.0}, {600, 1, 1.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pagePixelsPerInch);
        CountingDevice device;
        QPainter painter(&device);
        PaperCanvas paper(painter, c.pagePixelsPerInch);
        paper.selectPen(Pen::solid(Black, c.penWidth));
        paper.drawLine(100, 100, 1000, 100);
        paper.drawDottedLine(100, 200, 1000, 200, rgb(80, 80, 80));
        painter.end();
        EXPECT_EQ(device.engine.solidWidths, (std::set<qreal>{c.deviceWidth}));
        EXPECT_EQ(device.engine.dashedWidths,
                  (std::set<qreal>{c.penWidth == 1 ? c.deviceWidth : c.deviceWidth / 2}));
    }
}

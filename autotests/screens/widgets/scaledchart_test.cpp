// Charts on a scaled display are composed at the display's device pixel ratio, with the same
// geometry as at ratio 1.
#include "domain/charts/canvas.h"
#include "domain/charts/chartcontext.h"
#include "platform/imagecanvas.h"
#include "platform/recordedpage.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

// A reaction curve that rises and falls, so that it has slanted segments, composed on target.
DrawLog composedCurve(Canvas& target) {
    ChartContext chart;
    chart.kind = ReactionKind;
    chart.ConfigureScreenStyle();
    chart.SetPlotRect(Rect{0, 0, 240, 160});
    chart.xCaption = "(s)";
    chart.yCaption = "(Abs)";
    chart.xMin = 0.0f;
    chart.xMax = 5.0f;
    chart.yCentre = 0.0f;
    chart.yHalfRange = 0.3f;
    const float readings[][2] = {{0, 0.0f}, {1, 0.2f}, {2, -0.1f}, {3, 0.25f}, {4, 0.05f}};
    for (const auto& r : readings)
        chart.AddPoint(r[0], r[1]);
    chart.DrawReactionCurve(target, 1);
    return chart.lastDrawing();
}

int colourCount(const QImage& image) {
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y));
    return static_cast<int>(colours.size());
}

// The test program runs at each ratio kiosk mode uses (QT_SCALE_FACTOR 1, 1.6, 2.25).
double displayRatio() {
    return std::round(qApp->devicePixelRatio() * 1000.0) / 1000.0;
}

} // namespace

TEST(ScaledChart, ComposedAtTheDisplaysRatioWithTheSameGeometry) {
    const double ratio = displayRatio();
    ImageCanvas plain(240, 160);
    const DrawLog reference = composedCurve(plain);
    ImageCanvas scaled(240, 160, PixelFormat::Rgb32, 96, ratio);
    const DrawLog drawn = composedCurve(scaled);
    // The same surface, texts, text boxes and lines as at ratio 1 ...
    EXPECT_EQ(scaled.width(), 240);
    EXPECT_EQ(scaled.height(), 160);
    EXPECT_EQ(drawn.texts, reference.texts);
    EXPECT_EQ(drawn.lines, reference.lines);
    // ... in ratio times as many pixels each way.
    const QImage& image = scaled.image();
    EXPECT_EQ(image.width(), std::lround(240 * ratio));
    EXPECT_EQ(image.height(), std::lround(160 * ratio));
    if (ratio == 1.0) {
        EXPECT_EQ(image, plain.image()) << "at ratio 1 every pixel is as before";
        return;
    }
    // Drawn there rather than blown up from the ratio-1 pixels: the slanted segments are smooth
    // (colours between the curve's and the background's) and the texts are finer.
    EXPECT_GT(colourCount(image), colourCount(plain.image()) + 8);
    EXPECT_NE(image, plain.image().scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Areas filled whole read back as at ratio 1: the background, inside the grid, a corner.
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{200, 40}, std::pair{239, 159}})
        EXPECT_EQ(scaled.pixel(x, y), plain.pixel(x, y)) << x << "," << y;
}

TEST(ScaledChart, AChartShownThroughAPainterIsComposedAtItsDevicesRatio) {
    const double ratio = displayRatio();
    QImage display(static_cast<int>(std::lround(400 * ratio)), static_cast<int>(std::lround(300 * ratio)),
                   QImage::Format_RGB32);
    display.setDevicePixelRatio(ratio);
    display.fill(Qt::white);
    QPainter painter(&display);
    PainterCanvas target(painter);
    const std::unique_ptr<Canvas> surface = target.createCompatible(240, 160);
    const auto* image = dynamic_cast<const ImageCanvas*>(surface.get());
    ASSERT_NE(image, nullptr);
    EXPECT_DOUBLE_EQ(image->devicePixelRatio(), ratio);
    EXPECT_EQ(image->width(), 240);
    // Shown one image pixel to one display pixel: the composition lands on the display as it is.
    composedCurve(target);
    painter.end();
    ImageCanvas direct(240, 160, PixelFormat::Rgb32, 96, ratio);
    composedCurve(direct);
    QImage expected = direct.image();
    expected.setDevicePixelRatio(1.0);
    QImage shown = display.copy(0, 0, expected.width(), expected.height());
    shown.setDevicePixelRatio(1.0);
    EXPECT_EQ(shown, expected);
}

TEST(ScaledChart, APreviewedPageIsDrawnAgainAtTheDisplaysRatio) {
    // The preview shows a recorded page on a scaled display by drawing it once more there.
    const double ratio = displayRatio();
    RecordedPage page(200, 120);
    page.fillRect(Rect{0, 0, 200, 120}, White);
    page.selectPen(Pen::solid(Black));
    page.drawLine(10, 100, 190, 60);
    page.drawLine(10, 20, 190, 20);
    page.setTextColour(Black);
    page.drawText("QC Records 12-25", Rect{10, 30, 190, 50}, TextLeft | TextTop);
    ImageCanvas shown(200, 120, PixelFormat::Mono, page.pixelsPerInchX(), ratio);
    page.replay(shown);
    const QImage& image = shown.image();
    EXPECT_EQ(image.width(), std::lround(200 * ratio));
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) | 0xff000000u);
    EXPECT_EQ(colours, (std::set<QRgb>{0xff000000u, 0xffffffffu})) << "black and white as the page";
    if (ratio == 1.0) {
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 200; ++x)
                ASSERT_EQ(shown.pixel(x, y), page.pixel(x, y)) << x << "," << y;
        return;
    }
    const QImage pagePixels = pageImage(page);
    EXPECT_NE(image, pagePixels.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    for (const auto& [x, y] : {std::pair{100, 20}, std::pair{150, 110}, std::pair{5, 5}})
        EXPECT_EQ(shown.pixel(x, y), page.pixel(x, y)) << x << "," << y;
}

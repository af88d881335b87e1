#pragma once
#include "domain/charts/rastercanvas.h"

#include <QFont>
#include <QImage>

class QPainter;

enum class PixelFormat {
    Rgb32, // full colour, as the screen
    Mono,  // black and white: every colour drawn is reduced to the nearer of the two
};

// Canvas over an image in memory: the off-screen surfaces of charts and the print pages.
// Geometry is pixel-exact and never antialiased; texts are drawn with Qt's font engine, without
// antialiasing, so a mono image only ever holds black and white pixels.
//
// Fonts: the faces "Tahoma" and "System" (and the empty face) are drawn in "DejaVu Sans". The stock
// font, the one a new surface draws with, is DejaVu Sans with a character height of 12 pixels at
// normal weight.
//
// A surface for a scaled display (a device pixel ratio above 1) keeps the same geometry, in the
// same coordinates, but holds ratio times as many pixels each way: texts are drawn at that
// resolution and slanted lines are drawn smooth, so that the surface shows as crisply as the
// widgets around it. At ratio 1 every pixel is as described above.
class ImageCanvas : public RasterCanvas {
public:
    // A surface of the given size (negative sizes count as 0), every pixel black.
    ImageCanvas(int width, int height, PixelFormat format = PixelFormat::Rgb32, int pixelsPerInch = 96,
                double devicePixelRatio = 1.0);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    double devicePixelRatio() const { return m_ratio; }
    int pixelsPerInchX() const override { return m_pixelsPerInch; }
    int pixelsPerInchY() const override { return m_pixelsPerInch; }
    PixelFormat format() const { return m_format; }

    Colour pixel(int x, int y) const override;
    void fillRect(const Rect& rect, Colour colour) override;
    void copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) override;
    TextMetrics textMetrics() const override;
    Rect measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const override;
    std::unique_ptr<Canvas> createCompatible(int width, int height) const override;

    // The pixels, in QImage::Format_RGB32 whatever the surface's format (a mono surface's image
    // holds only black and white); on a scaled surface ratio times as many, with the image's
    // device pixel ratio set.
    const QImage& image() const { return m_image; }
    // Where the surface's x or y lies in image pixels.
    int toImage(int v) const;

protected:
    void fillSpan(int y, int x1, int x2, Colour colour) override;
    void drawSegment(int x1, int y1, int x2, int y2) override;
    void renderText(const std::string& text, const Rect& rect, TextFormat format) override;
    void fontChanged() override;

private:
    Colour stored(Colour colour) const;
    bool scaled() const { return m_ratio != 1.0; }
    void fillImageRect(const Rect& rect, Colour colour);

    QImage m_image;
    int m_width;
    int m_height;
    double m_ratio;
    PixelFormat m_format;
    int m_pixelsPerInch;
    QFont m_font;
    TextMetrics m_metrics;
};

// Canvas over a painter that is already active on some device, typically a widget in its paint
// event; the device's own clipping stays in force. Its pixels cannot be read back (pixel()
// answers InvalidColour), so it serves as the target of finished off-screen compositions and of
// simple direct drawing.
class PainterCanvas : public RasterCanvas {
public:
    // Draws through painter on a surface of the painter's device size.
    explicit PainterCanvas(QPainter& painter);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int pixelsPerInchX() const override { return m_pixelsPerInchX; }
    int pixelsPerInchY() const override { return m_pixelsPerInchY; }

    Colour pixel(int, int) const override { return InvalidColour; }
    void fillRect(const Rect& rect, Colour colour) override;
    void copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) override;
    TextMetrics textMetrics() const override;
    Rect measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const override;
    // An RGB32 ImageCanvas at the device's resolution.
    std::unique_ptr<Canvas> createCompatible(int width, int height) const override;

protected:
    void fillSpan(int y, int x1, int x2, Colour colour) override;
    void renderText(const std::string& text, const Rect& rect, TextFormat format) override;
    void fontChanged() override;

private:
    QPainter& m_painter;
    int m_width;
    int m_height;
    int m_pixelsPerInchX;
    int m_pixelsPerInchY;
    QFont m_font;
};

// The Qt font drawn for a font description on a device (for the cell-height search); nullptr
// measures on the screen.
QFont qtFontFor(const FontSpec& wanted, QPaintDevice* device = nullptr);

#pragma once
#include "platform/monopage.h"

#include <QFont>

class QPainter;

// Which colours paper is drawn in: as given, or each reduced to the nearer of black and white
// as on a one-bit page.
enum class PaperColours { AsDrawn, BlackAndWhite };

// A surface over a painter on a printer or PDF page that keeps vectors: lines are drawn as
// lines, dotted lines as one dashed line each, rectangles as rectangles and texts as texts (a
// PDF keeps them searchable). Its pixels cannot be read back.
//
// Positions are the device's pixels, but pens keep the width they have on the page the preview
// shows: a pen of width w is w pixels of a page of pagePixelsPerInch wide (one such pixel,
// about 0.26 mm at 96, for the stock pen), however fine the device's pixels are; dotted lines
// take the same width with their dashes and gaps. Never thinner than one device pixel.
class PaperCanvas : public Canvas {
public:
    explicit PaperCanvas(QPainter& painter, int pagePixelsPerInch = screenPixelsPerInch(),
                         PaperColours colours = PaperColours::AsDrawn);

    int width() const override { return m_width; }
    int height() const override { return m_height; }
    int pixelsPerInchX() const override { return m_pixelsPerInchX; }
    int pixelsPerInchY() const override { return m_pixelsPerInchY; }

    void setPixel(int x, int y, Colour colour) override;
    Colour pixel(int, int) const override { return InvalidColour; }
    void fillRect(const Rect& rect, Colour colour) override;
    void drawRectangle(const Rect& rect) override;
    void drawDottedLine(int x1, int y1, int x2, int y2, Colour colour) override;
    TextMetrics textMetrics() const override;
    Rect measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const override;
    void copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) override;
    std::unique_ptr<Canvas> createCompatible(int width, int height) const override;

protected:
    void drawSegment(int x1, int y1, int x2, int y2) override;
    void renderText(const std::string& text, const Rect& rect, TextFormat format) override;
    void fontChanged() override;

private:
    // Sets the painter's clip to the surface's clip rectangle (or none).
    void applyClip();
    // The colour as this paper draws it.
    QColor ink(Colour colour) const;
    // Device pixels of a pen width given in page pixels.
    qreal penWidth(int width) const;

    QPainter& m_painter;
    int m_width;
    int m_height;
    int m_pixelsPerInchX;
    int m_pixelsPerInchY;
    qreal m_penScale; // device pixels a page pixel, at least 1
    PaperColours m_colours;
    QFont m_font;
};

#pragma once
#include "domain/charts/rastercanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QPdfWriter;

// A black-and-white page held one bit a pixel: every colour drawn on it is reduced to the
// nearer of black and white, and texts are drawn without antialiasing, as a strip printer
// prints them. Fonts as on ImageCanvas ("Tahoma" and "System" drawn in DejaVu Sans).
class MonoPage : public RasterCanvas {
public:
    // A page of the given size (negative sizes count as 0), every pixel black.
    MonoPage(int width, int height, int pixelsPerInch = 96);
    ~MonoPage() override;
    MonoPage(const MonoPage&) = delete;
    MonoPage& operator=(const MonoPage&) = delete;

    int width() const override { return m_bits.width(); }
    int height() const override { return m_bits.height(); }
    int pixelsPerInchX() const override { return m_pixelsPerInch; }
    int pixelsPerInchY() const override { return m_pixelsPerInch; }

    Colour pixel(int x, int y) const override;
    TextMetrics textMetrics() const override;
    Rect measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const override;
    std::unique_ptr<Canvas> createCompatible(int width, int height) const override;

    // The page itself: a QImage::Format_Mono image (bit 1 black), sharing the page's bits.
    const QImage& bits() const { return m_bits; }
    // Bytes the page's pixels take.
    qsizetype storedBytes() const { return m_bits.sizeInBytes(); }

protected:
    void fillSpan(int y, int x1, int x2, Colour colour) override;
    void renderText(const std::string& text, const Rect& rect, TextFormat format) override;
    void fontChanged() override;

private:
    // What a text covers, one bit a pixel as on the page, over a box placed relative to an origin.
    struct TextMask {
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
        int rowBytes = 0;
        std::vector<uchar> bits;
    };
    // Where a text is drawn before its pixels are set: at least width x height pixels, clear.
    QPainter& scratchPainter(int width, int height);
    // Draws the text over area of the page into mask, placed relative to the origin.
    void drawTextMask(const QString& shown, const Rect& rect, int alignment, const Rect& area, int originX,
                      int originY, TextMask& mask);
    // Where the letters of a text laid out in rect can reach.
    Rect textReach(const QString& shown, const Rect& rect, int alignment) const;
    // The mask of a text clipped to rect, relative to rect's corner.
    const TextMask& clippedTextMask(const std::string& text, const Rect& rect, TextFormat format);
    // Sets the covered pixels of a mask at the origin within clip to ink.
    void applyTextMask(const TextMask& mask, int originX, int originY, const Rect& clip, Colour ink);

    QImage m_bits;
    int m_pixelsPerInch;
    QFont m_font;
    QFontMetrics m_fontMetrics;
    TextMetrics m_metrics;
    qreal m_ascent = 0; // of the font, from a line's top to its baseline
    QImage m_scratch;   // where texts are drawn before their pixels are set on the page
    std::unique_ptr<QPainter> m_scratchPainter;            // open on m_scratch while the page lives
    bool m_scratchFontSet = false;                         // the painter has the page's font
    std::unordered_map<std::string, TextMask> m_textMasks; // clipped texts drawn
};

// The screen's logical resolution in its own pixels per inch, the one pages are composed at:
// its logical dots per inch times its device pixel ratio (96 at 100 %, 120 on a screen set to
// 125 % or with QT_FONT_DPI=120). A zoom set through QT_SCALE_FACTOR (kiosk mode fills the
// display so) enlarges everything alike and does not count. 96 when there is no screen.
int screenPixelsPerInch();

// Writes the page as a one-page PDF of the page's own size (a pixel taking 1/96 inch at 96
// pixels per inch); false when the file cannot be written.
bool writePagePdf(const MonoPage& page, const std::string& path);

// Opens painter on writer for a one-page PDF of the page's size, a pixel taking one inch
// divided by the page's pixels per inch (96 when it has none); false when the file cannot be
// written. The writer's resolution is then that of the page.
bool beginPagePdf(QPdfWriter& writer, QPainter& painter, const Canvas& page);

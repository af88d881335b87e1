#pragma once
#include "domain/charts/rastercanvas.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QPainter;
class QPaintDevice;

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

// Writes the page as a one-page PDF of the page's own size (a pixel taking 1/96 inch at 96
// pixels per inch); false when the file cannot be written.
bool writePagePdf(const MonoPage& page, const std::string& path);

// The page's pixels as an image, whatever kind of surface holds them.
QImage pageImage(const Canvas& page);

// A one-bit page that also keeps what is drawn on it as vectors, so that it can be saved as a
// PDF whose texts stay texts. Everything is drawn on both; pixels and metrics are the page's.
class RecordedPage : public Canvas {
public:
    RecordedPage(int width, int height, int pixelsPerInch = 96);
    ~RecordedPage() override;

    const MonoPage& page() const { return m_page; }

    int width() const override { return m_page.width(); }
    int height() const override { return m_page.height(); }
    int pixelsPerInchX() const override { return m_page.pixelsPerInchX(); }
    int pixelsPerInchY() const override { return m_page.pixelsPerInchY(); }
    void setPixel(int x, int y, Colour colour) override;
    Colour pixel(int x, int y) const override { return m_page.pixel(x, y); }
    void fillRect(const Rect& rect, Colour colour) override;
    void drawRectangle(const Rect& rect) override;
    void drawDottedLine(int x1, int y1, int x2, int y2, Colour colour) override;
    TextMetrics textMetrics() const override { return m_page.textMetrics(); }
    Rect measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const override {
        return m_page.measureTextRect(text, rect, format);
    }
    void copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) override;
    std::unique_ptr<Canvas> createCompatible(int width, int height) const override {
        return m_page.createCompatible(width, height);
    }

    // Writes what was drawn as a one-page PDF of the page's size, texts as texts; false when
    // the file cannot be written.
    bool writePdf(const std::string& path) const;
    // Draws what was drawn here once more, in order, on another surface of the page's size.
    void replay(Canvas& target) const;

protected:
    void drawSegment(int x1, int y1, int x2, int y2) override;
    void renderText(const std::string& text, const Rect& rect, TextFormat format) override;
    void fontChanged() override;

private:
    // Gives the page this surface's pen, brush, text colours and clip.
    void sync();
    // Keeps a drawing step, with the state it is drawn in, for the PDF.
    void record(std::function<void(Canvas&)> draw);

    struct State {
        Pen pen;
        Brush brush;
        Colour textColour;
        TextBackground textBackground;
        Colour backgroundColour;
        std::optional<Rect> clip;
        FontSpec font;
    };
    MonoPage m_page;
    std::vector<std::function<void(Canvas&)>> m_record;
};

// The one-bit pixels of a page surface (a MonoPage, or the page of a RecordedPage); null for
// any other surface.
const MonoPage* monoPageOf(const Canvas* surface);

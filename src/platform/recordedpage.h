#pragma once
#include "platform/monopage.h"

#include <QImage>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The page's pixels as an image, whatever kind of surface holds them.
QImage pageImage(const Canvas& page);

// The one-bit pixels of a page surface (a MonoPage, or the page of a RecordedPage); null for
// any other surface.
const MonoPage* monoPageOf(const Canvas* surface);

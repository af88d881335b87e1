#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A drawing surface with the semantics of a GDI device context: charts, print pages and owner-drawn
// controls draw through it without knowing what lies underneath (an off-screen image, a widget
// being painted, a page in memory).
//
// Conventions, as in GDI:
// - rectangles exclude their right and bottom edges;
// - a line drawn from A to B sets every pixel of the segment except B itself;
// - the surface keeps a current pen, brush, text colour, text background mode, font, clip
//   rectangle and current position; selecting a pen, brush or font returns the previous one so the
//   caller can put it back.

// A colour laid out as 0x00BBGGRR.
using Colour = std::uint32_t;

constexpr Colour rgb(int red, int green, int blue) {
    return static_cast<Colour>(red & 0xff) | (static_cast<Colour>(green & 0xff) << 8) |
           (static_cast<Colour>(blue & 0xff) << 16);
}
constexpr int redOf(Colour c) {
    return static_cast<int>(c & 0xff);
}
constexpr int greenOf(Colour c) {
    return static_cast<int>((c >> 8) & 0xff);
}
constexpr int blueOf(Colour c) {
    return static_cast<int>((c >> 16) & 0xff);
}

constexpr Colour Black = rgb(0, 0, 0);
constexpr Colour White = rgb(255, 255, 255);
// What pixel() answers for a position it cannot read.
constexpr Colour InvalidColour = 0xffffffffu;

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool isEmpty() const { return right <= left || bottom <= top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    // The common part of both rectangles; empty (all zero) when they do not overlap.
    Rect intersected(const Rect& other) const;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum PenStyle : int { SolidPen = 0, NullPen = 1 };

struct Pen {
    PenStyle style = SolidPen;
    Colour colour = Black;
    int width = 1; // pixels

    static Pen solid(Colour colour, int width = 1) { return Pen{SolidPen, colour, width}; }
    static Pen none() { return Pen{NullPen, Black, 1}; }
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum BrushStyle : int { SolidBrush = 0, HollowBrush = 1 };

struct Brush {
    BrushStyle style = SolidBrush;
    Colour colour = White;

    static Brush solid(Colour colour) { return Brush{SolidBrush, colour}; }
    static Brush hollow() { return Brush{HollowBrush, White}; }
    friend bool operator==(const Brush&, const Brush&) = default;
};

// How drawText places a text in its rectangle: one horizontal and one vertical choice, optionally
// combined with TextWordWrap (lines broken at word boundaries to fit the width) or TextNoClip (the
// text may spill out of the rectangle; otherwise it is clipped to it). TextVCentre lays the text
// out on a single line.
enum TextFormat : unsigned {
    TextLeft = 0,
    TextTop = 0,
    TextHCentre = 1u << 0,
    TextVCentre = 1u << 1,
    TextWordWrap = 1u << 2,
    TextNoClip = 1u << 3,
};
constexpr TextFormat operator|(TextFormat a, TextFormat b) {
    return static_cast<TextFormat>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

enum TextBackground : int { OpaqueTextBackground = 0, TransparentTextBackground = 1 };

// A font as GDI describes one. A positive height is the cell height in pixels (ascent plus
// descent), a negative height the character height in pixels, 0 the surface's stock height. An
// empty face with height 0 is the surface's stock font. Weight 400 is normal, 700 bold, 900 heavy.
struct FontSpec {
    std::string face;
    int height = 0;
    int weight = 400;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// The height of a font of the given size in points on a surface of the given resolution.
constexpr int pointFontHeight(int points, int pixelsPerInch) {
    return -(points * pixelsPerInch / 72);
}

struct TextMetrics {
    int averageCharWidth = 0;
    int height = 0; // character cell height
};

// What a surface drew, for the automation interface: every text with the rectangle it was drawn
// into, and every pen line (lineTo and polyline segments), in drawing order.
struct DrawnText {
    std::string text;
    Rect rect;
    friend bool operator==(const DrawnText&, const DrawnText&) = default;
};
struct DrawnLine {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const DrawnLine&, const DrawnLine&) = default;
};
struct DrawLog {
    std::vector<DrawnText> texts;
    std::vector<DrawnLine> lines;
    void clear() {
        texts.clear();
        lines.clear();
    }
};

class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas();

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual int pixelsPerInchX() const { return 96; }
    virtual int pixelsPerInchY() const { return 96; }

    // Pixels. Positions outside the surface or the clip rectangle are left alone; pixel() answers
    // InvalidColour for them and on surfaces that cannot be read back.
    virtual void setPixel(int x, int y, Colour colour) = 0;
    virtual Colour pixel(int x, int y) const = 0;
    // Fills the rectangle (right and bottom excluded) with a solid colour; the pen is not used.
    virtual void fillRect(const Rect& rect, Colour colour) = 0;
    // A rectangle outlined with the current pen (inside the rectangle) and filled inside the
    // outline with the current brush. With the null pen the filled area is one pixel smaller to
    // the right and bottom.
    virtual void drawRectangle(const Rect& rect) = 0;

    // Lines with the current pen. lineTo draws from the current position to (x, y), leaving the
    // end point unset, and makes (x, y) the current position. polyline draws from point to point in
    // the same way and neither uses nor changes the current position.
    void moveTo(int x, int y) { m_position = Point{x, y}; }
    void lineTo(int x, int y);
    void drawLine(int x1, int y1, int x2, int y2) {
        moveTo(x1, y1);
        lineTo(x2, y2);
    }
    void polyline(const std::vector<Point>& points);
    Point currentPosition() const { return m_position; }
    // A dotted line in the colour, three pixels on and two off, walking first the horizontal
    // then the vertical extent; the end point is never set. Pixel surfaces set the pixels one by
    // one; surfaces that keep vectors (paper) draw it as one dashed line.
    virtual void drawDottedLine(int x1, int y1, int x2, int y2, Colour colour);

    Pen selectPen(const Pen& pen);
    const Pen& pen() const { return m_pen; }
    Brush selectBrush(const Brush& brush);
    const Brush& brush() const { return m_brush; }

    // Texts. A new surface draws black text on an opaque white background in its stock font.
    void setTextColour(Colour colour) { m_textColour = colour; }
    Colour textColour() const { return m_textColour; }
    void setTextBackground(TextBackground mode) { m_textBackground = mode; }
    TextBackground textBackground() const { return m_textBackground; }
    void setBackgroundColour(Colour colour) { m_backgroundColour = colour; }
    Colour backgroundColour() const { return m_backgroundColour; }
    FontSpec selectFont(const FontSpec& font);
    const FontSpec& font() const { return m_font; }
    virtual TextMetrics textMetrics() const = 0;
    void drawText(const std::string& text, const Rect& rect, TextFormat format);
    // The rectangle the text would occupy when drawn into rect: same left and top, the width of
    // its widest line and the height of all its lines (wrapped lines break at rect's width).
    virtual Rect measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const = 0;

    // Every later drawing is limited to the rectangle (in surface coordinates) until clearClip.
    void setClipRect(const Rect& rect) { m_clip = rect; }
    void clearClip() { m_clip.reset(); }
    const std::optional<Rect>& clipRect() const { return m_clip; }

    // Plain pixel copies from another surface: the whole of it, or one area of it, with its
    // top-left corner placed at (dstX, dstY).
    void copyFrom(const Canvas& source, int dstX, int dstY) {
        copyArea(source, Rect{0, 0, source.width(), source.height()}, dstX, dstY);
    }
    virtual void copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) = 0;

    // A new off-screen surface of the given size in the same pixel format and resolution, in the
    // initial state (pixels unspecified until drawn).
    virtual std::unique_ptr<Canvas> createCompatible(int width, int height) const = 0;

    // Attaches a log that records the texts and lines drawn from now on; nullptr detaches it. The
    // log is not owned.
    void setDrawLog(DrawLog* log) { m_log = log; }
    DrawLog* drawLog() const { return m_log; }

protected:
    // One line segment with the current pen, end point excluded.
    virtual void drawSegment(int x1, int y1, int x2, int y2) = 0;
    // The text in the current font, text colour and background mode, clipped as format says.
    virtual void renderText(const std::string& text, const Rect& rect, TextFormat format) = 0;
    // Called after a new font has been selected.
    virtual void fontChanged() {}

private:
    Pen m_pen;
    Brush m_brush;
    Colour m_textColour = Black;
    Colour m_backgroundColour = White;
    TextBackground m_textBackground = OpaqueTextBackground;
    FontSpec m_font;
    std::optional<Rect> m_clip;
    Point m_position;
    DrawLog* m_log = nullptr;
};

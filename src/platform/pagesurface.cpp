/*
 * Draws pages in two forms: as one-bit pixels in memory and as vectors through a QPainter on a
 * printer or PDF. On the one-bit page a text is first drawn into an 8-bit scratch image, packed
 * into a one-bit mask and then merged into the page's rows; masks of clipped texts are kept for
 * reuse. The recording page draws each step on an inner one-bit page and stores it as a closure
 * with the state it was drawn in. Those closures are later run in order against another surface,
 * which is how the PDF gets its vectors. Pen, brush, colours and clip reach the inner page just
 * before each step, the font as soon as it changes.
 */
#include "platform/pagesurface.h"

#include "domain/core/valuehelpers.h"
#include "platform/imagecanvas.h"
#include "platform/qtdrawing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

using namespace qtdrawing;

// MonoPage

namespace {

// Sets or clears the bits x1 .. x2 - 1 of one row of a one-bit image.
void setBits(uchar* row, int x1, int x2, bool dark) {
    // Pixel x lives in byte x / 8, with the leftmost pixel in the top bit. For x1 = 3 and x2 = 21,
    // bits 3 to 7 are set singly, byte 1 is filled whole, and bits 16 to 20 are set singly.
    // Nothing happens when x1 >= x2.
    int x = x1;
    // Leading bits up to a byte boundary, whole bytes, trailing bits.
    while (x < x2 && (x & 7)) {
        dark ? row[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7))
             : row[x >> 3] &= static_cast<uchar>(~(0x80 >> (x & 7)));
        ++x;
    }
    // Here x is either on a byte boundary or has already reached x2, so the fill cannot touch bits
    // before x1.
    if (x2 - x >= 8) {
        const int bytes = (x2 - x) / 8;
        std::fill(row + (x >> 3), row + (x >> 3) + bytes, dark ? uchar(0xff) : uchar(0));
        x += bytes * 8;
    }
    while (x < x2) {
        dark ? row[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7))
             : row[x >> 3] &= static_cast<uchar>(~(0x80 >> (x & 7)));
        ++x;
    }
}

// A clipped text is drawn over its whole clipped rectangle when that is no larger than this,
// which costs less than laying the text out once more to find its box.
constexpr int kSmallTextArea = 128 * 128;
// Each byte's bits in the opposite order.
constexpr std::array<uchar, 256> kReversedBits = [] {
    // Built at compile time; bit n moves to bit 7 - n, so 0x01 becomes 0x80 and 0x06 becomes 0x60.
    std::array<uchar, 256> table{};
    for (unsigned v = 0; v < 256; ++v) {
        unsigned r = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (v & (1u << bit))
                r |= 0x80u >> bit;
        table[v] = static_cast<uchar>(r);
    }
    return table;
}();

// Texts a page keeps drawn; past that many it starts again.
constexpr std::size_t kKeptTexts = 512;

// A text of printable ASCII: one line in the page's own font, drawn the same from its baseline.
bool isPlainLine(const QString& text) {
    // A newline, a tab, a character past 0x7e or an '&' sends the text to Qt's full layout
    // instead. An empty text counts as plain.
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'&')
            return false;
    return true;
}

} // namespace

// m_fontMetrics starts from a default font only because it needs one to be constructed;
// fontChanged() at the end puts the real values in place.
MonoPage::MonoPage(int width, int height, int pixelsPerInch)
    : m_bits(std::max(0, width), std::max(0, height), QImage::Format_Mono), m_pixelsPerInch(pixelsPerInch),
      m_fontMetrics(m_font) {
    // The table gives index 0 white and index 1 black, so a set bit means black throughout this
    // class.
    m_bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // Rounded to the nearest whole dot: 96 / 0.0254 is 3779.5, stored as 3780. It has to be set
    // before fontChanged(), which hands m_bits to the font code as the device to measure for.
    const int dotsPerMetre = static_cast<int>(pixelsPerInch / 0.0254 + 0.5);
    m_bits.setDotsPerMeterX(dotsPerMetre);
    m_bits.setDotsPerMeterY(dotsPerMetre);
    m_bits.fill(1);
    fontChanged();
}

// Defined here because the header only declares QPainter. Members go in reverse order of
// declaration, so the scratch painter ends before the image it paints on is destroyed.
MonoPage::~MonoPage() = default;

Colour MonoPage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_bits.width() || y >= m_bits.height()) {
        return InvalidColour;
    }
    const uchar* row = m_bits.constScanLine(y);
    return (row[x >> 3] & (0x80 >> (x & 7))) ? Black : White;
}

// There is no bounds check: the caller must pass a row and columns that lie on the page.
void MonoPage::fillSpan(int y, int x1, int x2, Colour colour) {
    setBits(m_bits.scanLine(y), x1, x2, reducedToMono(colour) == Black);
}

TextMetrics MonoPage::textMetrics() const {
    return m_metrics;
}

Rect MonoPage::measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const {
    return textRect(m_fontMetrics, text, rect, format);
}

// Only the size and resolution carry over; the new page starts all black and does not take this
// page's font, pen or clip.
std::unique_ptr<Canvas> MonoPage::createCompatible(int width, int height) const {
    return std::make_unique<MonoPage>(width, height, m_pixelsPerInch);
}

QPainter& MonoPage::scratchPainter(int width, int height) {
    // Rows are read eight pixels at a time: the columns up to the next eighth are kept clear.
    const int paddedWidth = (width + 7) & ~7;
    if (m_scratch.width() < paddedWidth || m_scratch.height() < height) {
        // The painter is open on m_scratch and must be gone before the image is replaced.
        m_scratchPainter.reset();
        // Each dimension keeps the larger of old and new, so alternating wide and tall texts soon
        // stop reallocating. After 300 x 20, a request for 100 x 50 gives 304 x 50.
        m_scratch = QImage(std::max(paddedWidth, m_scratch.width()), std::max(height, m_scratch.height()),
                           QImage::Format_Alpha8);
        m_scratch.setDotsPerMeterX(m_bits.dotsPerMeterX());
        m_scratch.setDotsPerMeterY(m_bits.dotsPerMeterY());
    }
    // Only the area about to be used is cleared; pixels beyond it may still hold earlier texts and
    // must not be read.
    uchar* bits = m_scratch.bits();
    const qsizetype stride = m_scratch.bytesPerLine();
    for (int y = 0; y < height; ++y)
        std::memset(bits + y * stride, 0, static_cast<std::size_t>(paddedWidth));
    if (!m_scratchPainter) {
        m_scratchPainter = std::make_unique<QPainter>(&m_scratch);
        m_scratchPainter->setRenderHint(QPainter::Antialiasing, false);
        m_scratchPainter->setRenderHint(QPainter::TextAntialiasing, false);
        m_scratchPainter->setPen(Qt::black);
        m_scratchFontSet = false;
    }
    if (!m_scratchFontSet) {
        m_scratchPainter->setFont(m_font); // a font set anew costs a look-up of its engine
        m_scratchFontSet = true;
    }
    // The last text left its translation on the painter. It is reset before the clip is set,
    // because a clip is given in the painter's current coordinates. The clip stops at width, not
    // at the padded width, so for 13 columns the columns 13 to 15 stay zero in the last mask byte.
    m_scratchPainter->resetTransform();
    m_scratchPainter->setClipRect(0, 0, width, height);
    return *m_scratchPainter;
}

void MonoPage::drawTextMask(const QString& shown, const Rect& rect, int alignment, const Rect& area,
                            int originX, int originY, TextMask& mask) {
    const int width = area.width();
    const int height = area.height();
    {
        QPainter& painter = scratchPainter(width, height);
        // Moves the page position of area's corner to the scratch image's corner, so the text can
        // be drawn with its page coordinates.
        painter.translate(-area.left, -area.top);
        // The short way draws one line from its baseline, so it is taken only for exactly left and
        // top alignment with no further flags such as wrapping, and for text without line breaks.
        if (alignment == (Qt::AlignLeft | Qt::AlignTop) && isPlainLine(shown))
            painter.drawText(QPointF(rect.left, rect.top + m_ascent),
                             shown); // the same, without line breaking
        else
            painter.drawText(toQRect(rect), alignment, shown);
    }
    // One bit a pixel, first pixel in the top bit, as on the page: a pixel is covered when its
    // coverage is at least half.
    mask.left = area.left - originX;
    // A box that starts above or left of the origin gets negative offsets: an area at 36 with its
    // origin at 40 is kept as -4.
    mask.top = area.top - originY;
    mask.width = width;
    mask.height = height;
    mask.rowBytes = (width + 7) / 8;
    mask.bits.assign(static_cast<std::size_t>(mask.rowBytes) * static_cast<std::size_t>(height), 0);
    const uchar* scratch = m_scratch.constBits();
    const qsizetype stride = m_scratch.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const uchar* row = scratch + y * stride;
        uchar* out = mask.bits.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.rowBytes);
        for (int b = 0; b < mask.rowBytes; ++b) {
            // Loaded little-endian, pixel k has its top bit at 8k + 7. The multiplication brings
            // it to bit 56 + k without any carries, and the shift leaves it at bit k. That puts
            // the first pixel lowest, so the table turns the byte round: pixels 0 and 2 covered
            // give 0x05, then 0xa0.
            std::uint64_t eight;
            // The read ends at most at column 8 * rowBytes, which is the padded width that
            // scratchPainter() allocated and cleared. memcpy makes the load independent of
            // alignment.
            std::memcpy(&eight, row + 8 * b, sizeof eight);
            // The top bits of the eight bytes gathered into one byte, the first pixel's highest.
            out[b] = kReversedBits[((eight & 0x8080808080808080ULL) * 0x0002040810204081ULL) >> 56];
        }
    }
}

Rect MonoPage::textReach(const QString& shown, const Rect& rect, int alignment) const {
    // The laid-out box and a margin for the glyphs' overhang.
    const QRect laidOut = m_fontMetrics.boundingRect(toQRect(rect), alignment, shown);
    // Half a line's height, but at least 4 pixels: 7 for a height of 15, 4 for a height of 6.
    const int margin = std::max(4, m_metrics.height / 2);
    // QRect::right() and bottom() name the last pixel inside, while Rect ends one past it, hence
    // the + 1.
    return Rect{laidOut.left() - margin, laidOut.top() - margin, laidOut.right() + 1 + margin,
                laidOut.bottom() + 1 + margin};
}

// The returned reference stays good until a later call empties the store, so use it at once. The
// page's clip plays no part here: a text first drawn half hidden still leaves a complete mask for
// the next use.
const MonoPage::TextMask& MonoPage::clippedTextMask(const std::string& text, const Rect& rect,
                                                    TextFormat format) {
    // A clipped text sets the same pixels of its box wherever the box lies: kept by what decides
    // them, it is drawn once however often it recurs, as a table's dates and values do.
    const FontSpec& pageFont = font();
    // The rectangle's position is left out on purpose, and its size is in because alignment and
    // wrapping depend on it. As the font is part of the key, a font change need not empty the
    // store.
    std::string key;
    key.reserve(text.size() + pageFont.face.size() + 48);
    key.append(text).append(1, '\0').append(pageFont.face).append(1, '\0');
    // The comma after each number keeps neighbours apart: 1 then 23 would otherwise read the same
    // as 12 then 3.
    for (int value :
         {pageFont.height, pageFont.weight, static_cast<int>(format), rect.width(), rect.height()})
        key.append(formatInteger(value)).append(1, ',');
    if (const auto found = m_textMasks.find(key); found != m_textMasks.end())
        return found->second;
    // Done after the lookup and before the insertion, so a kept text is still found when the store
    // is full and the new entry survives the clearing.
    if (m_textMasks.size() >= kKeptTexts)
        m_textMasks.clear();
    TextMask& mask = m_textMasks[key];
    // The part of the box its letters can reach: a small box as it stands.
    const QString shown = QString::fromStdString(text);
    const int alignment = qtAlignment(format);
    Rect area = rect;
    // The limit is 16384 pixels: a 200 x 16 cell (3200) is drawn whole, a 600 x 400 box (240000)
    // is narrowed first. The product is taken in 64 bits so that large sides cannot overflow it.
    if (static_cast<long long>(rect.width()) * rect.height() > kSmallTextArea)
        area = rect.intersected(textReach(shown, rect, alignment));
    // With nothing to draw, the entry stays an empty mask, which applyTextMask() turns away at
    // once. It is kept like the others, so the layout is not repeated.
    if (!area.isEmpty())
        drawTextMask(shown, rect, alignment, area, rect.left, rect.top, mask);
    return mask;
}

void MonoPage::applyTextMask(const TextMask& mask, int originX, int originY, const Rect& clip, Colour ink) {
    const int left = originX + mask.left;
    const int top = originY + mask.top;
    // Columns and rows to change, in page coordinates with exclusive ends; the clip must lie on
    // the page, as nothing below checks the bounds again.
    const int x1 = std::max(left, clip.left);
    const int x2 = std::min(left + mask.width, clip.right);
    const int y1 = std::max(top, clip.top);
    const int y2 = std::min(top + mask.height, clip.bottom);
    if (x1 >= x2 || y1 >= y2)
        return;
    const bool dark = reducedToMono(ink) == Black;
    const int firstByte = (x1 - left) / 8;
    const int lastByte = (x2 - 1 - left) / 8;
    // The remainder is made positive for a box starting left of the page: for left = -3 the shift
    // is 5 and mask byte 0 belongs to page byte -1. Since left - shift is a multiple of 8, the
    // division below is exact.
    const int shift = ((left % 8) + 8) % 8;   // where a mask byte's first pixel falls in a page byte
    const int pageByte0 = (left - shift) / 8; // the page byte of mask byte 0's first pixel
    uchar* page = m_bits.bits();
    const qsizetype stride = m_bits.bytesPerLine();
    for (int y = y1; y < y2; ++y) {
        const uchar* in =
            mask.bits.data() + static_cast<std::size_t>(y - top) * static_cast<std::size_t>(mask.rowBytes);
        uchar* out = page + y * stride;
        for (int b = firstByte; b <= lastByte; ++b) {
            unsigned bits = in[b];
            // Uncovered pixels are not written at all, so whatever lies behind the letters stays.
            if (bits == 0)
                continue;
            // Pixels of this byte outside the clipped columns are left alone.
            const int pixel0 = left + 8 * b;
            // If three pixels lie before x1, 0xff >> 3 = 0x1f keeps the last five.
            if (pixel0 < x1)
                bits &= 0xffu >> (x1 - pixel0);
            // If only three pixels lie before x2, 0xff00 >> 3 has the low byte 0xe0, which keeps
            // the first three.
            if (pixel0 + 8 > x2)
                bits &= (0xff00u >> (x2 - pixel0)) & 0xffu;
            const int d = pageByte0 + b;
            // One mask byte straddles two page bytes unless shift is 0. With left = 13, shift is 5
            // and byte 0 starts in page byte 1: bits 0x81 give high 0x04 there (pixel 13) and low
            // 0x08 in page byte 2 (pixel 20).
            const unsigned high = bits >> shift;
            const unsigned low = (bits << (8 - shift)) & 0xffu;
            // The test for zero also guards the row's start: the byte before it would receive only
            // pixels that the clip has already cleared.
            if (high)
                dark ? out[d] |= static_cast<uchar>(high) : out[d] &= static_cast<uchar>(~high);
            // Likewise, a low part without pixels is skipped, so the byte after the row's last one
            // is not touched.
            if (shift && low)
                dark ? out[d + 1] |= static_cast<uchar>(low) : out[d + 1] &= static_cast<uchar>(~low);
        }
    }
}

void MonoPage::renderText(const std::string& text, const Rect& rect, TextFormat format) {
    const Rect drawable = drawableArea();
    const Rect clip = (format & TextNoClip) ? drawable : drawable.intersected(rect);
    if (clip.isEmpty()) {
        return;
    }
    // The background goes on first, over the measured text box rather than the whole rectangle,
    // since the mask sets only the letters' own pixels.
    if (textBackground() == OpaqueTextBackground) {
        const Rect box = measureTextRect(text, rect, format).intersected(clip);
        for (int y = box.top; y < box.bottom; ++y) {
            fillSpan(y, box.left, box.right, backgroundColour());
        }
    }
    // The text is drawn as a mask over the part of the page its letters can reach; the pixels it
    // covers are then set within the clipped area.
    if (!(format & TextNoClip)) {
        // The position enters only here, which lets one kept mask serve equal cells anywhere on
        // the page.
        applyTextMask(clippedTextMask(text, rect, format), rect.left, rect.top, clip, textColour());
        return;
    }
    const QString shown = QString::fromStdString(text);
    const int alignment = qtAlignment(format);
    // An unclipped text may spill out of rect, so its mask covers what it can reach of the
    // drawable area. That depends on the position, so this mask is not kept.
    const Rect area = clip.intersected(textReach(shown, rect, alignment));
    if (area.isEmpty())
        return;
    // With the origin at 0, 0 the mask's offsets are page coordinates.
    TextMask spilling;
    drawTextMask(shown, rect, alignment, area, 0, 0, spilling);
    applyTextMask(spilling, 0, 0, clip, textColour());
}

// m_font comes first, as the metrics are derived from it. The scratch painter is only marked here
// and takes the new font at the next text that has to be drawn.
void MonoPage::fontChanged() {
    m_font = qtFontFor(font(), &m_bits);
    m_fontMetrics = QFontMetrics(m_font, &m_bits);
    m_scratchFontSet = false;
    m_metrics = TextMetrics{m_fontMetrics.averageCharWidth(), m_fontMetrics.height()};
    m_ascent = QFontMetricsF(m_font, &m_bits).ascent();
}

// PaperCanvas

PaperCanvas::PaperCanvas(QPainter& painter, int pagePixelsPerInch, PaperColours colours)
    : m_painter(painter), m_width(painter.device() ? painter.device()->width() : 0),
      m_height(painter.device() ? painter.device()->height() : 0),
      m_pixelsPerInchX(painter.device() ? painter.device()->logicalDpiX() : 96),
      m_pixelsPerInchY(painter.device() ? painter.device()->logicalDpiY() : 96),
      m_penScale(pagePixelsPerInch > 0
                     ? std::max(1.0, (m_pixelsPerInchX + m_pixelsPerInchY) / (2.0 * pagePixelsPerInch))
                     : 1.0),
      m_colours(colours) {
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    m_font = qtFontFor(font(), m_painter.device());
}

QColor PaperCanvas::ink(Colour colour) const {
    return toQColor(m_colours == PaperColours::BlackAndWhite ? reducedToMono(colour) : colour);
}

// A width of 0 counts as 1. On a 600 dpi device with a page of 96, the scale is 1200 / 192 = 6.25,
// so a pen of 2 becomes 12.5 device pixels.
qreal PaperCanvas::penWidth(int width) const {
    return std::max(1, width) * m_penScale;
}

// renderText() leaves its own narrower clip on the painter, so the other drawing methods have to
// call this before they draw.
void PaperCanvas::applyClip() {
    if (clipRect()) {
        m_painter.setClipRect(toQRect(*clipRect()));
    } else {
        m_painter.setClipping(false);
    }
}

void PaperCanvas::setPixel(int x, int y, Colour colour) {
    fillRect(Rect{x, y, x + 1, y + 1}, colour);
}

void PaperCanvas::fillRect(const Rect& rect, Colour colour) {
    if (rect.isEmpty()) {
        return;
    }
    applyClip();
    m_painter.fillRect(toQRect(rect), ink(colour));
}

void PaperCanvas::drawRectangle(const Rect& rect) {
    // Corners may come in either order.
    const Rect r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                 std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    if (r.isEmpty()) {
        return;
    }
    applyClip();
    Rect inside = r;
    if (pen().style == NullPen) {
        // Without an outline the last column and row stay unpainted: a rectangle from 0 to 10 is
        // filled from 0 to 9, exclusive.
        inside.right -= 1;
        inside.bottom -= 1;
    } else {
        // The outline lies inside the rectangle, as one stroked path; one too wide for the
        // rectangle covers all of it.
        const int t = std::max(1, qRound(penWidth(pen().width)));
        if (2 * t >= r.width() || 2 * t >= r.height()) {
            m_painter.fillRect(toQRect(r), ink(pen().colour));
            return;
        }
        QPen outline(ink(pen().colour));
        outline.setWidth(t);
        outline.setJoinStyle(Qt::MiterJoin);
        m_painter.setPen(outline);
        m_painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the path is moved in by half the width. For sides at
        // 0 and 100 and t = 6, the path runs from 3 to 97, the ink covers 0 to 6 and 94 to 100,
        // and the brush fills 6 to 94.
        const qreal half = t / 2.0;
        m_painter.drawRect(QRectF(r.left + half, r.top + half, r.width() - t, r.height() - t));
        inside = Rect{r.left + t, r.top + t, r.right - t, r.bottom - t};
    }
    if (brush().style == SolidBrush && !inside.isEmpty()) {
        m_painter.fillRect(toQRect(inside), ink(brush().colour));
    }
}

void PaperCanvas::drawSegment(int x1, int y1, int x2, int y2) {
    // A segment without length draws nothing; with round caps it would otherwise leave a dot.
    if (pen().style == NullPen || (x1 == x2 && y1 == y2)) {
        return;
    }
    applyClip();
    const qreal width = penWidth(pen().width);
    QPen line(ink(pen().colour));
    line.setWidthF(width);
    // A one-pixel line covers the same pixels as on a page in memory; a wider one is rounded at
    // its ends, so that the segments of a curve join as on the page.
    line.setCapStyle(width > 1.0 ? Qt::RoundCap : Qt::FlatCap);
    line.setJoinStyle(Qt::RoundJoin);
    m_painter.setPen(line);
    // The given point marks the pen's top left, not its middle: with a width of 6.25, x = 100 puts
    // the ink from 100 to 106.25.
    const qreal centre = width / 2;
    m_painter.drawLine(QPointF(x1 + centre, y1 + centre), QPointF(x2 + centre, y2 + centre));
}

void PaperCanvas::drawDottedLine(int x1, int y1, int x2, int y2, Colour colour) {
    if (x1 == x2 && y1 == y2) {
        return;
    }
    applyClip();
    // Three page pixels on and two off, in the width of one.
    const qreal width = penWidth(1);
    QPen dots(ink(colour));
    dots.setWidthF(width);
    dots.setCapStyle(Qt::FlatCap);
    // Qt counts dashes in pen widths, so the pattern scales with the pen: at 6.25 it is 18.75
    // device pixels on and 12.5 off.
    dots.setDashPattern({3, 2});
    m_painter.setPen(dots);
    const qreal centre = width / 2;
    m_painter.drawLine(QPointF(x1 + centre, y1 + centre), QPointF(x2 + centre, y2 + centre));
}

TextMetrics PaperCanvas::textMetrics() const {
    const QFontMetrics metrics(m_font, m_painter.device());
    return TextMetrics{metrics.averageCharWidth(), metrics.height()};
}

Rect PaperCanvas::measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const {
    return textRect(QFontMetrics(m_font, m_painter.device()), text, rect, format);
}

void PaperCanvas::copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) {
    const Rect src = sourceArea.intersected(Rect{0, 0, source.width(), source.height()});
    if (src.isEmpty()) {
        return;
    }
    // Pixel sources become one image.
    QImage image(src.width(), src.height(), QImage::Format_RGB32);
    // Source pixels that report InvalidColour stay white.
    image.fill(Qt::white);
    for (int y = src.top; y < src.bottom; ++y) {
        for (int x = src.left; x < src.right; ++x) {
            const Colour c = source.pixel(x, y);
            if (c != InvalidColour) {
                image.setPixel(x - src.left, y - src.top, ink(c).rgb());
            }
        }
    }
    applyClip();
    // Whatever was cut off the source's left or top shifts the target by as much: an area starting
    // at -5 copied to 100 is drawn from 105.
    m_painter.drawImage(QPoint(dstX + src.left - sourceArea.left, dstY + src.top - sourceArea.top), image);
}

std::unique_ptr<Canvas> PaperCanvas::createCompatible(int width, int height) const {
    return std::make_unique<ImageCanvas>(width, height, PixelFormat::Rgb32, m_pixelsPerInchX);
}

void PaperCanvas::renderText(const std::string& text, const Rect& rect, TextFormat format) {
    Rect clip = (format & TextNoClip) ? Rect{0, 0, m_width, m_height} : rect;
    if (clipRect()) {
        clip = clip.intersected(*clipRect());
    }
    if (clip.isEmpty()) {
        return;
    }
    // Set directly instead of through applyClip(), because the text is also held within its
    // rectangle unless TextNoClip is given.
    m_painter.setClipRect(toQRect(clip));
    m_painter.setFont(m_font);
    m_painter.setPen(ink(textColour()));
    if (textBackground() == OpaqueTextBackground) {
        m_painter.setBackgroundMode(Qt::OpaqueMode);
        m_painter.setBackground(ink(backgroundColour()));
    } else {
        // The mode persists on the painter, so it has to be switched back after an opaque text.
        m_painter.setBackgroundMode(Qt::TransparentMode);
    }
    m_painter.drawText(toQRect(rect), qtAlignment(format), QString::fromStdString(text));
}

void PaperCanvas::fontChanged() {
    m_font = qtFontFor(font(), m_painter.device());
}

int screenPixelsPerInch() {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) {
        return 96;
    }
    bool zoomed = false;
    // An unset or unreadable variable fails the conversion and counts as no zoom.
    double zoom = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&zoomed);
    if (!zoomed || zoom <= 0) {
        zoom = 1.0;
    }
    // With a logical 96, a pixel ratio of 2 and a zoom of 2 the result is 96; a ratio of 1.25
    // without zoom gives 120.
    const int dpi = qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio() / zoom);
    return dpi > 0 ? dpi : 96;
}

bool writePagePdf(const MonoPage& page, const std::string& path) {
    QPdfWriter writer(QString::fromStdString(path));
    const int dpi = page.pixelsPerInchX() > 0 ? page.pixelsPerInchX() : 96;
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("Quorin"));
    // A point is 1/72 inch: 794 x 1123 pixels at 96 give 595.5 x 842.25 points. ExactMatch keeps
    // that size from being swapped for a nearby standard one.
    const QSizeF points(page.width() * 72.0 / dpi, page.height() * 72.0 / dpi);
    if (!writer.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)))) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    painter.drawImage(QPoint(0, 0), page.bits());
    return painter.end();
}

// The result points into the surface and lives no longer than it does. A null surface gives null.
const MonoPage* monoPageOf(const Canvas* surface) {
    if (const auto* recorded = dynamic_cast<const RecordedPage*>(surface)) {
        return &recorded->page();
    }
    return dynamic_cast<const MonoPage*>(surface);
}

QImage pageImage(const Canvas& page) {
    if (const MonoPage* mono = monoPageOf(&page)) {
        return mono->bits().convertToFormat(QImage::Format_RGB32);
    }
    if (const auto* image = dynamic_cast<const ImageCanvas*>(&page)) {
        return image->image();
    }
    // Any other surface is read pixel by pixel; where it has no readable colour, the image is
    // white.
    QImage image(std::max(0, page.width()), std::max(0, page.height()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Colour c = page.pixel(x, y);
            image.setPixel(x, y,
                           c == InvalidColour ? qRgb(255, 255, 255) : qRgb(redOf(c), greenOf(c), blueOf(c)));
        }
    }
    return image;
}

// RecordedPage

RecordedPage::RecordedPage(int width, int height, int pixelsPerInch) : m_page(width, height, pixelsPerInch) {
    // sync() does not pass the font on, so the inner page is given it here and in fontChanged().
    // Measuring is forwarded to that page and needs the right font even before anything is drawn.
    m_page.selectFont(font());
}

RecordedPage::~RecordedPage() = default;

void RecordedPage::sync() {
    m_page.selectPen(pen());
    m_page.selectBrush(brush());
    m_page.setTextColour(textColour());
    m_page.setTextBackground(textBackground());
    m_page.setBackgroundColour(backgroundColour());
    if (clipRect()) {
        m_page.setClipRect(*clipRect());
    } else {
        m_page.clearClip();
    }
}

// The state is copied now, so later changes to pen, clip or font do not alter steps already kept.
// The list only grows; steps that are painted over stay in it.
void RecordedPage::record(std::function<void(Canvas&)> draw) {
    State state{pen(), brush(), textColour(), textBackground(), backgroundColour(), clipRect(), font()};
    m_record.push_back([state = std::move(state), draw = std::move(draw)](Canvas& paper) {
        paper.selectPen(state.pen);
        paper.selectBrush(state.brush);
        paper.setTextColour(state.textColour);
        paper.setTextBackground(state.textBackground);
        paper.setBackgroundColour(state.backgroundColour);
        if (state.clip) {
            paper.setClipRect(*state.clip);
        } else {
            paper.clearClip();
        }
        // Selecting a font makes the target look it up again, so it is skipped while the font
        // stays the same.
        if (!(paper.font() == state.font)) {
            paper.selectFont(state.font);
        }
        draw(paper);
    });
}

void RecordedPage::setPixel(int x, int y, Colour colour) {
    sync();
    m_page.setPixel(x, y, colour);
    record([=](Canvas& paper) { paper.setPixel(x, y, colour); });
}

void RecordedPage::fillRect(const Rect& rect, Colour colour) {
    sync();
    m_page.fillRect(rect, colour);
    // Kept only as far as it lies on the page: on 800 x 600, a fill from -10 to 2000 both ways is
    // stored as 0, 0, 800, 600.
    const Rect onPage = rect.intersected(Rect{0, 0, width(), height()});
    record([=](Canvas& paper) { paper.fillRect(onPage, colour); });
}

void RecordedPage::drawRectangle(const Rect& rect) {
    sync();
    m_page.drawRectangle(rect);
    record([=](Canvas& paper) { paper.drawRectangle(rect); });
}

void RecordedPage::drawDottedLine(int x1, int y1, int x2, int y2, Colour colour) {
    sync();
    m_page.drawDottedLine(x1, y1, x2, y2, colour);
    record([=](Canvas& paper) { paper.drawDottedLine(x1, y1, x2, y2, colour); });
}

void RecordedPage::drawSegment(int x1, int y1, int x2, int y2) {
    sync();
    // drawSegment() is protected in the other surfaces, so both the page and the replay go through
    // the public drawLine().
    m_page.drawLine(x1, y1, x2, y2);
    record([=](Canvas& paper) { paper.drawLine(x1, y1, x2, y2); });
}

void RecordedPage::renderText(const std::string& text, const Rect& rect, TextFormat format) {
    sync();
    m_page.drawText(text, rect, format);
    // The closure holds its own copy of the text, so the caller's string may go.
    record([=](Canvas& paper) { paper.drawText(text, rect, format); });
}

void RecordedPage::fontChanged() {
    m_page.selectFont(font());
}

void RecordedPage::copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) {
    sync();
    m_page.copyArea(source, sourceArea, dstX, dstY);
    // A copy of pixels is kept as the pixels it left on the page.
    const Rect dst = Rect{dstX, dstY, dstX + sourceArea.width(), dstY + sourceArea.height()}.intersected(
        Rect{0, 0, width(), height()});
    // Reading back from the page frees the step from the source, which may change or vanish before
    // the replay. The pixels are held by a shared pointer because std::function needs a copyable
    // closure and MonoPage cannot be copied.
    auto pixels = std::make_shared<MonoPage>(dst.width(), dst.height(), pixelsPerInchX());
    pixels->copyArea(m_page, dst, 0, 0);
    record([=](Canvas& paper) { paper.copyFrom(*pixels, dst.left, dst.top); });
}

// Coordinates are passed unscaled, and the target is left with the last step's pen, colours, clip
// and font.
void RecordedPage::replay(Canvas& target) const {
    for (const auto& draw : m_record) {
        draw(target);
    }
}

bool RecordedPage::writePdf(const std::string& path) const {
    QPdfWriter writer(QString::fromStdString(path));
    // Using the page's own resolution makes one recorded pixel one device pixel, so the steps fit
    // without scaling.
    const int dpi = pixelsPerInchX() > 0 ? pixelsPerInchX() : 96;
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("Quorin"));
    const QSizeF points(width() * 72.0 / dpi, height() * 72.0 / dpi);
    if (!writer.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)))) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&writer)) {
        return false;
    }
    {
        // What the preview shows: the page's pixels are black and white, its pens as wide.
        PaperCanvas paper(painter, dpi, PaperColours::BlackAndWhite);
        // Writer and page share the same dpi, so the pen scale is 1 and pens keep their recorded
        // widths.
        for (const auto& draw : m_record) {
            draw(paper);
        }
    }
    return painter.end();
}

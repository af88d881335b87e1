/*
 * Turns canvas calls into QPainter calls on a device whose pixels may be much finer than the
 * page's. Positions and rectangles pass through unscaled, while pen widths are multiplied by a
 * factor fixed at construction. The drawing methods set the painter's clip afresh before they
 * paint, because renderText leaves a narrower one behind. The painter is borrowed and must outlive
 * the canvas.
 */
#include "platform/papercanvas.h"

#include "platform/imagecanvas.h"
#include "platform/qtdrawing.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

using namespace qtdrawing;

// The scale is the mean device resolution over the page's: 300 by 300 on a 96 page gives 600 / 192
// = 3.125, while a coarser device gives 1. The font is fetched here because a base constructor
// cannot reach this class's fontChanged.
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

qreal PaperCanvas::penWidth(int width) const {
    return std::max(1, width) * m_penScale;
}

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
    const Rect r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                 std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    if (r.isEmpty()) {
        return;
    }
    applyClip();
    Rect inside = r;
    if (pen().style == NullPen) {
        // Without an outline the fill stops one pixel short at the right and bottom: 0 to 10 fills
        // pixels 0 to 8.
        inside.right -= 1;
        inside.bottom -= 1;
    } else {
        // The outline lies inside the rectangle, as one stroked path; one too wide for the
        // rectangle covers all of it.
        const int t = std::max(1, qRound(penWidth(pen().width)));
        // With t = 3, a rectangle 6 high has no room between its edges, so the brush never shows.
        if (2 * t >= r.width() || 2 * t >= r.height()) {
            m_painter.fillRect(toQRect(r), ink(pen().colour));
            return;
        }
        QPen outline(ink(pen().colour));
        outline.setWidth(t);
        outline.setJoinStyle(Qt::MiterJoin);
        m_painter.setPen(outline);
        m_painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the path moves in by half of t: for 0 to 100 and t =
        // 3 it runs from 1.5 to 98.5, the outline paints 0 to 3 and 97 to 100, and the brush gets
        // 3 to 97.
        const qreal half = t / 2.0;
        m_painter.drawRect(QRectF(r.left + half, r.top + half, r.width() - t, r.height() - t));
        inside = Rect{r.left + t, r.top + t, r.right - t, r.bottom - t};
    }
    if (brush().style == SolidBrush && !inside.isEmpty()) {
        m_painter.fillRect(toQRect(inside), ink(brush().colour));
    }
}

void PaperCanvas::drawSegment(int x1, int y1, int x2, int y2) {
    // A round cap would turn a segment of no length into a dot.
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
    // Shifting by half the width keeps the stroke's near edge on the given coordinate: a vertical
    // line at x = 10, 3.125 wide, covers 10 to 13.125.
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
    // Qt counts dashes in pen widths, so at 3.125 they are 9.375 long with gaps of 6.25.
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
    // Pixels the source reports as InvalidColour stay white, which is the whole area when the
    // source is another PaperCanvas.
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
    // Where cropping took columns or rows off the start, the image moves by as many: an area
    // starting at -5 is drawn at dstX + 5.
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
    m_painter.setClipRect(toQRect(clip));
    m_painter.setFont(m_font);
    m_painter.setPen(ink(textColour()));
    if (textBackground() == OpaqueTextBackground) {
        m_painter.setBackgroundMode(Qt::OpaqueMode);
        m_painter.setBackground(ink(backgroundColour()));
    } else {
        m_painter.setBackgroundMode(Qt::TransparentMode);
    }
    // Layout uses the full rect, not the clip, so cropping does not shift centred text.
    m_painter.drawText(toQRect(rect), qtAlignment(format), QString::fromStdString(text));
}

// Measuring and drawing both use m_font, so it has to follow the selected font.
void PaperCanvas::fontChanged() {
    m_font = qtFontFor(font(), m_painter.device());
}

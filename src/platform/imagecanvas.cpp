/*
 * Implements two RasterCanvas surfaces: one writes into a QImage in memory, the other draws
 * through a QPainter already active on a device. The image surface keeps one set of coordinates at
 * every pixel ratio; unscaled it writes scan lines directly, scaled it first maps edges to image
 * pixels with toImage(). Texts on both go through paintText() with a cached QFont, which
 * fontChanged() has to renew whenever the font changes. A painter surface's createCompatible()
 * gives an image at the device's resolution, and its copyArea() puts that image on the device
 * pixel for pixel.
 */
#include "platform/imagecanvas.h"

#include "platform/qtdrawing.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace qtdrawing;

namespace {

// The pixel size used when a font description gives a height of 0.
constexpr int StockCharacterHeight = 12;

// qRgb() sets the alpha byte to 255, as Format_RGB32 expects, so the result can be written
// straight into a scan line.
QRgb toQRgb(Colour c) {
    return qRgb(redOf(c), greenOf(c), blueOf(c));
}
Colour fromQRgb(QRgb c) {
    return rgb(qRed(c), qGreen(c), qBlue(c));
}

// Draws a text the way the surface's state says: colour, background mode, clipping to the
// rectangle unless told otherwise, always within the drawable area.
void paintText(QPainter& painter, const QFont& font, const std::string& text, const Rect& rect,
               TextFormat format, const Rect& drawable, Colour textColour, TextBackground background,
               Colour backgroundColour) {
    const Rect clip = (format & TextNoClip) ? drawable : drawable.intersected(rect);
    if (clip.isEmpty()) {
        return;
    }
    // The painter may belong to the caller, as in PainterCanvas, so every change made here is
    // undone by the restore() at the end.
    painter.save();
    // Intersecting, not replacing, keeps any clip already in force on the painter.
    painter.setClipRect(toQRect(clip), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(font);
    painter.setPen(toQColor(textColour));
    // Opaque mode fills the ground behind the characters only, not the whole rectangle.
    if (background == OpaqueTextBackground) {
        painter.setBackgroundMode(Qt::OpaqueMode);
        painter.setBackground(toQColor(backgroundColour));
    } else {
        painter.setBackgroundMode(Qt::TransparentMode);
    }
    // The layout uses the full rectangle even where the clip is smaller, so a partly visible text
    // keeps its place.
    painter.drawText(toQRect(rect), qtAlignment(format), QString::fromStdString(text));
    painter.restore();
}

TextMetrics metricsOf(const QFont& font, QPaintDevice* device) {
    const QFontMetrics m(font, device);
    return TextMetrics{m.averageCharWidth(), m.height()};
}

// Qt copies an ImageCanvas's pixels directly; anything else goes pixel by pixel.
const ImageCanvas* asImage(const Canvas& canvas) {
    // Gives null for any other kind of canvas; both copyArea() methods then fall back to
    // RasterCanvas.
    return dynamic_cast<const ImageCanvas*>(&canvas);
}

} // namespace

// Turns a font description into a pixel-sized QFont. The sign of the height chooses the rule: 0 is
// the stock size, a negative value is the pixel size itself (-16 gives 16), and a positive one is
// a cell height searched for on the device.
QFont qtFontFor(const FontSpec& wanted, QPaintDevice* device) {
    QString family = QString::fromStdString(wanted.face);
    if (family.isEmpty() || family.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0 ||
        family.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0) {
        family = QStringLiteral("DejaVu Sans");
    }
    QFont font(family);
    font.setStyleStrategy(QFont::NoAntialias);
    // A weight of 0 or less means normal, 400. Others are held within the range QFont accepts, so
    // 1200 becomes 1000.
    const int weight = wanted.weight <= 0 ? 400 : std::clamp(wanted.weight, 1, 1000);
    font.setWeight(static_cast<QFont::Weight>(weight));
    if (wanted.height == 0) {
        font.setPixelSize(StockCharacterHeight);
    } else if (wanted.height < 0) {
        font.setPixelSize(-wanted.height);
    } else {
        // A cell height: the largest pixel size whose ascent plus descent fits it.
        const int cell = wanted.height;
        // A first guess close to the answer keeps the search short: a cell of 14 starts at 12. The
        // lower bound of 1 matters for a cell of 1, where the division gives 0.
        int size = std::max(1, cell * 6 / 7);
        font.setPixelSize(size);
        // Shrinks while the guess is too tall, but stops at 1 even if that still does not fit.
        while (size > 1 && QFontMetrics(font, device).height() > cell) {
            font.setPixelSize(--size);
        }
        // Then grows one pixel at a time until the next size no longer fits, and sets the last
        // fitting size again, because the trial has already changed the font.
        while (true) {
            font.setPixelSize(size + 1);
            if (QFontMetrics(font, device).height() > cell) {
                font.setPixelSize(size);
                break;
            }
            ++size;
        }
    }
    return font;
}

// ImageCanvas

ImageCanvas::ImageCanvas(int width, int height, PixelFormat format, int pixelsPerInch,
                         double devicePixelRatio)
    : m_width(std::max(0, width)), m_height(std::max(0, height)),
      m_ratio(devicePixelRatio > 1.0 ? devicePixelRatio : 1.0), m_format(format),
      m_pixelsPerInch(pixelsPerInch) {
    // Made here and not in the initializer list: m_image is declared before m_ratio, which
    // toImage() needs. A width of 100 at a ratio of 1.25 gives 125 image pixels; a width or height
    // of 0 leaves a null image.
    m_image = QImage(toImage(m_width), toImage(m_height), QImage::Format_RGB32);
    m_image.setDevicePixelRatio(m_ratio);
    // Inches to metres, rounded: 96 pixels per inch become 3780 per metre.
    const int dotsPerMetre = static_cast<int>(pixelsPerInch / 0.0254 + 0.5);
    m_image.setDotsPerMeterX(dotsPerMetre);
    m_image.setDotsPerMeterY(dotsPerMetre);
    m_image.fill(Qt::black);
    // Comes last because the font is chosen and measured on m_image, whose resolution must be set
    // by then.
    fontChanged();
}

// Rounds to the nearest image pixel. At a ratio of 1.25 the positions 0, 1, 2, 3 map to 0, 1, 3,
// 4, so surface pixels cover 1, 2 and 1 image pixels. Sizes must therefore be taken as differences
// of mapped edges, not mapped themselves.
int ImageCanvas::toImage(int v) const {
    return scaled() ? static_cast<int>(std::lround(v * m_ratio)) : v;
}

void ImageCanvas::fillImageRect(const Rect& rect, Colour colour) {
    // The image pixels of the surface's rectangle; neighbouring rectangles share no pixel and
    // leave none between them.
    const int left = std::clamp(toImage(rect.left), 0, m_image.width());
    const int right = std::clamp(toImage(rect.right), 0, m_image.width());
    const int top = std::clamp(toImage(rect.top), 0, m_image.height());
    const int bottom = std::clamp(toImage(rect.bottom), 0, m_image.height());
    // The colour is reduced once before the loops, not for every pixel.
    const QRgb value = toQRgb(stored(colour));
    for (int y = top; y < bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        std::fill(row + left, row + right, value);
    }
}

// Colours drawn on this surface pass through here, which keeps a mono image to black and white.
Colour ImageCanvas::stored(Colour colour) const {
    return m_format == PixelFormat::Mono ? reducedToMono(colour) : colour;
}

Colour ImageCanvas::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return InvalidColour;
    }
    // On a scaled surface this reads only the top left image pixel of those the surface pixel
    // covers.
    return fromQRgb(reinterpret_cast<const QRgb*>(m_image.constScanLine(toImage(y)))[toImage(x)]);
}

// Fills from x1 up to but not including x2. The unscaled path checks no bounds, so callers must
// pass a span that lies within the surface.
void ImageCanvas::fillSpan(int y, int x1, int x2, Colour colour) {
    if (scaled()) {
        // One surface row may cover more than one image row, so it is filled as a rectangle one
        // unit high.
        fillImageRect(Rect{x1, y, x2, y + 1}, colour);
        return;
    }
    QRgb* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
    std::fill(row + x1, row + x2, toQRgb(stored(colour)));
}

void ImageCanvas::fillRect(const Rect& rect, Colour colour) {
    // The scan line writes below have no bounds checks of their own and depend on this
    // intersection.
    const Rect r = rect.intersected(drawableArea());
    if (scaled()) {
        fillImageRect(r, colour);
        return;
    }
    const QRgb value = toQRgb(stored(colour));
    for (int y = r.top; y < r.bottom; ++y) {
        QRgb* row = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        std::fill(row + r.left, row + r.right, value);
    }
}

// Copies in one of three ways: through the base class for a source without an image, through a
// cut-out piece when either surface is scaled, and row by row when both have a ratio of 1.
void ImageCanvas::copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) {
    const ImageCanvas* image = asImage(source);
    if (!image) {
        RasterCanvas::copyArea(source, sourceArea, dstX, dstY);
        return;
    }
    // The destination rectangle, limited to what both surfaces hold.
    const Rect src = sourceArea.intersected(Rect{0, 0, image->width(), image->height()});
    // The offsets come from the area as requested, not as clipped, so cutting the source does not
    // shift the picture. A left edge of -5 copied to x = 10 gives an offset of 15; the source is
    // cut to 0 and lands at 15.
    const int offsetX = dstX - sourceArea.left;
    const int offsetY = dstY - sourceArea.top;
    const Rect dst =
        Rect{src.left + offsetX, src.top + offsetY, src.right + offsetX, src.bottom + offsetY}.intersected(
            drawableArea());
    if (dst.isEmpty()) {
        return;
    }
    // The clipped destination, moved back by the offsets, gives the source part that is really
    // needed; both are mapped edge by edge.
    if (scaled() || image->scaled()) {
        // Image pixels to image pixels; a copy of the source's, so that a copy within one
        // surface comes out whole.
        const QRect from(image->toImage(dst.left - offsetX), image->toImage(dst.top - offsetY),
                         image->toImage(dst.right - offsetX) - image->toImage(dst.left - offsetX),
                         image->toImage(dst.bottom - offsetY) - image->toImage(dst.top - offsetY));
        const QRect to(toImage(dst.left), toImage(dst.top), toImage(dst.right) - toImage(dst.left),
                       toImage(dst.bottom) - toImage(dst.top));
        QImage piece = image->m_image.copy(from);
        // Only differing ratios need resampling; at equal ratios the pixels are taken unchanged.
        // Smooth scaling may return another format, so the piece is converted back before its rows
        // are read as QRgb.
        if (image->m_ratio != m_ratio) {
            piece = piece.scaled(to.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_RGB32);
        }
        const bool reduceToMono = m_format == PixelFormat::Mono && image->m_format != PixelFormat::Mono;
        // Rounding can make the two sides differ by a pixel. At a ratio of 1.25 a column at 1 is
        // two image pixels wide, but copied to 0 it has room for one. The smallest extent keeps
        // the loops inside the piece and the image.
        const int rows = std::min({piece.height(), to.height(), m_image.height() - to.top()});
        const int columns = std::min({piece.width(), to.width(), m_image.width() - to.left()});
        for (int y = 0; y < rows; ++y) {
            const QRgb* in = reinterpret_cast<const QRgb*>(piece.constScanLine(y));
            QRgb* out = reinterpret_cast<QRgb*>(m_image.scanLine(to.top() + y)) + to.left();
            for (int x = 0; x < columns; ++x) {
                out[x] = reduceToMono ? toQRgb(reducedToMono(fromQRgb(in[x]))) : in[x];
            }
        }
        return;
    }
    // Copying within one image: read from a copy so overlapping areas come out whole.
    QImage snapshot;
    const QImage* from = &image->m_image;
    // Without the snapshot, moving an area downwards would overwrite rows before they are read.
    if (image == this) {
        snapshot = m_image.copy();
        from = &snapshot;
    }
    // A mono source holds only black and white already, so it takes the faster plain copy.
    const bool reduce = m_format == PixelFormat::Mono && image->m_format != PixelFormat::Mono;
    for (int y = dst.top; y < dst.bottom; ++y) {
        const QRgb* in =
            reinterpret_cast<const QRgb*>(from->constScanLine(y - offsetY)) + (dst.left - offsetX);
        QRgb* out = reinterpret_cast<QRgb*>(m_image.scanLine(y)) + dst.left;
        if (reduce) {
            for (int x = 0; x < dst.width(); ++x) {
                out[x] = toQRgb(reducedToMono(fromQRgb(in[x])));
            }
        } else {
            // Both images are Format_RGB32, so a row can be copied as raw 32-bit pixels.
            std::memcpy(out, in, static_cast<std::size_t>(dst.width()) * sizeof(QRgb));
        }
    }
}

TextMetrics ImageCanvas::textMetrics() const {
    // Measured once in fontChanged(), so repeated calls cost nothing.
    return m_metrics;
}

Rect ImageCanvas::measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const {
    // QFontMetrics wants a non-const device but only reads its properties; the image is not
    // changed.
    return textRect(QFontMetrics(m_font, const_cast<QImage*>(&m_image)), text, rect, format);
}

std::unique_ptr<Canvas> ImageCanvas::createCompatible(int width, int height) const {
    // Passing on format, resolution and ratio means that copying the new surface back needs
    // neither a reduction to mono nor resampling.
    return std::make_unique<ImageCanvas>(width, height, m_format, m_pixelsPerInch, m_ratio);
}

void ImageCanvas::drawSegment(int x1, int y1, int x2, int y2) {
    // Level and upright lines are whole pixels at any ratio; on a scaled surface a slanted one
    // is drawn smooth between the centres of its end pixels rather than as a staircase.
    if (!scaled() || x1 == x2 || y1 == y2 || pen().style == NullPen) {
        RasterCanvas::drawSegment(x1, y1, x2, y2);
        return;
    }
    const Rect area = drawableArea();
    if (area.isEmpty()) {
        return;
    }
    // The image carries its device pixel ratio, so this painter works in surface coordinates;
    // neither the clip nor the points go through toImage().
    QPainter painter(&m_image);
    painter.setClipRect(toQRect(area));
    // A mono surface keeps to black and white: its lines are drawn without blending.
    painter.setRenderHint(QPainter::Antialiasing, m_format != PixelFormat::Mono);
    painter.setPen(
        QPen(toQColor(stored(pen().colour)), std::max(1, pen().width), Qt::SolidLine, Qt::FlatCap));
    // The half unit moves each end from the corner of its pixel to the centre.
    painter.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

void ImageCanvas::renderText(const std::string& text, const Rect& rect, TextFormat format) {
    // A surface without width or height has a null image, on which no painter can be opened.
    if (m_image.isNull()) {
        return;
    }
    QPainter painter(&m_image);
    // Both colours are reduced first, so that unblended text on a mono surface stays black and
    // white.
    paintText(painter, m_font, text, rect, format, drawableArea(), stored(textColour()), textBackground(),
              stored(backgroundColour()));
}

void ImageCanvas::fontChanged() {
    // Choosing and measuring the font on the image itself keeps the metrics in step with what
    // renderText() draws.
    m_font = qtFontFor(font(), &m_image);
    m_metrics = metricsOf(m_font, &m_image);
}

// PainterCanvas

PainterCanvas::PainterCanvas(QPainter& painter)
    : m_painter(painter), m_width(painter.device() ? painter.device()->width() : 0),
      m_height(painter.device() ? painter.device()->height() : 0),
      m_pixelsPerInchX(painter.device() ? painter.device()->logicalDpiX() : 96),
      m_pixelsPerInchY(painter.device() ? painter.device()->logicalDpiY() : 96) {
    // A painter without a device gives a surface of size 0 at 96 pixels per inch, and the font is
    // then measured on the screen.
    m_font = qtFontFor(font(), m_painter.device());
}

void PainterCanvas::fillSpan(int y, int x1, int x2, Colour colour) {
    // The end x2 is excluded, so the width is x2 - x1 with nothing added.
    m_painter.fillRect(QRect(x1, y, x2 - x1, 1), toQColor(colour));
}

void PainterCanvas::fillRect(const Rect& rect, Colour colour) {
    const Rect r = rect.intersected(drawableArea());
    if (!r.isEmpty()) {
        m_painter.fillRect(toQRect(r), toQColor(colour));
    }
}

void PainterCanvas::copyArea(const Canvas& source, const Rect& sourceArea, int dstX, int dstY) {
    const ImageCanvas* image = asImage(source);
    if (!image) {
        RasterCanvas::copyArea(source, sourceArea, dstX, dstY);
        return;
    }
    const Rect src = sourceArea.intersected(Rect{0, 0, image->width(), image->height()});
    if (src.isEmpty()) {
        return;
    }
    const Rect area = drawableArea();
    m_painter.save();
    // The device's own clip, such as a widget's exposed region, stays in force.
    m_painter.setClipRect(toQRect(area), Qt::IntersectClip);
    // The source replaces what is there instead of being blended over it. The restore() below
    // returns the caller's mode and clip.
    m_painter.setCompositionMode(QPainter::CompositionMode_Source);
    // If clipping cut the source on the left or top, the target moves by the same amount.
    const QPoint at(dstX + (src.left - sourceArea.left), dstY + (src.top - sourceArea.top));
    if (image->devicePixelRatio() == 1.0) {
        m_painter.drawImage(at, image->image(), toQRect(src));
    } else {
        // A scaled surface's pixels go to the display's pixels one to one.
        const QRect from(image->toImage(src.left), image->toImage(src.top),
                         image->toImage(src.right) - image->toImage(src.left),
                         image->toImage(src.bottom) - image->toImage(src.top));
        // The target is in painter units and the source in image pixels: 80 units at a ratio of
        // 1.25 take 100 image pixels, which fill 100 pixels of a display with the same ratio.
        m_painter.drawImage(QRectF(at, QSizeF(src.width(), src.height())), image->image(), QRectF(from));
    }
    m_painter.restore();
}

TextMetrics PainterCanvas::textMetrics() const {
    // Measured anew on each call; unlike the image surface, this one caches only the font.
    return metricsOf(m_font, m_painter.device());
}

Rect PainterCanvas::measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const {
    return textRect(QFontMetrics(m_font, m_painter.device()), text, rect, format);
}

std::unique_ptr<Canvas> PainterCanvas::createCompatible(int width, int height) const {
    // On a scaled display the surface is composed at the display's resolution.
    // (The device answers its ratio in fixed point: 1.6 comes back as 1.59999.)
    const double ratio =
        m_painter.device() ? std::round(m_painter.device()->devicePixelRatio() * 1000.0) / 1000.0 : 1.0;
    // A width of 100 at a ratio of 1.6 gives an image 160 pixels wide. The horizontal resolution
    // serves for both directions, as an ImageCanvas holds just one value.
    return std::make_unique<ImageCanvas>(width, height, PixelFormat::Rgb32, m_pixelsPerInchX, ratio);
}

void PainterCanvas::renderText(const std::string& text, const Rect& rect, TextFormat format) {
    // The colours go to the painter as they are, since this surface has no mono format.
    paintText(m_painter, m_font, text, rect, format, drawableArea(), textColour(), textBackground(),
              backgroundColour());
}

void PainterCanvas::fontChanged() {
    m_font = qtFontFor(font(), m_painter.device());
}

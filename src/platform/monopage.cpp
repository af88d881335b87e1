#include "platform/monopage.h"

#include "domain/core/valuehelpers.h"
#include "platform/imagecanvas.h"
#include "platform/qtdrawing.h"

#include <QFile>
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

namespace {

// Sets or clears the bits x1 .. x2 - 1 of one row of a one-bit image.
void setBits(uchar* row, int x1, int x2, bool dark) {
    int x = x1;
    // Leading bits up to a byte boundary, whole bytes, trailing bits.
    while (x < x2 && (x & 7)) {
        dark ? row[x >> 3] |= static_cast<uchar>(0x80 >> (x & 7))
             : row[x >> 3] &= static_cast<uchar>(~(0x80 >> (x & 7)));
        ++x;
    }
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
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e || c == u'&')
            return false;
    return true;
}

} // namespace

MonoPage::MonoPage(int width, int height, int pixelsPerInch)
    : m_bits(std::max(0, width), std::max(0, height), QImage::Format_Mono), m_pixelsPerInch(pixelsPerInch),
      m_fontMetrics(m_font) {
    m_bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    const int dotsPerMetre = static_cast<int>(pixelsPerInch / 0.0254 + 0.5);
    m_bits.setDotsPerMeterX(dotsPerMetre);
    m_bits.setDotsPerMeterY(dotsPerMetre);
    m_bits.fill(1);
    fontChanged();
}

MonoPage::~MonoPage() = default;

Colour MonoPage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_bits.width() || y >= m_bits.height()) {
        return InvalidColour;
    }
    const uchar* row = m_bits.constScanLine(y);
    return (row[x >> 3] & (0x80 >> (x & 7))) ? Black : White;
}

void MonoPage::fillSpan(int y, int x1, int x2, Colour colour) {
    setBits(m_bits.scanLine(y), x1, x2, reducedToMono(colour) == Black);
}

TextMetrics MonoPage::textMetrics() const {
    return m_metrics;
}

Rect MonoPage::measureTextRect(const std::string& text, const Rect& rect, TextFormat format) const {
    return textRect(m_fontMetrics, text, rect, format);
}

std::unique_ptr<Canvas> MonoPage::createCompatible(int width, int height) const {
    return std::make_unique<MonoPage>(width, height, m_pixelsPerInch);
}

QPainter& MonoPage::scratchPainter(int width, int height) {
    // Rows are read eight pixels at a time: the columns up to the next eighth are kept clear.
    const int paddedWidth = (width + 7) & ~7;
    if (m_scratch.width() < paddedWidth || m_scratch.height() < height) {
        m_scratchPainter.reset();
        m_scratch = QImage(std::max(paddedWidth, m_scratch.width()), std::max(height, m_scratch.height()),
                           QImage::Format_Alpha8);
        m_scratch.setDotsPerMeterX(m_bits.dotsPerMeterX());
        m_scratch.setDotsPerMeterY(m_bits.dotsPerMeterY());
    }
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
        painter.translate(-area.left, -area.top);
        if (alignment == (Qt::AlignLeft | Qt::AlignTop) && isPlainLine(shown))
            painter.drawText(QPointF(rect.left, rect.top + m_ascent),
                             shown); // the same, without line breaking
        else
            painter.drawText(toQRect(rect), alignment, shown);
    }
    // One bit a pixel, first pixel in the top bit, as on the page: a pixel is covered when its
    // coverage is at least half.
    mask.left = area.left - originX;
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
            std::uint64_t eight;
            std::memcpy(&eight, row + 8 * b, sizeof eight);
            // The top bits of the eight bytes gathered into one byte, the first pixel's highest.
            out[b] = kReversedBits[((eight & 0x8080808080808080ULL) * 0x0002040810204081ULL) >> 56];
        }
    }
}

Rect MonoPage::textReach(const QString& shown, const Rect& rect, int alignment) const {
    // The laid-out box and a margin for the glyphs' overhang.
    const QRect laidOut = m_fontMetrics.boundingRect(toQRect(rect), alignment, shown);
    const int margin = std::max(4, m_metrics.height / 2);
    return Rect{laidOut.left() - margin, laidOut.top() - margin, laidOut.right() + 1 + margin,
                laidOut.bottom() + 1 + margin};
}

const MonoPage::TextMask& MonoPage::clippedTextMask(const std::string& text, const Rect& rect,
                                                    TextFormat format) {
    // A clipped text sets the same pixels of its box wherever the box lies: kept by what decides
    // them, it is drawn once however often it recurs, as a table's dates and values do.
    const FontSpec& pageFont = font();
    std::string key;
    key.reserve(text.size() + pageFont.face.size() + 48);
    key.append(text).append(1, '\0').append(pageFont.face).append(1, '\0');
    for (int value :
         {pageFont.height, pageFont.weight, static_cast<int>(format), rect.width(), rect.height()})
        key.append(formatInteger(value)).append(1, ',');
    if (const auto found = m_textMasks.find(key); found != m_textMasks.end())
        return found->second;
    if (m_textMasks.size() >= kKeptTexts)
        m_textMasks.clear();
    TextMask& mask = m_textMasks[key];
    // The part of the box its letters can reach: a small box as it stands.
    const QString shown = QString::fromStdString(text);
    const int alignment = qtAlignment(format);
    Rect area = rect;
    if (static_cast<long long>(rect.width()) * rect.height() > kSmallTextArea)
        area = rect.intersected(textReach(shown, rect, alignment));
    if (!area.isEmpty())
        drawTextMask(shown, rect, alignment, area, rect.left, rect.top, mask);
    return mask;
}

void MonoPage::applyTextMask(const TextMask& mask, int originX, int originY, const Rect& clip, Colour ink) {
    const int left = originX + mask.left;
    const int top = originY + mask.top;
    const int x1 = std::max(left, clip.left);
    const int x2 = std::min(left + mask.width, clip.right);
    const int y1 = std::max(top, clip.top);
    const int y2 = std::min(top + mask.height, clip.bottom);
    if (x1 >= x2 || y1 >= y2)
        return;
    const bool dark = reducedToMono(ink) == Black;
    const int firstByte = (x1 - left) / 8;
    const int lastByte = (x2 - 1 - left) / 8;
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
            if (bits == 0)
                continue;
            // Pixels of this byte outside the clipped columns are left alone.
            const int pixel0 = left + 8 * b;
            if (pixel0 < x1)
                bits &= 0xffu >> (x1 - pixel0);
            if (pixel0 + 8 > x2)
                bits &= (0xff00u >> (x2 - pixel0)) & 0xffu;
            const int d = pageByte0 + b;
            const unsigned high = bits >> shift;
            const unsigned low = (bits << (8 - shift)) & 0xffu;
            if (high)
                dark ? out[d] |= static_cast<uchar>(high) : out[d] &= static_cast<uchar>(~high);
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
    if (textBackground() == OpaqueTextBackground) {
        const Rect box = measureTextRect(text, rect, format).intersected(clip);
        for (int y = box.top; y < box.bottom; ++y) {
            fillSpan(y, box.left, box.right, backgroundColour());
        }
    }
    // The text is drawn as a mask over the part of the page its letters can reach; the pixels it
    // covers are then set within the clipped area.
    if (!(format & TextNoClip)) {
        applyTextMask(clippedTextMask(text, rect, format), rect.left, rect.top, clip, textColour());
        return;
    }
    const QString shown = QString::fromStdString(text);
    const int alignment = qtAlignment(format);
    const Rect area = clip.intersected(textReach(shown, rect, alignment));
    if (area.isEmpty())
        return;
    TextMask spilling;
    drawTextMask(shown, rect, alignment, area, 0, 0, spilling);
    applyTextMask(spilling, 0, 0, clip, textColour());
}

void MonoPage::fontChanged() {
    m_font = qtFontFor(font(), &m_bits);
    m_fontMetrics = QFontMetrics(m_font, &m_bits);
    m_scratchFontSet = false;
    m_metrics = TextMetrics{m_fontMetrics.averageCharWidth(), m_fontMetrics.height()};
    m_ascent = QFontMetricsF(m_font, &m_bits).ascent();
}

int screenPixelsPerInch() {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!screen) {
        return 96;
    }
    bool zoomed = false;
    double zoom = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&zoomed);
    if (!zoomed || zoom <= 0) {
        zoom = 1.0;
    }
    const int dpi = qRound(screen->logicalDotsPerInchY() * screen->devicePixelRatio() / zoom);
    return dpi > 0 ? dpi : 96;
}

bool beginPagePdf(QPdfWriter& writer, QPainter& painter, const Canvas& page) {
    const int dpi = page.pixelsPerInchX() > 0 ? page.pixelsPerInchX() : 96;
    writer.setResolution(dpi);
    writer.setCreator(QStringLiteral("Quorin"));
    const QSizeF points(page.width() * 72.0 / dpi, page.height() * 72.0 / dpi);
    if (!writer.setPageLayout(
            QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)))) {
        return false;
    }
    return painter.begin(&writer);
}

bool writePagePdf(const MonoPage& page, const std::string& path) {
    // The file is opened first: a name that cannot be written is refused here, before a
    // painter is begun on a writer with nowhere to write.
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QPdfWriter writer(&file);
    QPainter painter;
    if (!beginPagePdf(writer, painter, page)) {
        return false;
    }
    painter.drawImage(QPoint(0, 0), page.bits());
    return painter.end();
}

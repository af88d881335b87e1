/*
 * Keeps a page twice: as pixels in a MonoPage and as a list of closures that repeat the drawing on
 * another canvas. A drawing method brings the page's pen, brush, colours and clip up to date with
 * sync, draws on it, then records the call with the state of that moment. replay and writePdf run
 * the list in order.
 */
#include "platform/recordedpage.h"

#include "platform/imagecanvas.h"
#include "platform/papercanvas.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

// Null when the surface is neither kind, or is null itself.
const MonoPage* monoPageOf(const Canvas* surface) {
    if (const auto* recorded = dynamic_cast<const RecordedPage*>(surface)) {
        return &recorded->page();
    }
    return dynamic_cast<const MonoPage*>(surface);
}

// Mono pages and image canvases hand over their image directly; other canvases are read pixel by
// pixel, where InvalidColour becomes white and a negative size gives an empty image.
QImage pageImage(const Canvas& page) {
    if (const MonoPage* mono = monoPageOf(&page)) {
        return mono->bits().convertToFormat(QImage::Format_RGB32);
    }
    if (const auto* image = dynamic_cast<const ImageCanvas*>(&page)) {
        return image->image();
    }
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

RecordedPage::RecordedPage(int width, int height, int pixelsPerInch) : m_page(width, height, pixelsPerInch) {
    // The base constructor cannot reach this class's fontChanged, so the page gets its first font
    // here.
    m_page.selectFont(font());
}

RecordedPage::~RecordedPage() = default;

// The font is left out because fontChanged passes it on.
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

void RecordedPage::record(std::function<void(Canvas&)> draw) {
    // Copied by value, so a pen or clip changed later does not alter steps already recorded.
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
    // A target may be larger than the page, so a fill past the edge is cut: on a page 800 wide,
    // 700 to 1000 is kept as 700 to 800.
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
    m_page.drawLine(x1, y1, x2, y2);
    record([=](Canvas& paper) { paper.drawLine(x1, y1, x2, y2); });
}

void RecordedPage::renderText(const std::string& text, const Rect& rect, TextFormat format) {
    sync();
    m_page.drawText(text, rect, format);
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
    auto pixels = std::make_shared<MonoPage>(dst.width(), dst.height(), pixelsPerInchX());
    // Taken from m_page after the copy, so the source need not outlive this call. The shared
    // pointer keeps the closure copyable, as std::function requires.
    pixels->copyArea(m_page, dst, 0, 0);
    record([=](Canvas& paper) { paper.copyFrom(*pixels, dst.left, dst.top); });
}

// Later steps paint over earlier ones, so the order matters. The target is left with the last
// step's state, and must not be this page, whose own methods would add to m_record during the
// loop.
void RecordedPage::replay(Canvas& target) const {
    for (const auto& draw : m_record) {
        draw(target);
    }
}

bool RecordedPage::writePdf(const std::string& path) const {
    // Opened first, so that a name that cannot be written is refused before any painting.
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    QPdfWriter writer(&file);
    // Declared last, so it is destroyed before the writer and file it paints on, also on an early
    // return.
    QPainter painter;
    if (!beginPagePdf(writer, painter, *this)) {
        return false;
    }
    {
        // What the preview shows: the page's pixels are black and white, its pens as wide.
        PaperCanvas paper(painter, writer.resolution(), PaperColours::BlackAndWhite);
        // Passing the writer's own resolution makes the pen scale 1, so pen widths count in the
        // same units as positions.
        for (const auto& draw : m_record) {
            draw(paper);
        }
    }
    // Ending the painter completes the document, so success is known only here.
    return painter.end();
}

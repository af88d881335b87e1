/*
 * Estimates the box of a text from the font's average metrics, shifts it to the anchor and draws
 * inside it. A stored size has no effect until createPage() builds a surface; before that,
 * clearing, font and text calls do nothing and a preview answers 0. The two free box functions
 * need no page, so they work for any canvas.
 */
#include "domain/print/pagecanvas.h"

#include "domain/core/valuehelpers.h"

PageServices::~PageServices() = default;

PageCanvas::PageCanvas(PageServices& services) : m_services(services) {}

PageCanvas::~PageCanvas() = default;

void PageCanvas::setPageSize(int width, int height) {
    m_width = width;
    m_height = height;
}

void PageCanvas::createPage() {
    m_page.reset();
    m_drawing.clear();
    m_page = m_services.createPageSurface(m_width, m_height);
    // The log is emptied above and attached before anything is drawn, so it never mixes two pages.
    m_page->setDrawLog(&m_drawing);
    setFont("Tahoma", 24);
}

void PageCanvas::clearPage() {
    if (m_page) {
        m_page->fillRect(Rect{0, 0, m_width, m_height}, White);
    }
}

void PageCanvas::setFont(const std::string& face, int height) {
    if (!m_page) {
        return;
    }
    m_page->selectFont(FontSpec{face, height, 400});
    m_page->setTextBackground(TransparentTextBackground);
}

Rect PageCanvas::drawText(int x, int y, const std::string& text, int anchor) {
    if (!m_page) {
        return Rect{};
    }
    const Rect box = pageTextBox(*m_page, text);
    const Rect placed = anchoredBox(x, y, box.width(), box.height(), anchor);
    m_page->drawText(text, placed, TextLeft | TextTop);
    return placed;
}

int PageCanvas::showPreview(int previewFlag) {
    if (previewFlag == 0 || !m_page) {
        return 0;
    }
    return m_services.runPreview(*this);
}

Rect pageTextBox(const Canvas& surface, const std::string& text) {
    const TextMetrics metrics = surface.textMetrics();
    // Ten characters at an average width of 9 give 12 x 10 = 120 pixels; an empty text still gets
    // two characters' width.
    const int width = (letterCount(text) + 2) * (metrics.averageCharWidth + 1);
    return Rect{0, 0, width, metrics.height};
}

Rect anchoredBox(int x, int y, int boxWidth, int boxHeight, int anchor) {
    // Halves round down, so a centred box of odd size loses a pixel: 101 wide at x = 192 spans 142
    // to 242.
    const int halfW = boxWidth / 2;
    const int halfH = boxHeight / 2;
    switch (anchor) {
    case LeftMiddle:
        return Rect{x, y - halfH, x + boxWidth, y + halfH};
    case CentreTop:
        return Rect{x - halfW, y, x + halfW, y + boxHeight};
    case CentreMiddle:
        return Rect{x - halfW, y - halfH, x + halfW, y + halfH};
    default:
        return Rect{x, y, x + boxWidth, y + boxHeight};
    }
}

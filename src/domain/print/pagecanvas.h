#pragma once
#include "domain/charts/canvas.h"

#include <memory>
#include <string>

// Where drawText puts a text's box relative to the given point.
enum Anchor : int { LeftTop = 0, LeftMiddle = 1, CentreTop = 2, CentreMiddle = 3 };

class PageCanvas;

// What a page needs from its surroundings: a black-and-white page surface of a given size,
// and the preview that shows a finished page.
class PageServices {
public:
    virtual ~PageServices();
    // A page of width x height pixels, one bit a pixel: every colour drawn on it is reduced to
    // black or white. Its resolution is that of the screen.
    virtual std::unique_ptr<Canvas> createPageSurface(int width, int height) = 0;
    // Shows the page modally; returns 1 when the operator asked for the next page, 0 when the
    // preview was left.
    virtual int runPreview(PageCanvas& page) = 0;
};

// An off-screen black-and-white page with a current font, on which reports place texts at pixel
// positions. The page is made by createPage() at the size last given to setPageSize().
class PageCanvas {
public:
    explicit PageCanvas(PageServices& services);
    PageCanvas(const PageCanvas&) = delete;
    PageCanvas& operator=(const PageCanvas&) = delete;
    ~PageCanvas();

    // Takes effect at the next createPage().
    void setPageSize(int width, int height);
    int pageWidth() const { return m_width; }
    int pageHeight() const { return m_height; }
    // A new page of the set size replaces the previous one (its pixels unspecified until
    // clearPage), with the font "Tahoma" of cell height 24 and a transparent text background.
    void createPage();
    // Fills the whole page white.
    void clearPage();
    // A font of the face with the given cell height in pixels, normal weight, becomes current;
    // the text background becomes transparent.
    void setFont(const std::string& face, int height);
    // Draws the text into its box, (characters + 2) x (average character width + 1) wide and one
    // character cell high, placed by the anchor at (x, y); clipped to the box. Any anchor value
    // other than 1 ... 3 counts as LeftTop. Returns the box; an empty box before createPage().
    Rect drawText(int x, int y, const std::string& text, int anchor);
    // The page itself, for reports that draw lines or charts on it directly; null before the
    // first createPage().
    Canvas* pageContext() { return m_page.get(); }
    const Canvas* pageContext() const { return m_page.get(); }
    // Flag 0 shows nothing and answers 0. Otherwise the page is previewed: 1 when it was left
    // with "Next Page", 0 with "Exit Preview".
    int showPreview(int previewFlag);

    // Texts and lines drawn on the current page, from its createPage() on.
    const DrawLog& drawing() const { return m_drawing; }

private:
    PageServices& m_services;
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<Canvas> m_page;
    DrawLog m_drawing;
};

// The text box of a text on a surface: (characters + 2) x (average character width + 1) wide,
// one character cell high, with its top-left corner at (0, 0). A UTF-8 text's characters are
// counted, not its bytes.
Rect pageTextBox(const Canvas& surface, const std::string& text);
// The box of a text of the given box size placed by the anchor at (x, y).
Rect anchoredBox(int x, int y, int boxWidth, int boxHeight, int anchor);

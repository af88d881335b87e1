#pragma once
#include "platform/dialog.h"

#include <QImage>

class PageCanvas;

// Shows one finished page on a grey view, framed by a thin line with a drop shadow, with
// scroll bars when the page is larger than the view. Ends with IDOK ("Next Page") or
// IDCANCEL ("Exit Preview"); "Save PDF..." writes the page as shown to a PDF file. The page
// is not changed.
class PrintPreviewDlg : public Dialog {
    Q_OBJECT
public:
    PrintPreviewDlg(UiContext& ui, const PageCanvas& page);

    const Canvas* shownPage() const override;

protected:
    void onInitDialog() override;
    void onPaint(QPainter& painter, const QRect& dirty) override;

private:
    void layOut();
    void scrolled();
    void savePdf();

    const PageCanvas& m_page;
    int m_pageWidth;
    int m_pageHeight;
    // Where the layout put the page and the view, in client pixels.
    int m_pageLeft = 0;
    int m_pageTop = 0;
    QRect m_viewArea;
    QImage m_scaledPage; // on a scaled display, the page drawn again at the display's resolution
};

// Asks for a file name and writes the page to it as a one-page PDF at the page's own size, in
// black and white as shown; asks before replacing a file of that name and tells the operator
// when the file cannot be written.
class SavePdfDlg : public Dialog {
    Q_OBJECT
public:
    SavePdfDlg(UiContext& ui, std::string fileName);
    const std::string& fileName() const { return m_fileName; }

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;
    void onOK() override;

private:
    std::string m_fileName;
};

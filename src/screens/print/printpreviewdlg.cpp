/*
 * Lays out a finished page and its scroll bars once, when the dialog opens, and then paints the
 * page shifted by the slider positions whenever the view is touched. The pixels come from a copy
 * redrawn for a scaled display if onInitDialog made one, otherwise from the page itself. Saving
 * asks for a file name in a second dialog, which ends with OK only when the name is not blank and
 * replacing an existing file has been agreed to.
 */
#include "screens/print/printpreviewdlg.h"

#include "dialogs/print/print.h"
#include "platform/imagecanvas.h"
#include "platform/recordedpage.h"
#include "domain/print/pagecanvas.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

// The page is held by reference and must outlive the dialog; only its size is copied.
PrintPreviewDlg::PrintPreviewDlg(UiContext& ui, const PageCanvas& page)
    : Dialog(kPrintPreviewTemplate, ui), m_page(page), m_pageWidth(page.pageWidth()),
      m_pageHeight(page.pageHeight()) {
    bind(preview::VScroll, Notify::Scroll, [this] { scrolled(); });
    // The page follows a dragged horizontal thumb when the drag ends.
    bind(preview::HScroll, Notify::Scroll, [this] {
        // Scroll notices during a drag are passed over here. The sliderReleased connection made in
        // onInitDialog repaints the view when the thumb is let go.
        if (!scrollBar(preview::HScroll)->isSliderDown())
            scrolled();
    });
    bind(preview::SavePdf, Notify::Clicked, [this] { savePdf(); });
}

const Canvas* PrintPreviewDlg::shownPage() const {
    return m_page.pageContext();
}

void PrintPreviewDlg::onInitDialog() {
    layOut();
    // On a scaled display a recorded page is drawn once more at the display's resolution, with
    // the same geometry, rather than shown pixel by pixel enlarged.
    const double ratio = std::round(devicePixelRatio() * 1000.0) / 1000.0;
    // The rounding to thousandths turns a ratio such as 1.0004 into 1.0, which needs no second
    // drawing. A page that is not a RecordedPage cannot be replayed, so m_scaledPage stays null
    // and onPaint uses the page's own pixels.
    if (const auto* recorded = dynamic_cast<const RecordedPage*>(m_page.pageContext());
        recorded && ratio > 1.0) {
        ImageCanvas scaled(recorded->width(), recorded->height(), PixelFormat::Mono,
                           recorded->pixelsPerInchX(), ratio);
        recorded->replay(scaled);
        m_scaledPage = scaled.image();
    }
    connect(scrollBar(preview::HScroll), &QScrollBar::sliderReleased, this, [this] { scrolled(); });
}

void PrintPreviewDlg::layOut() {
    const int cw = client()->width();
    const int ch = client()->height();
    const int pw = m_pageWidth;
    const int ph = m_pageHeight;
    m_pageLeft = std::max(10, (cw - pw - 10) / 2);
    m_pageTop = std::max(5, (ch - ph - 42) / 2);

    // A bar takes 18 pixels from the view: with a horizontal bar the view ends at ch - 20 instead
    // of ch - 2, and a vertical bar does the same to its right edge.
    const bool horizontal = pw > cw - m_pageLeft - 4;
    const int viewBottom = horizontal ? ch - 20 : ch - 2;
    const bool vertical = ph > ch - 38;
    const int viewRight = vertical ? cw - 20 : cw - 2;

    QScrollBar* v = scrollBar(preview::VScroll);
    show(preview::VScroll, vertical);
    if (vertical) {
        v->setGeometry(cw - 19, 32, 16, viewBottom - 32);
        // The range reaches past the page so that its end can be scrolled clear of the edge. With
        // ch 600, ph 900 and no horizontal bar, viewBottom is 598 and the maximum 900 - 598 + 127
        // = 429. The page top is then at 5 + 32 - 429 = -392 and its bottom at 508, well above
        // 598.
        v->setRange(0, std::max(0, ph - viewBottom + 127));
        v->setPageStep(50);
        v->setSingleStep(10);
        v->setValue(0);
    }
    QScrollBar* h = scrollBar(preview::HScroll);
    show(preview::HScroll, horizontal);
    if (horizontal) {
        h->setGeometry(3, viewBottom + 1, viewRight - 3, 16);
        h->setRange(0, std::max(0, pw - viewRight + 93));
        h->setPageStep(50);
        h->setSingleStep(10);
        h->setValue(0);
    }
    m_viewArea = QRect(3, 32, viewRight - 3, viewBottom - 32);
    control(preview::ViewArea)->setGeometry(m_viewArea);
}

// m_viewArea is in client coordinates while repaint takes those of the dialog, hence the shift by
// the client's position.
void PrintPreviewDlg::scrolled() {
    // Only the view is repainted, at once.
    repaint(m_viewArea.translated(client()->pos()));
}

void PrintPreviewDlg::onPaint(QPainter& painter, const QRect& dirty) {
    const QRect view = m_viewArea.adjusted(2, 2, -2, -2);
    if (!dirty.intersects(view)) {
        return;
    }
    const QScrollBar* v = scrollBar(preview::VScroll);
    const QScrollBar* h = scrollBar(preview::HScroll);
    // A hidden bar counts as 0, because layOut sets a range and position only for a bar it shows.
    const int vPos = isShown(preview::VScroll) ? v->sliderPosition() : 0;
    const int hPos = isShown(preview::HScroll) ? h->sliderPosition() : 0;
    // Scrolling moves the page the opposite way: with m_pageTop 5 and the view at 32, a slider at
    // 100 puts the page top at -63. The clip set below cuts off what lies outside the view.
    const int px = m_pageLeft + m_viewArea.left() - hPos;
    const int py = m_pageTop + m_viewArea.top() - vPos;
    const int pw = m_pageWidth;
    const int ph = m_pageHeight;

    painter.save();
    painter.setClipRect(view);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(view, QColor(144, 144, 144));
    // The frame: one pixel above and left, a four-pixel shadow right and below.
    painter.fillRect(QRect(px - 1, py - 1, pw + 1, 1), Qt::black);
    painter.fillRect(QRect(px - 1, py - 1, 1, ph + 2), Qt::black);
    painter.fillRect(QRect(px + pw + 1 - 1, py + 1 - 1, 4, ph - 1 + 3), Qt::black);
    painter.fillRect(QRect(px + 1 - 1, py + ph - 1, pw - 1 + 3, 4), Qt::black);
    // The sharpest source comes first: the redrawn copy, then the bits of a one-bit page, then any
    // other canvas converted to an image. Without a canvas only the background and the frame
    // appear.
    if (!m_scaledPage.isNull()) {
        painter.drawImage(QPoint(px, py), m_scaledPage);
    } else if (const MonoPage* mono = monoPageOf(m_page.pageContext())) {
        painter.drawImage(QPoint(px, py), mono->bits());
    } else if (const Canvas* page = m_page.pageContext()) {
        painter.drawImage(QPoint(px, py), pageImage(*page));
    }
    painter.restore();
}

void PrintPreviewDlg::savePdf() {
    const Canvas* page = m_page.pageContext();
    const MonoPage* mono = monoPageOf(page);
    // Saving needs a one-bit page; for any other the button has no effect.
    if (!mono) {
        return;
    }
    // Once this dialog ends with IDOK the name is settled, including the question of replacing a
    // file, so the writing below asks nothing more.
    SavePdfDlg prompt(ui(), QDir::home().filePath(QStringLiteral("report.pdf")).toStdString());
    if (prompt.doModal() != IDOK) {
        return;
    }
    // A recorded page keeps its texts as texts; a bare page is saved as its pixels.
    const auto* recorded = dynamic_cast<const RecordedPage*>(page);
    const bool written =
        recorded ? recorded->writePdf(prompt.fileName()) : writePagePdf(*mono, prompt.fileName());
    if (!written) {
        messageBox("The PDF file could not be written!");
    }
}

SavePdfDlg::SavePdfDlg(UiContext& ui, std::string fileName)
    : Dialog(kSavePdfTemplate, ui), m_fileName(std::move(fileName)) {}

void SavePdfDlg::onInitDialog() {
    updateData(Exchange::Write);
}

// Serves both directions: onInitDialog writes the name into the box through it, and onOK reads the
// box back into m_fileName.
void SavePdfDlg::exchange(DataExchange& dx) {
    dx.text(savepdf::FileName, m_fileName);
}

void SavePdfDlg::onOK() {
    if (!updateData(Exchange::Read)) {
        return;
    }
    // An empty name and one made only of spaces both end up here. The dialog stays open so that
    // the name can be corrected.
    if (m_fileName.find_first_not_of(' ') == std::string::npos) {
        messageBox("Please input the file name!");
        return;
    }
    // A file of that name is replaced only when the operator says so; otherwise another name
    // can be given.
    if (QFileInfo::exists(QString::fromStdString(m_fileName)) &&
        messageBox("The file exists. Sure to replace it?", Buttons::YesNo) != IDYES) {
        return;
    }
    endDialog(IDOK);
}

// The one-bit page reports are drawn on.
#include "platform/imagecanvas.h"
#include "platform/monopage.h"
#include "platform/qtdrawing.h"
#include "platform/recordedpage.h"

#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Checks the one-bit page at three levels: single pixels, whole texts and export to PDF. The first
// test draws on a small page and reads pixels back to pin down storage size, colour reduction, the
// dotted line's pattern and reads beyond the edge. The second draws each text of a table both on a
// page and with a plain QPainter on a colour image, then compares the two pixel by pixel. The last
// captures Qt's messages while PDFs are written to bad and good paths, and expects none.
TEST(MonoPage, HoldsOneBitAPixelInBlackAndWhite) {
    MonoPage page(384, 540);
    // Eight pixels share a byte, so a row of 384 takes 48 bytes and the 540 rows take 25920.
    EXPECT_EQ(page.storedBytes(), 384 / 8 * 540);
    page.fillRect(Rect{0, 0, 384, 540}, White);
    page.selectFont(FontSpec{"Tahoma", 24, 400});
    page.setTextBackground(TransparentTextBackground);
    page.drawText("Test Report", Rect{0, 0, 200, 24}, TextLeft | TextTop);
    // Colours are reduced to the nearer of black and white: the chart's grey grid is black, the
    // preview's lighter grey white.
    page.setPixel(300, 100, rgb(80, 80, 80));
    page.setPixel(301, 100, rgb(144, 144, 144));
    // The dark green also has to come out black, as the dots are counted by comparing with Black
    // below.
    page.drawDottedLine(0, 200, 10, 200, rgb(0, 80, 0));
    int black = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 200; ++x) {
            const Colour c = page.pixel(x, y);
            ASSERT_TRUE(c == Black || c == White);
            black += c == Black;
        }
    EXPECT_GT(black, 100) << "the text is drawn";
    EXPECT_EQ(page.pixel(300, 100), Black);
    EXPECT_EQ(page.pixel(301, 100), White);
    std::string dots;
    for (int x = 0; x < 11; ++x)
        dots += page.pixel(x, 200) == Black ? '#' : '.';
    // Three pixels on, two off: x 0 to 2 and 5 to 7 are black. A new dash would begin at x = 10,
    // so the white there shows that the line's end point is left out.
    EXPECT_EQ(dots, "###..###...");
    EXPECT_EQ(page.pixel(0, 300), White);
    // Reading outside the page gives a value distinct from both black and white rather than a
    // neighbouring pixel.
    EXPECT_EQ(page.pixel(-1, 0), InvalidColour);
}

// A text on the page sets exactly the pixels Qt's own drawing of it covers on a whole page of
// colour, clipped the same way: the page draws each text over only the part it can reach.
TEST(MonoPage, TextSetsThePixelsQtDrawsOnAWholePage) {
    // Rectangles are left, top, right, bottom, placed for the upper half of the page. The ink
    // comes last with a default, so only a case that is not black has to name it.
    struct Case {
        const char* name;
        FontSpec font;
        int pixelsPerInch;
        std::string text;
        Rect rect;
        TextFormat format;
        std::optional<Rect> canvasClip;
        TextBackground background;
        Colour ink = Black;
    };
    const FontSpec small{"Tahoma", 12, 400};
    const FontSpec large{"Tahoma", 24, 700};
    const Case cases[] = {
        {"left, top",
         small,
         96,
         "Test Report",
         {10, 10, 200, 30},
         TextLeft | TextTop,
         {},
         TransparentTextBackground},
        {"centred on one line",
         large,
         96,
         "CHOL 180.5 mg/dL",
         {0, 40, 384, 80},
         TextHCentre | TextVCentre,
         {},
         TransparentTextBackground},
        {"wider than its box, clipped",
         large,
         96,
         "2026-01-05 12:00:00 result",
         {20, 90, 120, 110},
         TextLeft | TextTop,
         {},
         TransparentTextBackground},
        {"wider than its box, spilling",
         large,
         96,
         "2026-01-05 12:00:00 result",
         {20, 120, 120, 140},
         TextHCentre | TextNoClip,
         {},
         TransparentTextBackground},
        {"three lines",
         small,
         96,
         "Name:\nSN:\nDate:",
         {300, 10, 380, 40},
         TextLeft | TextNoClip,
         {},
         TransparentTextBackground},
        {"word-wrapped",
         small,
         96,
         "The calibration is out of date and must be repeated",
         {200, 60, 300, 200},
         TextWordWrap,
         {},
         TransparentTextBackground},
        {"off the page's edges",
         large,
         96,
         "Edge",
         {-20, -8, 40, 20},
         TextNoClip,
         {},
         TransparentTextBackground},
        {"cut by the page's edges",
         large,
         96,
         "Edge",
         {-20, -8, 60, 20},
         TextLeft | TextTop,
         {},
         TransparentTextBackground},
        {"in the canvas clip",
         large,
         96,
         "Clipped by the chart",
         {10, 150, 380, 190},
         TextLeft | TextVCentre,
         Rect{50, 160, 200, 175},
         TransparentTextBackground},
        {"on its own background",
         small,
         96,
         "Opaque",
         {10, 170, 120, 190},
         TextLeft | TextTop,
         {},
         OpaqueTextBackground},
        {"at printer resolution",
         small,
         300,
         "mg/dL",
         {5, 5, 380, 195},
         TextHCentre | TextVCentre,
         {},
         TransparentTextBackground},
        {"white on black, cut by the page's edge",
         small,
         96,
         "Lot 42 expired",
         {300, 30, 400, 50},
         TextLeft | TextTop,
         {},
         TransparentTextBackground,
         White},
        {"empty", small, 96, "", {0, 0, 100, 20}, TextLeft, {}, TransparentTextBackground},
        {"non-ASCII",
         small,
         96,
         "\xc2\xb5mol/L \xc2\xb1 2 SD",
         {10, 100, 200, 130},
         TextLeft | TextTop,
         {},
         TransparentTextBackground},
    };
    // Each text is drawn twice, in the lower half of the page and then in the upper half, so that
    // the second drawing comes from what the page kept of the first.
    constexpr int Width = 384;
    // Height of one half; the page is twice this. The lower copy of a text that starts above its
    // half, such as one with top -8, lands at row 192 and is cut by the left edge only, while the
    // upper copy loses its top rows too.
    constexpr int Height = 200;
    const auto shifted = [](Rect r, int dy) { return Rect{r.left, r.top + dy, r.right, r.bottom + dy}; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonoPage page(Width, 2 * Height, c.pixelsPerInch);
        // Paper is the opposite of the ink, so every inked pixel differs from an untouched one.
        const Colour paper = c.ink == Black ? White : Black;
        page.fillRect(Rect{0, 0, Width, 2 * Height}, paper);
        page.setTextColour(c.ink);
        page.selectFont(c.font);
        page.setTextBackground(c.background);
        // The opaque case has black ink on white paper, so its background merges with the paper
        // and the comparison still sees just the glyphs.
        page.setBackgroundColour(White);
        QImage whole(Width, 2 * Height, QImage::Format_ARGB32_Premultiplied);
        // The image takes the page's resolution before the font is made for it; otherwise the 300
        // pixels per inch case would be laid out at another size.
        whole.setDotsPerMeterX(page.bits().dotsPerMeterX());
        whole.setDotsPerMeterY(page.bits().dotsPerMeterY());
        // On a transparent image alpha alone tells where Qt put ink, so the black pen serves for
        // white text as well.
        whole.fill(Qt::transparent);
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::TextAntialiasing, false);
        painter.setFont(qtFontFor(c.font, &whole));
        painter.setPen(Qt::black);
        for (const int dy : {Height, 0}) {
            const Rect rect = shifted(c.rect, dy);
            // Builds the clip the page is expected to apply: its own bounds, then the canvas clip,
            // then the text's box. For the box {-20, -8, 60, 20} in the upper half this leaves {0,
            // 0, 60, 20}.
            Rect clip{0, 0, Width, 2 * Height};
            if (c.canvasClip) {
                page.setClipRect(shifted(*c.canvasClip, dy));
                clip = clip.intersected(shifted(*c.canvasClip, dy));
            }
            // TextNoClip lifts only the limit of the text's own box; the page bounds and the
            // canvas clip still hold.
            if (!(c.format & TextNoClip))
                clip = clip.intersected(rect);
            page.drawText(c.text, rect, c.format);
            // QPainter replaces its previous clip here, so the upper drawing is not limited by the
            // lower one's.
            painter.setClipRect(qtdrawing::toQRect(clip));
            painter.drawText(qtdrawing::toQRect(rect), qtdrawing::qtAlignment(c.format),
                             QString::fromStdString(c.text));
        }
        painter.end();
        int inked = 0, wrong = 0, outside = 0;
        for (int y = 0; y < 2 * Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const bool expected = qAlpha(whole.pixel(x, y)) >= 128;
                inked += expected;
                // Counts errors both ways: ink that is missing and ink where Qt drew none.
                wrong += page.pixel(x, y) != (expected ? c.ink : paper);
                // Ink is outside only if it lies in neither the upper nor the lower box, since
                // both drawings are on the image by now.
                outside += expected && !c.rect.contains(x, y) && !shifted(c.rect, Height).contains(x, y);
            }
        EXPECT_EQ(wrong, 0) << inked << " pixels inked by Qt";
        // Keeps the comparison from passing on two blank pages: each text that is not empty must
        // leave ink, and the empty one none.
        EXPECT_EQ(inked == 0, c.text.empty());
        if (!(c.format & TextNoClip)) {
            EXPECT_EQ(outside, 0);
        }
        // The case is picked by the word in its name, so renaming it would silently drop this
        // check.
        if (std::string(c.name).find("spilling") != std::string::npos) {
            EXPECT_GT(outside, 0) << "a text that may spill out of its box does";
        }
    }
}

// A PDF name that cannot be written is refused before a painter is begun on the file, so the
// operator's "could not be written" comes without a painter warning behind it.
TEST(PagePdf, ANameThatCannotBeWrittenIsRefusedQuietly) {
    // Static because Qt takes the handler as a plain function pointer, and a lambda converts to
    // one only if it captures nothing. It outlives the test, hence the clear before use when the
    // test is repeated in one process.
    static std::vector<std::string> warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& message) {
            warnings.push_back(message.toStdString());
        });
    QTemporaryDir dir;
    RecordedPage recorded(384, 200);
    MonoPage mono(384, 200);
    // Two ways to fail: a file in a directory that does not exist, and a path that is itself a
    // directory.
    for (const QString& name : {dir.filePath("missing/report.pdf"), dir.path()}) {
        const std::string path = name.toStdString();
        EXPECT_FALSE(recorded.writePdf(path)) << path;
        EXPECT_FALSE(writePagePdf(mono, path)) << path;
    }
    // A name that can be written still is.
    EXPECT_TRUE(recorded.writePdf(dir.filePath("report.pdf").toStdString()));
    EXPECT_TRUE(writePagePdf(mono, dir.filePath("pixels.pdf").toStdString()));
    // The handler is global to the process, so it is put back before the last check. The checks
    // above are EXPECT, which carry on after a failure, so this line is still reached.
    qInstallMessageHandler(previous);
    // Comparing with an empty list prints the captured messages on failure; it covers the
    // successful writes too.
    EXPECT_EQ(warnings, std::vector<std::string>{});
}

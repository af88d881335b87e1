// The print preview driven through the automation interface from the test parameter screen:
// the strip and A4 pages it shows, its layout and scroll bars, and saving the page as a PDF.
#include "ids/app.h"
#include "ids/manage.h"
#include "ids/print.h"
#include "ids/records.h"
#include "platform/recordedpage.h"
#include "support/driver.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using namespace drive;

namespace {

// Row numbers in the Select Test list, which previewParameters hands to selectRows as text. Row 2
// gives the report with a calibration block, row 1 the shorter kinetics one, so a change in the
// order of the default tests breaks the heights and tops expected below.
constexpr int kGluRow = 2;
constexpr int kCholRow = 1;

// From the ready main menu, the test parameter screen of a default test, then its Preview.
void previewParameters(AutomationClient& c, int row) {
    // The clicks assume the main menu is up, so startup has to be finished first. Nothing is
    // checked on the way: callers find out from the top window or the page's values whether the
    // preview opened.
    finishStartup(c);
    click(c, mainmenu::TestButton);
    selectRows(c, selecttest::TestList, std::to_string(row));
    click(c, selecttest::Edit);
    click(c, testparam::Preview);
}

// Asks for the texts, lines and size of the page now in the preview. With a path the same page is
// also written there as an image. The path goes into the command as it is, so it must not hold
// quotes or backslashes.
QJsonObject page(AutomationClient& c, const QString& path = {}) {
    if (path.isEmpty()) {
        return send(c, R"({"op":"page"})");
    }
    return send(c, "{\"op\":\"page\",\"path\":\"" + path.toStdString() + "\"}");
}

// The top of the first text equal to text, -1 when there is none.
int topOf(const QJsonObject& page, const QString& text) {
    // The match is exact, leading and double spaces included. Element 1 of a text's rect is its
    // top.
    for (const QJsonValue v : page.value("texts").toArray())
        if (v.toObject().value("text").toString() == text)
            return v.toObject().value("rect").toArray().at(1).toInt();
    return -1;
}

// The bar is read out of a window description taken earlier, so its value doesn't follow a later
// scroll; ask for topWindow again after each action.
QJsonObject bar(const QJsonObject& window, int id) {
    return control(window, id);
}

// The actions used below are line_down and line_up, page_down and page_up, and bottom, which goes
// to the end of the range on the horizontal bar as well.
void scroll(AutomationClient& c, int id, const char* action) {
    send(c, "{\"op\":\"scroll\",\"id\":" + std::to_string(id) + ",\"action\":\"" + action + "\"}");
}

// From the ready main menu, the calibration records of TP, then their Preview.
void previewCalibration(AutomationClient& c) {
    // TP is chosen before Preview because the report is composed for the selected test.
    finishStartup(c);
    click(c, mainmenu::SystemButton);
    click(c, recordsmenu::CalibRecords);
    send(c, R"({"op":"select","id":1151,"text":"TP"})");
    click(c, calibrecords::Preview);
}

// Replaces the whole name in the save dialog, which must already be on top.
void setFileName(AutomationClient& c, const QString& path) {
    send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(savepdf::FileName) + ",\"text\":\"" +
                path.toStdString() + "\"}");
}

// Handed to runWithDriver as the preparation of the app's state. Printer kind 1 makes the reports
// A4 pages; the runs without it get the 384-wide strip.
void setExternalPrinter(AnalyzerApp& app) {
    app.state().settings.printerKind = 1;
    app.state().settings.hospitalName = "City";
}

} // namespace

TEST(PrintPreview, StripParameterReportOfAnEndPointTest) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        previewParameters(c, kGluRow);
        const QJsonObject w = topWindow(c);
        // A failed ASSERT leaves only this lambda, not the test: whatever follows runWithDriver
        // still runs.
        ASSERT_EQ(w.value("dialog").toInt(), dlg::PrintPreview);
        const QJsonObject p = page(c);
        ASSERT_TRUE(p.value("ok").toBool());
        EXPECT_EQ(p.value("width").toInt(), 384);
        EXPECT_EQ(p.value("height").toInt(), 730);
        // Rows of the strip are 30 pixels apart, so these tops also show that no row was added or
        // lost above them: 300 and 330 are neighbours, 510 and 630 are four rows apart.
        EXPECT_EQ(topOf(p, "Test Time(s):  ---"), 300);
        // Preview first copies the screen's one-decimal fields into the test.
        EXPECT_EQ(topOf(p, "Factor: 219.500"), 330);
        EXPECT_EQ(topOf(p, "Cali Parameter"), 510);
        EXPECT_EQ(topOf(p, "Standard Conc. 1: 2.000mmol/L"), 630);

        // A 384-wide page: no horizontal bar; taller than the view: a vertical one whose range
        // runs 127 pixels past the page's end.
        EXPECT_FALSE(visible(w, preview::HScroll));
        const QJsonObject v = bar(w, preview::VScroll);
        EXPECT_TRUE(v.value("visible").toBool());
        // Left, top, width and height here, unlike the rects of texts. The bar runs from 32 to 32
        // + 446 = 478, the lower end of the view that the range is computed from.
        EXPECT_EQ(v.value("rect").toArray(), (QJsonArray{781, 32, 16, 446}));
        EXPECT_EQ(v.value("min").toInt(), 0);
        // This is 379, and the value can really reach it: the page size of 50 is not taken off the
        // range.
        EXPECT_EQ(v.value("max").toInt(), 730 - 478 + 127);
        EXPECT_EQ(v.value("page").toInt(), 50);
        // A line is 10 and a page 50, so the value goes 0, 10, 60, then back to 10 and 0. The
        // second line_up starts at 0 and must stay there instead of going negative.
        scroll(c, preview::VScroll, "line_down");
        EXPECT_EQ(bar(topWindow(c), preview::VScroll).value("value").toInt(), 10);
        scroll(c, preview::VScroll, "page_down");
        EXPECT_EQ(bar(topWindow(c), preview::VScroll).value("value").toInt(), 60);
        scroll(c, preview::VScroll, "page_up");
        scroll(c, preview::VScroll, "line_up");
        scroll(c, preview::VScroll, "line_up");
        EXPECT_EQ(bar(topWindow(c), preview::VScroll).value("value").toInt(), 0);

        click(c, preview::ExitPreview);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::TestParam)
            << "back on the test parameter screen";
    });
}

TEST(PrintPreview, ScrolledToTheEndShowsTheBottomEdgeAndShadow) {
    QTemporaryDir dir;
    runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        // The glucose strip is used because it is taller than the view and so can be scrolled.
        previewParameters(c, kGluRow);
        const QString pagePng = dir.filePath("page.png");
        ASSERT_TRUE(page(c, pagePng).value("ok").toBool());
        // The page itself: black text on white, nothing else.
        const QImage pageImage(pagePng);
        ASSERT_EQ(pageImage.size(), QSize(384, 730));
        // The mask drops the alpha byte, leaving red, green and blue. A single grey pixel from
        // smoothed letters would add a third colour to the set and fail the comparison.
        std::set<QRgb> colours;
        for (int y = 0; y < pageImage.height(); ++y)
            for (int x = 0; x < pageImage.width(); ++x)
                colours.insert(pageImage.pixel(x, y) & 0xffffff);
        EXPECT_EQ(colours, (std::set<QRgb>{0x000000, 0xffffff}));

        scroll(c, preview::VScroll, "bottom");
        // The end of the range, 730 - 478 + 127 = 379. The pixel rows below are all derived from
        // it.
        EXPECT_EQ(bar(topWindow(c), preview::VScroll).value("value").toInt(), 379);
        const QString shot = dir.filePath("shot.png");
        send(c, "{\"op\":\"screenshot\",\"path\":\"" + shot.toStdString() + "\"}");
        const QImage screen(shot);
        // The page lies at left 203 + 3, top 5 + 32 - 379; its bottom edge at 730 - 342 = 388.
        const int px = 206;
        // This gives 388, the first row under the page. Row 387 is the page's last.
        const int bottom = 5 + 32 - 379 + 730;
        const QRgb grey = qRgb(144, 144, 144);
        // Column 306 is well inside the page, so the side edges don't disturb the checks going
        // down: white at 387, black at 388 and 390, grey from 391. The shadow is thus three rows
        // high.
        EXPECT_EQ(screen.pixel(px + 100, bottom - 1), qRgb(255, 255, 255)) << "the page's last row";
        EXPECT_EQ(screen.pixel(px + 100, bottom), qRgb(0, 0, 0)) << "shadow below the page";
        EXPECT_EQ(screen.pixel(px + 100, bottom + 2), qRgb(0, 0, 0)) << "shadow below the page";
        EXPECT_EQ(screen.pixel(px + 100, bottom + 3), grey);
        EXPECT_EQ(screen.pixel(px + 100, bottom + 40), grey) << "grey below the page";
        // Across the page the checks use row 288. The left edge is black at 205 only, with grey at
        // 204; on the right the page ends at 589 and the shadow covers 590 to 593.
        EXPECT_EQ(screen.pixel(px - 1, bottom - 100), qRgb(0, 0, 0)) << "the one-pixel left edge";
        EXPECT_EQ(screen.pixel(px - 2, bottom - 100), grey);
        EXPECT_EQ(screen.pixel(px + 384 + 3, bottom - 100), qRgb(0, 0, 0)) << "the four-pixel shadow";
        EXPECT_EQ(screen.pixel(px + 384 + 4, bottom - 100), grey);
        EXPECT_EQ(screen.pixel(px + 1, bottom - 2), qRgb(255, 255, 255)) << "the page is white";
    });
}

TEST(PrintPreview, KineticsParameterReportHasNoCalibrationBlock) {
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        previewParameters(c, kCholRow);
        const QJsonObject p = page(c);
        // The last text starts at 480, so the page ends 60 pixels below its top.
        EXPECT_EQ(p.value("height").toInt(), 540);
        EXPECT_EQ(topOf(p, "Line Error: 15.0%"), 480);
        EXPECT_EQ(topOf(p, "Cali Parameter"), -1);
        // Checks that nothing is drawn after this line, which a missing heading alone would not
        // prove.
        EXPECT_EQ(p.value("texts").toArray().last().toObject().value("text").toString(), "Line Error: 15.0%");
        // With no page left to show, Next Page closes the preview just as Exit does.
        click(c, preview::NextPage);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::TestParam);
    });
}

TEST(PrintPreview, A4PageWithBothScrollBars) {
    runWithDriver(
        virtualOptions(),
        [](AnalyzerApp&, AutomationClient& c) {
            previewParameters(c, kGluRow);
            const QJsonObject w = topWindow(c);
            ASSERT_EQ(w.value("dialog").toInt(), dlg::PrintPreview);
            const QJsonObject p = page(c);
            // A4 is 210 x 297 mm. At 3.7795 pixels per millimetre that is 793.7 x 1122.5, cut down
            // to whole pixels and not rounded.
            EXPECT_EQ(p.value("width").toInt(), 793);
            EXPECT_EQ(p.value("height").toInt(), 1122);
            // The title sits at 26 mm: 98.27, cut to 98. Its leading space is part of the text
            // looked for.
            EXPECT_EQ(topOf(p, " Test Parameter"), static_cast<int>(26 * 3.7795276f));
            const QJsonObject h = bar(w, preview::HScroll);
            EXPECT_TRUE(h.value("visible").toBool());
            // The bar covers 3 to 780, and 780 is the visible width in the range: 793 - 780 + 93 =
            // 106.
            EXPECT_EQ(h.value("rect").toArray(), (QJsonArray{3, 461, 777, 16}));
            EXPECT_EQ(h.value("max").toInt(), 793 - 780 + 93);
            const QJsonObject v = bar(w, preview::VScroll);
            // The vertical bar is 18 pixels shorter than on the strip and ends at 460, which
            // leaves the horizontal one its place from 461. The view's height in the range shrinks
            // from 478 to 460 with it, giving a maximum of 789.
            EXPECT_EQ(v.value("rect").toArray(), (QJsonArray{781, 32, 16, 428}));
            EXPECT_EQ(v.value("max").toInt(), 1122 - 460 + 127);
            scroll(c, preview::HScroll, "bottom");
            EXPECT_EQ(bar(topWindow(c), preview::HScroll).value("value").toInt(), 106);
        },
        setExternalPrinter);
}

TEST(PrintPreview, SavesTheShownPageAsAOnePagePdf) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("strip.pdf");
    runWithDriver(virtualOptions(), [&](AnalyzerApp&, AutomationClient& c) {
        previewParameters(c, kGluRow);
        click(c, preview::SavePdf);
        ASSERT_EQ(topWindow(c).value("class").toString(), "SavePdfDlg");
        // The name offered at first is report.pdf in the user's home directory.
        EXPECT_EQ(text(topWindow(c), savepdf::FileName), QDir::home().filePath("report.pdf").toStdString());
        // An empty name must be refused before a real one is given. The message returns to the
        // same dialog, so the path can be typed there without pressing Save PDF again.
        send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(savepdf::FileName) + ",\"text\":\"\"}");
        click(c, 1);
        const QJsonObject box = topWindow(c);
        EXPECT_EQ(box.value("text").toString(), "Please input the file name!");
        answer(c, "OK");
        send(c, "{\"op\":\"set_text\",\"id\":" + std::to_string(savepdf::FileName) + ",\"text\":\"" +
                    pdf.toStdString() + "\"}");
        click(c, 1);
        EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview);
    });
    // The checks from here on read the file after the app's run has ended.
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-"));
    EXPECT_LT(file.size(), 100 * 1024);
    // Needs pdfinfo on the PATH; when it can't be started, waitForFinished returns false and the
    // test stops here.
    QProcess info;
    info.start("pdfinfo", {pdf});
    ASSERT_TRUE(info.waitForFinished());
    // Used for the page count and, at the end, the page size: 384 x 72 / 96 = 288 points, and 730
    // x 72 / 96 = 547.5, shown as 548. The newline in the page pattern keeps 10 or 12 pages from
    // passing as 1.
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression("Pages:\\s+1\\n"))) << out.toStdString();
    // Its texts stay texts.
    QProcess text;
    // The dash makes pdftotext write to its standard output instead of a file.
    text.start("pdftotext", {pdf, "-"});
    ASSERT_TRUE(text.waitForFinished());
    const QString words = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(words.contains("Factor: 219.500")) << words.toStdString();
    EXPECT_TRUE(words.contains("Test Time(s):")) << words.toStdString();
    // 384 x 730 pixels at 96 pixels per inch, in whole points.
    EXPECT_TRUE(out.contains(QRegularExpression("Page size:\\s+288 x 548 pts"))) << out.toStdString();
}

// The A4 calibration page draws its chart in the screen's colours; the page shown is one bit a
// pixel, and so is the PDF saved from it. A file already there is replaced only when the
// operator says so.
TEST(PrintPreview, SavesTheA4PageInBlackAndWhiteAndAsksBeforeReplacing) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("calibration.pdf");
    {
        // The inner block closes the file before the app starts, so its four bytes are on disk.
        // They don't begin with %PDF-, which is how the last check tells a replaced file from a
        // kept one.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("kept");
    }
    runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp&, AutomationClient& c) {
            previewCalibration(c);
            ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview);
            click(c, preview::SavePdf);
            setFileName(c, pdf);
            click(c, 1);
            EXPECT_EQ(topWindow(c).value("text").toString(), "The file exists. Sure to replace it?");
            answer(c, "No");
            EXPECT_EQ(topWindow(c).value("class").toString(), "SavePdfDlg") << "another name can be given";
            // No name is typed again: the dialog has kept the old one, so the same question comes
            // up and Yes can be given.
            click(c, 1);
            answer(c, "Yes");
            EXPECT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview);
        },
        setExternalPrinter);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF-")) << "replaced after Yes";
    file.close();
    QProcess render;
    // At 96 pixels per inch the picture has about one pixel for each pixel of the page. With
    // -singlefile the name gets .png but no page number. A failed rendering shows as a null image
    // below.
    render.start("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, dir.filePath("calibration")});
    ASSERT_TRUE(render.waitForFinished());
    const QImage image(dir.filePath("calibration.png"));
    ASSERT_FALSE(image.isNull());
    int coloured = 0;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The distance between the strongest and weakest channel tells colour from grey: pure
            // blue gives 255, any grey 0. Up to 24 is tolerated. A pixel is dark when even its
            // strongest channel is below 128.
            const QColor p = image.pixelColor(x, y);
            const int high = std::max({p.red(), p.green(), p.blue()});
            const int low = std::min({p.red(), p.green(), p.blue()});
            coloured += high - low > 24;
            dark += high < 128;
        }
    EXPECT_EQ(coloured, 0) << "no colour on a black-and-white page";
    // An empty page would also have no coloured pixels, so this keeps the check above from passing
    // on nothing.
    EXPECT_GT(dark, 2000) << "texts, lines and the chart";
}

// On a screen of 120 pixels per inch the A4 page is composed at that resolution. ctest runs this
// once more with QT_FONT_DPI=120 (the .dpi120 tests); on other screens it is skipped.
TEST(PrintPreviewAt120Dpi, ComposesTheA4PageAtTheScreensResolution) {
    if (screenPixelsPerInch() != 120)
        GTEST_SKIP() << "the screen has " << screenPixelsPerInch() << " pixels per inch";
    QTemporaryDir dir;
    runWithDriver(
        virtualOptions(),
        [&](AnalyzerApp&, AutomationClient& c) {
            previewParameters(c, kGluRow);
            ASSERT_EQ(topWindow(c).value("dialog").toInt(), dlg::PrintPreview);
            const QString png = dir.filePath("page.png");
            const QJsonObject p = page(c, png);
            // At 120 pixels per inch a millimetre is 4.7244 pixels: 210 mm give 992.1 and 297 mm
            // give 1403.1. The title at 26 mm lands on 122 and the test name at 46 mm on 217, both
            // cut down.
            EXPECT_EQ(p.value("width").toInt(), 992);
            EXPECT_EQ(p.value("height").toInt(), 1403);
            EXPECT_EQ(topOf(p, " Test Parameter"), static_cast<int>(26 * 4.7244096f));
            EXPECT_EQ(topOf(p, "Test Name:GLU"), static_cast<int>(46 * 4.7244096f));
            EXPECT_EQ(QImage(png).size(), QSize(992, 1403));
        },
        setExternalPrinter);
    // The strip keeps its pixels.
    runWithDriver(virtualOptions(), [](AnalyzerApp&, AutomationClient& c) {
        // A second run without the external printer. The values are those of the 96
        // pixels-per-inch strip test, so the strip must not be scaled by the screen.
        previewParameters(c, kGluRow);
        const QJsonObject p = page(c);
        EXPECT_EQ(p.value("width").toInt(), 384);
        EXPECT_EQ(topOf(p, "Cali Parameter"), 510);
    });
}

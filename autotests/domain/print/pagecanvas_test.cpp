// The page canvas: text boxes and anchors, the start-up font, and when a preview is shown.
#include "reportfixture.h"

#include <gtest/gtest.h>

namespace {

struct AnchorCase {
    int anchor;
    Rect expected;
};

} // namespace

TEST(PageCanvas, PlacesTextBoxesByAnchor) {
    FakeReportServices services;
    PageCanvas page(services);
    page.setPageSize(384, 100);
    page.createPage();
    // The stock page font is "Tahoma" of cell height 24: in memory 12 wide a character, so the
    // box of "abcd" is (4 + 2) x 13 = 78 wide and 24 high.
    EXPECT_EQ(page.pageContext()->font(), (FontSpec{"Tahoma", 24, 400}));
    const AnchorCase cases[] = {
        {LeftTop, {192, 50, 270, 74}},      {LeftMiddle, {192, 38, 270, 62}}, {CentreTop, {153, 50, 231, 74}},
        {CentreMiddle, {153, 38, 231, 62}}, {7, {192, 50, 270, 74}},          {-1, {192, 50, 270, 74}},
    };
    for (const AnchorCase& c : cases) {
        EXPECT_EQ(page.drawText(192, 50, "abcd", c.anchor), c.expected) << "anchor " << c.anchor;
    }
    ASSERT_EQ(page.drawing().texts.size(), 6u);
    EXPECT_EQ(page.drawing().texts[2].rect, (Rect{153, 50, 231, 74}));

    // An odd box width is halved toward zero on both sides.
    EXPECT_EQ(page.drawText(192, 0, "abc", CentreTop), (Rect{160, 0, 224, 24}));
}

TEST(PageCanvas, TextBoxesCountCharactersNotBytes) {
    FakeReportServices services;
    PageCanvas page(services);
    page.setPageSize(384, 100);
    page.createPage();
    // 13 a character in the stock font; a letter of two, three or four UTF-8 bytes is one.
    struct Case {
        const char* text;
        int characters;
    };
    const Case cases[] = {
        {"Klinikum S\u00fcd", 12}, {"Name:J\u00f6rg M\u00fcller", 16},
        {"\u00b5mol/L", 6},        {"\u6821\u51c6", 2},
        {"\U0001f9ea", 1},
    };
    for (const Case& c : cases) {
        const int width = (c.characters + 2) * 13;
        EXPECT_EQ(page.drawText(192, 0, c.text, CentreTop), (Rect{192 - width / 2, 0, 192 + width / 2, 24}))
            << c.text;
    }
}

TEST(PageCanvas, NewPageStartsAfreshWithTheStockFont) {
    FakeReportServices services;
    PageCanvas page(services);
    page.setPageSize(100, 50);
    page.createPage();
    page.setFont("System", 40);
    page.drawText(0, 0, "x", LeftTop);
    page.setPageSize(384, 510);
    page.createPage();
    page.clearPage();
    EXPECT_EQ(page.pageContext()->width(), 384);
    EXPECT_EQ(page.pageContext()->height(), 510);
    EXPECT_EQ(page.pageContext()->font(), (FontSpec{"Tahoma", 24, 400}));
    EXPECT_EQ(page.pageContext()->textBackground(), TransparentTextBackground);
    EXPECT_TRUE(page.drawing().texts.empty());
    EXPECT_EQ(page.pageContext()->pixel(383, 509), White);
}

TEST(PageCanvas, PreviewsOnlyWithTheFlag) {
    FakeReportServices services;
    PageCanvas page(services);
    EXPECT_EQ(page.showPreview(1), 0) << "no page yet";
    page.setPageSize(384, 100);
    page.createPage();
    EXPECT_EQ(page.showPreview(0), 0);
    EXPECT_TRUE(services.previews.empty());
    services.previewAnswer = 1;
    EXPECT_EQ(page.showPreview(1), 1);
    services.previewAnswer = 0;
    EXPECT_EQ(page.showPreview(1), 0);
    EXPECT_EQ(services.previews.size(), 2u);
}

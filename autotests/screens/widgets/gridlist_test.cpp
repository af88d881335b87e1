/*
 * Shows a list with one narrow column through GridList and checks row geometry and selection
 * colours. Geometry comes from the item rectangles, colours from a grab of the viewport, and row 0
 * stays unselected as the counterpart to the selected row 1.
 */
#include "screens/widgets/gridlist.h"

#include "platform/controls.h"
#include "support/probe.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
constexpr ControlTemplate kGridControls[] = {
    {10, ControlKind::List, "", 4, 4, 180, 80, Style::SingleSel | Style::FullRow | Style::OwnerDraw},
};
constexpr DialogTemplate kGridTemplate{904, "GridDlg", "", 190, 90, DialogFrame::Popup, kGridControls};
} // namespace

TEST(GridList, RowsHaveTheParentsHeightAndASelectedRowIsHighlightedAcrossTheWholeWidth) {
    probe::Services s;
    Dialog d(kGridTemplate, s.ui);
    probe::runOpen(d, [&] {
        ListView* list = d.list(10);
        list->insertColumn(0, "Test", list->clientWidth() / 10); // a narrow column, as on Select Test
        GridList grid(*list, 20);
        list->insertRow(0, "GLU");
        list->insertRow(1, "ALT");
        list->setSelectedRows({1});
        const QRect first = list->visualItemRect(list->topLevelItem(0));
        const QRect second = list->visualItemRect(list->topLevelItem(1));
        EXPECT_EQ(first.height(), 20);
        // QRect::bottom() is top + height - 1, so a 20-pixel row at 0 ends at 19 and the next must
        // start at 20, without gap or overlap.
        EXPECT_EQ(second.top(), first.bottom() + 1);

        const QImage image = list->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QPalette& pal = list->palette();
        const int farRight = list->viewport()->width() - 2;
        // Makes sure the sampled point lies far outside the only column, so a highlight confined
        // to the column's cell would fail the check.
        ASSERT_GT(farRight, list->columnWidthAt(0) * 5);
        EXPECT_EQ(image.pixel(farRight, second.center().y()), pal.highlight().color().rgb());
        EXPECT_EQ(image.pixel(farRight, first.center().y()), pal.base().color().rgb());
        // The selected row shows its text at the left.
        bool textSeen = false;
        // Any pixel in the first 40 columns that is not the highlight colour counts as text.
        for (int x = 0; x < 40 && !textSeen; ++x)
            for (int y = second.top(); y <= second.bottom() && !textSeen; ++y)
                textSeen = image.pixel(x, y) != pal.highlight().color().rgb();
        EXPECT_TRUE(textSeen);
    });
}

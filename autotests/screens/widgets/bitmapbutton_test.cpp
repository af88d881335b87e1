/*
 * Renders icon buttons inside an open dialog and reads the pixels back to check where the icon
 * lands and when a border shows. The expected icon position comes from drawing the same artwork
 * alone on the button's own face colour and shifting the bounding box of its mark. The second test
 * drives the pointer and a virtual clock instead, because a flat button's border depends on both.
 * Both tests build their dialog from one template and make their checks while it runs modally.
 */
#include "screens/widgets/bitmapbutton.h"

#include "platform/artwork.h"
#include "platform/controls.h"
#include "support/probe.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

enum ButtonId { Field = 10, Blanks = 40, Empty = 41, Key = 42 };

constexpr ControlTemplate kButtonControls[] = {
    {Field, ControlKind::Edit, "", 4, 40, 60, 12}, // takes the focus, so that no button has it
    {Blanks, ControlKind::OwnerButton, "       ", 0, 0, 69, 22},
    {Empty, ControlKind::OwnerButton, "", 80, 0, 69, 22},
    {Key, ControlKind::OwnerButton, "", 160, 0, 26, 24},
};
constexpr DialogTemplate kButtonTemplate{903, "ButtonDlg", "", 200, 60, DialogFrame::Popup, kButtonControls};

// Where a picture differs from the background colour, within inner (the edge left out).
QRect paintedArea(const QImage& image, QColor background, QRect inner) {
    // Starts null, and uniting a null QRect with another gives the other, so the result is the
    // bounding box of the differing pixels, or an empty rectangle when there are none.
    QRect area;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (image.pixel(x, y) != background.rgb())
                area |= QRect(x, y, 1, 1);
    return area;
}

// Where the icon leaves its mark when drawn at (0, 0) on the button face.
QRect iconMark(int iconId, QColor face) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    // Filled with the button's face colour, so that half-transparent icon edges blend to the same
    // values here as on the button.
    image.fill(face);
    QPainter p(&image);
    p.drawPixmap(0, 0, artwork::pixmap(QStringLiteral(":/art/ico%1.svg").arg(iconId), QSize(32, 32)));
    p.end();
    return paintedArea(image, face, image.rect());
}

// Draws the button as it stands now, so each state change needs a fresh call. The fixed 32-bit
// format makes pixels comparable with QColor::rgb().
QImage face(BitmapButton& b) {
    return b.button()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

TEST(BitmapButton, ABlankCaptionPutsTheIconAtTheLeftAndNoCaptionCentresIt) {
    probe::Services s;
    Dialog d(kButtonTemplate, s.ui);
    probe::runOpen(d, [&] {
        BitmapButton blanks(d, Blanks), empty(d, Empty);
        for (BitmapButton* b : {&blanks, &empty}) {
            b->assignIcon(153, 32, 32);
            b->setFlatLook(BitmapButton::Look::Raised, BitmapButton::Repaint::Yes);
        }
        const QColor faceColour = blanks.button()->palette().button().color();
        const QRect mark = iconMark(153, faceColour);
        // An empty mark would make the position checks below meaningless.
        ASSERT_FALSE(mark.isEmpty());
        const QSize size = blanks.button()->size();
        // Wide enough to tell the two placements apart: at 101 pixels the centred icon would start
        // at (101 - 32) / 2 = 34, against 3 at the left.
        ASSERT_GT(size.width(), 100);
        // Two pixels off each side keep the raised border out of the measured area.
        const QRect inner = QRect(QPoint(0, 0), size).adjusted(2, 2, -2, -2);
        const int top = (size.height() - 32) / 2;

        EXPECT_EQ(paintedArea(face(blanks), faceColour, inner), mark.translated(3, top));
        EXPECT_EQ(paintedArea(face(empty), faceColour, inner), mark.translated((size.width() - 32) / 2, top));

        blanks.button()->setDown(true);
        EXPECT_EQ(paintedArea(face(blanks), faceColour, inner), mark.translated(4, top + 1))
            << "pressed, the icon moves one pixel right and down";
        blanks.button()->setDown(false);

        // A disabled button keeps its normal icon.
        d.enable(Empty, false);
        EXPECT_EQ(paintedArea(face(empty), faceColour, inner), mark.translated((size.width() - 32) / 2, top));
    });
}

TEST(BitmapButton, AFlatButtonLightsOnlyWhileThePointerIsOverIt) {
    probe::Services s;
    Dialog d(kButtonTemplate, s.ui);
    BitmapButton key(d, Key); // set up before the modal run, as screens do in their constructor
    key.assignIcon(154, 32, 32);
    key.setFlatLook(BitmapButton::Look::Flat, BitmapButton::Repaint::Yes);
    probe::runOpen(d, [&] {
        OwnerDrawButton* b = key.button();
        const QPalette& pal = b->palette();
        // Middle of the outermost rows, where the border is drawn, light at the top and dark at
        // the bottom when raised.
        const QPoint topEdge(b->width() / 2, 0);
        const QPoint bottomEdge(b->width() / 2, b->height() - 1);

        EXPECT_EQ(face(key).pixel(topEdge), pal.button().color().rgb())
            << "no border while the pointer is away";
        EXPECT_FALSE(s.timers.nextDue()) << "no polling while the pointer is away";

        QCursor::setPos(b->mapToGlobal(b->rect().center()));
        // The cursor is moved and the enter event is also sent by hand: the event lights the
        // button, while the later polls depend on where the cursor really is.
        QEnterEvent enter(QPointF(b->rect().center()), QPointF(b->rect().center()),
                          QPointF(b->mapToGlobal(b->rect().center())));
        QApplication::sendEvent(b, &enter);
        EXPECT_TRUE(key.pointerOver());
        EXPECT_EQ(face(key).pixel(topEdge), pal.light().color().rgb()) << "raised border while over it";
        EXPECT_EQ(face(key).pixel(bottomEdge), pal.dark().color().rgb());

        // The pointer leaves without an event reaching the button: the 50 ms poll notices.
        s.clock.advanceTo(s.clock.elapsedMs() + 50);
        EXPECT_TRUE(s.timers.fireNextDue());
        EXPECT_TRUE(key.pointerOver()) << "still over it at the first poll";
        QCursor::setPos(b->mapToGlobal(QPoint(b->width() + 40, b->height() + 40)));
        s.clock.advanceTo(s.clock.elapsedMs() + 50);
        EXPECT_TRUE(s.timers.fireNextDue());
        EXPECT_FALSE(key.pointerOver());
        EXPECT_EQ(face(key).pixel(topEdge), pal.button().color().rgb());
        EXPECT_FALSE(s.timers.nextDue()) << "the poll stops with the light";
    });
}

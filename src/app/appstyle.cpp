/*
 * Gives the program its look and fits it to a kiosk screen. prepareKioskScaling measures the
 * screen and sets Qt's scale factor, which must happen before the real application object is
 * created; applyAppStyle then installs the style, fonts and palettes on that object. The style
 * draws push button faces and group boxes itself and passes everything else to Fusion. Its group
 * box geometry comes from one method that both the drawing and Qt's layout use, so the two stay in
 * step.
 */
#include "app/appstyle.h"

#include <QApplication>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOption>
#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

// The instrument's push buttons and group boxes drawn over Fusion: rounded buttons with a
// light gradient (a flat face while pressed or disabled, a thick blue border while focused),
// and group boxes with a thin rounded frame and a bold blue title that sits on its top line.
// Drawn rather than given as a style sheet: a style sheet on the application makes every
// widget of every screen go through the style sheet machinery when it is shown.
class InstrumentStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style it is given.
    InstrumentStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        // Only the face is replaced; the caption is a separate element that still goes to the base
        // style. The cast leaves other widgets that draw a button bevel with Fusion's look.
        if (element == CE_PushButtonBevel && qobject_cast<const QPushButton*>(widget)) {
            drawButtonFace(*option, *painter);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // The focused button shows its border; it gets no focus rectangle besides.
        if (element == PE_FrameFocusRect && qobject_cast<const QPushButton*>(widget))
            return;
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        if (control == CC_GroupBox) {
            // The cast yields null if the option is of another kind, in which case the base style
            // draws the control.
            if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
                drawGroupBox(*box, *painter, widget);
                return;
            }
        }
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    // Qt also asks this method for the contents rectangle when it sets a group box's margins, so
    // changes here move child widgets. A box of 200 x 100 at the origin has its frame at (0, 8),
    // 200 x 92, and its contents at (1, 9), 198 x 90, just inside the line.
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override {
        if (control == CC_GroupBox) {
            if (const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
                const QRect r = box->rect;
                switch (sub) {
                case SC_GroupBoxFrame:
                    return r.adjusted(0, kTitleMargin, 0, 0);
                case SC_GroupBoxContents:
                    return r.adjusted(1, kTitleMargin + 1, -1, -1);
                case SC_GroupBoxLabel: {
                    // The empty rectangle tells drawGroupBox to leave the top line unbroken.
                    if (box->text.isEmpty())
                        return QRect(r.left() + kTitleLeft, r.top(), 0, 0);
                    // Measured in the same bold font that draws the title; the widget's normal
                    // font would give too narrow a gap. A title 50 pixels wide gets a label 50 +
                    // 12 - 1 = 61 wide, with its text starting at 8 + 6 = 14.
                    const QFontMetrics fm(titleFont(widget));
                    return QRect(r.left() + kTitleLeft, r.top(),
                                 fm.horizontalAdvance(box->text) + 2 * kTitlePad - 1, fm.height());
                }
                default:
                    break;
                }
            }
        }
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }

private:
    // With a title 16 pixels high, the line runs through the middle of the text.
    static constexpr int kTitleMargin = 8; // the frame starts this far below the box's top
    static constexpr int kTitleLeft = 8;
    static constexpr int kTitlePad = 6;

    // Falls back to the application font when the style is asked without a widget.
    static QFont titleFont(const QWidget* widget) {
        QFont f = widget ? widget->font() : QApplication::font();
        f.setBold(true);
        return f;
    }

    static void drawButtonFace(const QStyleOption& option, QPainter& painter) {
        const bool enabled = option.state & State_Enabled;
        // State_On makes a checked toggle button look held down.
        const bool pressed = option.state & (State_Sunken | State_On);
        // A disabled button never shows the focus border, even if its option still carries the
        // focus flag.
        const bool focused = enabled && (option.state & State_HasFocus);
        const int border = focused ? 2 : 1;
        // A pen is centred on its path, so the outline is moved in by half the pen's width to stay
        // inside the button: 0.5 for the thin border, 1 for the focused one. The half pixel also
        // puts the thin line on pixel centres, which keeps it sharp under antialiasing.
        const QRectF outer =
            QRectF(option.rect).adjusted(border / 2.0, border / 2.0, -border / 2.0, -border / 2.0);
        QPainterPath path;
        path.addRoundedRect(outer, 5, 5);
        // The painter belongs to the caller, which goes on to use it, so its pen, brush and hints
        // are put back at the end.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        // Disabled is tested before pressed, so a checked button that is disabled takes the
        // disabled face.
        if (!enabled) {
            painter.setBrush(QColor(0xe7, 0xeb, 0xf0));
        } else if (pressed) {
            painter.setBrush(QColor(0xc3, 0xcf, 0xdc));
        } else {
            // The gradient runs over the button's own rectangle, so it spans the full face at any
            // height or position.
            QLinearGradient face(option.rect.topLeft(), option.rect.bottomLeft());
            face.setColorAt(0, QColor(0xfb, 0xfc, 0xfe));
            face.setColorAt(1, QColor(0xd5, 0xdd, 0xe7));
            painter.setBrush(face);
        }
        // Pressed has no line colour of its own: a pressed button with focus has the flat face and
        // the blue border.
        const QColor line = !enabled  ? QColor(0xb7, 0xc0, 0xca)
                            : focused ? QColor(0x1f, 0x5f, 0xa8)
                                      : QColor(0x7d, 0x8f, 0xa3);
        painter.setPen(QPen(line, border));
        painter.drawPath(path);
        painter.restore();
    }

    // Works in two passes: the frame is drawn with the title's area cut out of the clip, then the
    // title is drawn into that gap. Nothing is filled, so the background stays visible.
    void drawGroupBox(const QStyleOptionGroupBox& box, QPainter& painter, const QWidget* widget) const {
        const QRect frame = subControlRect(CC_GroupBox, &box, SC_GroupBoxFrame, widget);
        const QRect label = subControlRect(CC_GroupBox, &box, SC_GroupBoxLabel, widget);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (!label.isEmpty())
            painter.setClipRegion(QRegion(box.rect) - QRegion(label));
        painter.setPen(QPen(QColor(0x9f, 0xb0, 0xc2), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        // The clip leaves out the label's area, so it must be off before the title is drawn or the
        // text would not appear.
        painter.setClipping(false);
        if (!box.text.isEmpty()) {
            painter.setFont(titleFont(widget));
            painter.setPen(QColor(0x1f, 0x5f, 0xa8));
            painter.drawText(label.adjusted(kTitlePad, 0, -kTitlePad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             box.text);
        }
        painter.restore();
    }
};

} // namespace

// Call after the application object exists and before screens are built. The style goes in first
// because the palette below is read back from the application, and roles not set here keep the
// colours in force with that style. The application takes ownership of the style.
void applyAppStyle(QApplication& app) {
    app.setStyle(new InstrumentStyle);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(13);
    app.setFont(font);
    QPalette pal = app.palette();
    pal.setColor(QPalette::Window, QColor(0xe9, 0xee, 0xf3));
    pal.setColor(QPalette::Button, QColor(0xdd, 0xe4, 0xec));
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, QColor(0x1f, 0x5f, 0xa8));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Dark, QColor(0x8a, 0x96, 0xa3));
    // setColor without a group sets all groups at once, so the disabled colours have to follow the
    // general ones. Base, for example, is first white everywhere and then light grey when
    // disabled.
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9a, 0xa3, 0xad));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9a, 0xa3, 0xad));
    // Display-only fields stay legible.
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(0x4a, 0x55, 0x60));
    pal.setColor(QPalette::Disabled, QPalette::Base, QColor(0xf2, 0xf4, 0xf7));
    app.setPalette(pal);

    // Push buttons: dark blue bold captions, slightly smaller.
    QPalette buttons = pal;
    // Active and Inactive are set separately so that the grey disabled caption copied from pal is
    // kept.
    buttons.setColor(QPalette::Active, QPalette::ButtonText, QColor(0x16, 0x32, 0x4f));
    buttons.setColor(QPalette::Inactive, QPalette::ButtonText, QColor(0x16, 0x32, 0x4f));
    // Naming the class limits this palette to push buttons; the other widgets keep the one set
    // above.
    app.setPalette(buttons, "QPushButton");
    QFont buttonFont = font;
    buttonFont.setPixelSize(12);
    buttonFont.setBold(true);
    app.setFont(buttonFont, "QPushButton");
}

// Must run before the real application is created, because Qt reads the scale factor from the
// environment while starting up. argc is a reference since Qt may remove arguments it recognises.
void prepareKioskScaling(int& argc, char** argv) {
    double factor = 1.0;
    {
        // A short-lived application is needed to ask for the screen size. The inner block destroys
        // it before returning, as only one application object may exist at a time.
        auto probe = std::make_unique<QGuiApplication>(argc, argv);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QSize size = screen->size();
            // The smaller ratio makes the whole 800 x 480 area fit without distortion. A 1920 x
            // 1080 screen gives min(2.4, 2.25) = 2.25, and a 640 x 480 one gives min(0.8, 1.0) =
            // 0.8.
            factor = std::min(size.width() / 800.0, size.height() / 480.0);
        }
    }
    // A screen reporting no size gives 0 and leaves the environment as it was. Without a screen
    // the factor stays 1 and is still written; the last argument replaces a value already set.
    if (factor > 0.1)
        setenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'f', 3).constData(), 1);
}

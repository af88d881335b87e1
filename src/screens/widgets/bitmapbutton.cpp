/*
 * Paints a push button and tracks its hover state through two callbacks hooked into the dialog's
 * owner-drawn control. The setters and the hover code only change state and request a repaint;
 * paint() then reads that state. A pointer event lights a flat button and starts a timer, whose
 * polls end the lighting through stopHover().
 */
#include "screens/widgets/bitmapbutton.h"

#include "ids/common.h"
#include "platform/artwork.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/kioskkeyboard.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace {
// Adding the control id gives each button of a dialog its own timer, so stopping one leaves the
// others polling.
constexpr int kHoverTimerBase = 0x4000; // timer ids of hover polling: base + control id
}

BitmapButton::BitmapButton(Dialog& dialog, int id)
    : m_dialog(dialog), m_id(id), m_button(dialog.ownerButton(id)) {
    m_button->setMouseTracking(true);
    m_button->paintFace = [this](QPainter& p, OwnerDrawButton&) { paint(p); };
    m_button->hoverEvent = [this](int t) { pointerEvent(t); };
    m_button->update();
}

// The timer and both callbacks capture this object, so they are removed before it goes; otherwise
// a later repaint or tick would call into a destroyed button.
BitmapButton::~BitmapButton() {
    stopHover();
    if (m_button) {
        m_button->paintFace = nullptr;
        m_button->hoverEvent = nullptr;
    }
}

void BitmapButton::assignIcon(int iconId, int width, int height) {
    m_icon = artwork::pixmap(QStringLiteral(":/art/ico%1.svg").arg(iconId), QSize(width, height));
    // paint() places the icon by this requested size, not by the pixmap's own.
    m_iconWidth = width;
    m_iconHeight = height;
    if (!m_button)
        return;
    // In kiosk mode the keyboard buttons show and hide the on-screen keyboard; they take no
    // focus, so that the field being typed into keeps it.
    if (iconId == art::KeyboardIcon && m_dialog.ui().keyboard && !m_keyboardBound) {
        // Set once, because a second connection would toggle the keyboard twice per click and so
        // leave it as it was.
        m_keyboardBound = true;
        m_button->setFocusPolicy(Qt::NoFocus);
        QObject::connect(m_button, &QAbstractButton::clicked, m_dialog.ui().keyboard, &KioskKeyboard::toggle);
    }
    m_button->update();
}

void BitmapButton::setFlatLook(Look look, Repaint repaint) {
    m_flatLook = look == Look::Flat;
    if (repaint == Repaint::Yes && m_button)
        m_button->update();
}

void BitmapButton::setFocusWhenFlat(bool on, Repaint repaint) {
    m_focusWhenFlat = on;
    if (repaint == Repaint::Yes && m_button)
        m_button->update();
}

void BitmapButton::pointerEvent(int type) {
    if (!m_flatLook || !m_button)
        return;
    if (type == QEvent::Leave) {
        stopHover();
        return;
    }
    // A pointer dragged in with the left button held does not light the border.
    if (QApplication::mouseButtons() & Qt::LeftButton && !m_pointerOver)
        return;
    if (!m_pointerOver && m_button->isEnabled()) {
        m_pointerOver = true;
        m_button->update();
        m_hoverTimer = true;
        m_dialog.startTimer(kHoverTimerBase + m_id, 50, [this] { pollPointer(); });
    }
}

// Polling also notices a button that was disabled or hidden while lit, not just a pointer that has
// moved away.
void BitmapButton::pollPointer() {
    if (!m_button || !m_button->isEnabled() || !m_button->isVisible() ||
        !m_button->rect().contains(m_button->mapFromGlobal(QCursor::pos())))
        stopHover();
}

// Harmless to call repeatedly: each flag guards its own step, and a repaint is requested only if
// the border was lit.
void BitmapButton::stopHover() {
    if (m_hoverTimer) {
        m_dialog.killTimer(kHoverTimerBase + m_id);
        m_hoverTimer = false;
    }
    if (m_pointerOver) {
        m_pointerOver = false;
        if (m_button)
            m_button->update();
    }
}

void BitmapButton::paint(QPainter& p) {
    const QPalette& pal = m_button->palette();
    const bool pressed = m_button->isDown();
    const bool focused = m_button->hasFocus();
    const bool disabled = !m_button->isEnabled();
    // Clears m_pointerOver before the border is chosen below, so a disabled flat button is drawn
    // without one.
    if (disabled && m_pointerOver)
        stopHover();
    QRect r = m_button->rect();
    // Outer black frame for the focused or default raised button.
    if (!m_flatLook && (focused || m_button->isDefault)) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
        // The face shrinks by the frame's one pixel, so the edges drawn later fall inside it.
        r.adjust(1, 1, -1, -1);
    }
    p.fillRect(r, pal.button());
    const QColor light = pal.light().color();
    const QColor shadow = pal.dark().color();
    auto edge = [&](const QColor& topLeft, const QColor& bottomRight) {
        p.setPen(topLeft);
        p.drawLine(r.left(), r.top(), r.right(), r.top());
        p.drawLine(r.left(), r.top(), r.left(), r.bottom());
        p.setPen(bottomRight);
        p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
        p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    };
    // A pressed button looks sunken in either look; an unpressed flat one gets an edge only while
    // lit.
    if (pressed)
        edge(shadow, light);
    else if (!m_flatLook || m_pointerOver)
        edge(light, shadow);
    const QString caption = m_button->text();
    const int shift = pressed ? 1 : 0;
    QRect captionArea = r;
    if (!m_icon.isNull()) {
        QPoint at;
        if (!caption.isEmpty()) {
            // With a caption the icon goes left: on a face 100 by 40 at the origin, a 32-pixel
            // icon sits at (3, 4) and the caption area starts at 38.
            at = QPoint(r.left() + 3, r.top() + (r.height() - m_iconHeight) / 2);
            captionArea.setLeft(at.x() + m_iconWidth + 3);
        } else {
            at = QPoint(r.left() + (r.width() - m_iconWidth) / 2, r.top() + (r.height() - m_iconHeight) / 2);
        }
        p.drawPixmap(at + QPoint(shift, shift), m_icon);
    }
    // A caption of blanks still moves the icon left, since the test above does not trim, but draws
    // no text.
    if (!caption.trimmed().isEmpty()) {
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(10);
        f.setBold(true);
        p.setFont(f);
        const QRect area = captionArea.translated(shift, shift);
        const int flags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap;
        if (disabled) {
            p.setPen(pal.light().color());
            // The light copy, one pixel down and right beneath the dark one, makes the disabled
            // caption look engraved.
            p.drawText(area.translated(1, 1), flags, caption);
            p.setPen(pal.dark().color());
            p.drawText(area, flags, caption);
        } else {
            p.setPen(pal.buttonText().color());
            p.drawText(area, flags, caption);
        }
    }
    if (focused && (!m_flatLook || m_focusWhenFlat)) {
        QPen pen(Qt::black, 1, Qt::DotLine);
        p.setPen(pen);
        // Measured from the whole button, not the shrunken face, so the dotted line stays three
        // pixels inside each side.
        p.drawRect(m_button->rect().adjusted(3, 3, -4, -4));
    }
}

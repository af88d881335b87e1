#pragma once
#include <QPixmap>

class Dialog;
class OwnerDrawButton;
class QPainter;

// The program's owner-drawn push button: an icon and a caption, in a raised or a flat look.
// The flat look lights its border only while the pointer is over it, found by polling the
// pointer every 50 ms while lit.
class BitmapButton {
public:
    enum class Look { Raised, Flat };
    enum class Repaint { No, Yes };

    // Takes over the owner-drawn button id of dialog.
    BitmapButton(Dialog& dialog, int id);
    ~BitmapButton();
    BitmapButton(const BitmapButton&) = delete;
    BitmapButton& operator=(const BitmapButton&) = delete;

    void assignIcon(int iconId, int width, int height);
    void setFlatLook(Look look, Repaint repaint);
    void setFocusWhenFlat(bool on, Repaint repaint);

    bool pointerOver() const { return m_pointerOver; }
    OwnerDrawButton* button() const { return m_button; }

private:
    void paint(QPainter& p);
    void pointerEvent(int type);
    void pollPointer();
    void stopHover();

    Dialog& m_dialog;
    int m_id;
    OwnerDrawButton* m_button;
    bool m_flatLook = true;
    bool m_focusWhenFlat = false;
    bool m_pointerOver = false;
    bool m_hoverTimer = false;
    bool m_keyboardBound = false;
    QPixmap m_icon;
    int m_iconWidth = 0;
    int m_iconHeight = 0;
};

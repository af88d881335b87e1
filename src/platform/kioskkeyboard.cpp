#include "platform/kioskkeyboard.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>

namespace {
// The keyboard's share of the 800 x 480 display when it reports no rectangle of its own.
constexpr int kKeyboardHeight = 250;
// Room kept between the focused field and the keyboard.
constexpr int kMargin = 6;
} // namespace

void KioskKeyboard::prepare() {
    setenv("QT_IM_MODULE", "qtvirtualkeyboard", 1);
    // The program's own layouts (res/keyboard): every one has a key that hides the keyboard,
    // and the number pad of a digits-only field offers digits only.
    setenv("QT_VIRTUALKEYBOARD_LAYOUT_PATH", "qrc:/keyboard", 1);
    // The software renderer shows the keyboard sooner and with far less memory.
    setenv("QT_QUICK_BACKEND", "software", 0);
    // No spelling dictionary is installed, and none is needed for fields like these.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.virtualkeyboard.hunspell=false"));
}

KioskKeyboard::KioskKeyboard() {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* old, QWidget* now) { focusChanged(old, now); });
    QInputMethod* im = QGuiApplication::inputMethod();
    connect(im, &QInputMethod::visibleChanged, this, [this] {
        if (isShown())
            keepFocusVisible();
        else
            restoreWindow();
    });
    connect(im, &QInputMethod::keyboardRectangleChanged, this, [this] {
        if (isShown())
            keepFocusVisible();
    });
}

KioskKeyboard::~KioskKeyboard() = default;

bool KioskKeyboard::takesText(const QWidget* widget) {
    if (!widget)
        return false;
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return !edit->isReadOnly();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget);
}

bool KioskKeyboard::isShown() const {
    return QGuiApplication::inputMethod()->isVisible();
}

void KioskKeyboard::toggle() {
    QInputMethod* im = QGuiApplication::inputMethod();
    if (im->isVisible()) {
        im->hide();
        return;
    }
    show();
}

QWindow* KioskKeyboard::panel() {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->inherits("QQuickWindow"))
            return w;
    return nullptr;
}

void KioskKeyboard::show() {
    // The keyboard is a window of its own: it takes touches only while it belongs to the
    // screen that runs modally on top, and it goes with that screen when the screen closes.
    QWidget* modal = QApplication::activeModalWidget();
    QWindow* owner = modal ? modal->windowHandle() : nullptr;
    QInputMethod* im = QGuiApplication::inputMethod();
    QWindow* keyboard = panel();
    if (keyboard && owner && keyboard->transientParent() != owner)
        keyboard->setTransientParent(owner);
    im->show();
    if (!keyboard && owner) { // made by this first show
        keyboard = panel();
        if (keyboard)
            keyboard->setTransientParent(owner);
    }
    // Above the screen, also one that opened after the keyboard first came up.
    if (keyboard)
        keyboard->raise();
}

void KioskKeyboard::focusChanged(QWidget* old, QWidget* now) {
    restoreWindow();
    if (!takesText(now)) {
        // A field left for another window (a screen closed or opened) takes its keyboard along.
        if (old && (!now || now->window() != old->window()))
            QGuiApplication::inputMethod()->hide();
        return;
    }
    // Shown at once: a keyboard first shown well after its field took the focus lays itself
    // out wrongly for the rest of the run.
    show();
    keepFocusVisible();
}

void KioskKeyboard::keepFocusVisible() {
    QWidget* field = QApplication::focusWidget();
    if (!takesText(field))
        return;
    QWidget* window = field->window();
    const QRect keyboard = QGuiApplication::inputMethod()->keyboardRectangle().toRect();
    const int height = keyboard.height() > 0 ? keyboard.height() : kKeyboardHeight;
    const int displayBottom = window->screen() ? window->screen()->geometry().bottom() + 1 : 480;
    const int keyboardTop = displayBottom - height;
    const int alreadyShifted = m_shifted == window ? m_shift : 0;
    const int fieldBottom = field->mapToGlobal(QPoint(0, field->height())).y() + alreadyShifted;
    // The field comes above the keyboard; so does the rest of the window below it (a small
    // dialog's OK, Cancel and Key) as far as its top stays on the display.
    const int displayTop = window->screen() ? window->screen()->geometry().top() : 0;
    const int windowTop = window->frameGeometry().top() + alreadyShifted;
    const int windowBottom = window->frameGeometry().bottom() + 1 + alreadyShifted;
    const int wholeWindow = std::min(windowBottom + kMargin - keyboardTop, windowTop - displayTop);
    const int shift = std::max({0, fieldBottom + kMargin - keyboardTop, wholeWindow});
    if (shift == m_shift && m_shifted == window)
        return;
    restoreWindow();
    if (shift == 0)
        return;
    m_shifted = window;
    m_shift = shift;
    window->move(window->x(), window->y() - shift);
}

void KioskKeyboard::restoreWindow() {
    if (m_shifted && m_shift != 0)
        m_shifted->move(m_shifted->x(), m_shifted->y() + m_shift);
    m_shifted = nullptr;
    m_shift = 0;
}

#pragma once
#include <QObject>
#include <QPointer>

class QWidget;
class QWindow;

// The on-screen keyboard of kiosk mode (Qt Virtual Keyboard through the input-method
// module). It shows itself whenever an edit takes the focus, keeps the focused field above
// it, and the keyboard buttons of the screens show or hide it.
class KioskKeyboard : public QObject {
    Q_OBJECT
public:
    // Chooses the keyboard's input method; must run before the application object exists.
    static void prepare();

    // Made after the application object; watches the focus from then on.
    KioskKeyboard();
    ~KioskKeyboard() override;

    void toggle();
    bool isShown() const;

    // Whether the widget takes text, so that the keyboard belongs to it.
    static bool takesText(const QWidget* widget);

private:
    static QWindow* panel();
    void show();
    void focusChanged(QWidget* old, QWidget* now);
    void keepFocusVisible();
    void restoreWindow();

    QPointer<QWidget> m_shifted; // the window moved up to keep its field visible
    int m_shift = 0;
};

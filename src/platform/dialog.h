#pragma once
#include "domain/core/windowhandle.h"
#include "platform/dialogtemplate.h"
#include "platform/messagebox.h"
#include "platform/timerservice.h"
#include "platform/uicontext.h"
#include "platform/windowframe.h"
#include "platform/windowregistry.h"

#include <QDialog>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QDateTimeEdit;
class QProgressBar;
class QScrollBar;
class QRadioButton;
class ListView;
class TabControl;
class DateTimePicker;
class OwnerDrawButton;
class ChartContext;
class Canvas;

// What a control tells its dialog.
enum class Notify { Clicked, DoubleClicked, SelChange, KillFocus, Changed, Scroll };

class Dialog;

// Which way data exchange moves values.
enum class Exchange { Read, Write }; // Read: controls -> members; Write: members -> controls

// One data-exchange pass over a dialog's controls. A failed read shows the framework's prompt,
// gives the field the focus and stops the pass; every later call does nothing. Numbers are
// written and read in the program's own format (a point, no grouping) whatever the desktop's
// locale.
class DataExchange {
public:
    DataExchange(Dialog& dialog, Exchange direction) : m_dialog(dialog), m_direction(direction) {}
    Exchange direction() const { return m_direction; }
    bool failed() const { return m_failed; }

    void text(int id, std::string& value);
    void integer(int id, int& value);
    void decimal(int id, float& value);
    // A double is written with as many digits as it needs to read back as itself.
    void decimal(int id, double& value);
    void check(int id, int& value);
    void radio(int firstId, int& value); // index in the radio group starting at firstId, -1 = none
    void comboIndex(int id, int& value);
    void comboText(int id, std::string& value);
    void dateTime(int id, std::int64_t& seconds);

private:
    void fail(int id, const char* prompt);
    Dialog& m_dialog;
    Exchange m_direction;
    bool m_failed = false;
};

// A modal screen built from its dialog template. The controls exist from construction on;
// screens bind handlers to control ids and notifications and to window messages, move data
// with exchange(), and end the run with endDialog(). Buttons 1 and 2 end the run with IDOK
// and IDCANCEL unless bound. Timers and window registration end with the run and, at the
// latest, with the object.
class Dialog : public QDialog, public Window {
    Q_OBJECT
public:
    Dialog(const DialogTemplate& tpl, UiContext& ui);
    ~Dialog() override;

    // Runs onInitDialog() and the modal loop; returns IDOK or IDCANCEL.
    int doModal();
    void endDialog(int result);

    const DialogTemplate& dialogTemplate() const { return m_template; }
    // The window handle during the modal run, 0 outside it.
    WindowHandle handle() const { return m_registration ? m_registration->handle() : 0; }
    UiContext& ui() const { return m_ui; }
    QWidget* client() const { return m_client; }

    // The caption the window shows: the template's until an opener or the screen sets another.
    std::string caption() const;
    void setCaption(const std::string& caption);

    // Controls, by id. control() is null for an id the template does not have; every other
    // accessor throws std::logic_error, naming the dialog and the id, for an id that is
    // missing (the typed ones also for a control of another kind).
    QWidget* control(int id) const;
    bool hasControl(int id) const { return control(id) != nullptr; }
    const ControlTemplate* controlTemplate(int id) const;
    const std::vector<std::pair<const ControlTemplate*, QWidget*>>& controls() const { return m_controls; }
    void setText(int id, const std::string& text);
    std::string text(int id) const;
    void enable(int id, bool on);
    void show(int id, bool on);
    bool isShown(int id) const;          // false for an id the template does not have
    bool isEnabledControl(int id) const; // false for an id the template does not have
    void setChecked(int id, bool on);
    bool isChecked(int id) const;
    ListView* list(int id) const;
    TabControl* tab(int id) const;
    QComboBox* combo(int id) const;
    QProgressBar* progress(int id) const;
    DateTimePicker* dateTimePicker(int id) const;
    QScrollBar* scrollBar(int id) const;
    OwnerDrawButton* ownerButton(int id) const;
    QRadioButton* radio(int id) const;
    QRect controlRect(int id) const; // in client coordinates
    int focusId() const;             // control with the keyboard focus, 0 for none
    // Gives id the focus; the control that had it runs its focus-lost handling.
    void setFocusTo(int id);
    // Presses control id as the operator does, the one path of a tap, a click and the
    // automation's click: a control that takes the focus takes it first, and when the
    // focus-lost handling of the control that had it opened a window, the press is spent.
    // A hidden panel key (a push button the template hides) is pressed without the focus.
    void press(int id);

    // Message table.
    void bind(int id, Notify code, std::function<void()> handler);
    void bindMessage(unsigned message, std::function<void(std::intptr_t, std::intptr_t)> handler);
    void onTimer(std::function<void(int)> handler) { m_timerHandler = std::move(handler); }
    // Runs what a control's notification does (bound handler, or the default of buttons 1/2).
    void notify(int id, Notify code);
    int lastDoubleClickRow() const { return m_lastDoubleClickRow; }

    // Window timers of this screen: they tick to the onTimer() handler, or to their own.
    // Starting a running id restarts it.
    void startTimer(int id, int periodMs, HostCadence cadence = HostCadence::EveryPeriod);
    void startTimer(int id, int periodMs, std::function<void()> tick,
                    HostCadence cadence = HostCadence::EveryPeriod);
    void killTimer(int id);
    bool isTimerRunning(int id) const;
    // Holds the user-interface thread ms of program time, the screen painted as it is now.
    void pause(int ms);
    // Modal message box owned by this screen; returns the button pressed.
    using Buttons = MessageBoxDlg::Buttons;
    int messageBox(const std::string& text, Buttons buttons = Buttons::Ok);

    // Moves data between controls and members; false when a read failed.
    bool updateData(Exchange direction);

    // The chart a screen shows in the rectangle of placeholder id, if any.
    virtual const ChartContext* chartAt(int id) const;
    // The printed page a screen shows (the print preview), if any.
    virtual const Canvas* shownPage() const { return nullptr; }

    // Window
    QWidget* windowWidget() override { return this; }
    void handleMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) override;

protected:
    virtual void onInitDialog() {}
    virtual void exchange(DataExchange&) {}
    virtual void onOK() { endDialog(IDOK); }
    virtual void onCancel() { endDialog(IDCANCEL); }
    // Paints on the screen's own surface, below the controls; dirty is the part to repaint,
    // both in client coordinates.
    virtual void onPaint(QPainter&, const QRect& /*dirty*/) {}
    // Called when the run ends, before the controls go.
    virtual void onDestroy() {}

    void reject() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    QWidget* createControl(const ControlTemplate& c, QButtonGroup*& radioGroup);
    void placeWindow();
    void keepFocusOffFields();
    QWidget* required(int id) const;
    template <typename T> T* typed(int id, const char* kind) const;
    // Runs id's focus-lost handling; true when it opened a window.
    bool focusLost(int id);

    const DialogTemplate& m_template;
    UiContext& m_ui;
    TimerOwner m_timerOwner;
    std::optional<WindowRegistration> m_registration;
    QWidget* m_client = nullptr;
    std::vector<std::pair<const ControlTemplate*, QWidget*>> m_controls;
    std::map<int, QWidget*> m_byId;
    std::map<std::pair<int, Notify>, std::function<void()>> m_handlers;
    std::map<unsigned, std::function<void(std::intptr_t, std::intptr_t)>> m_messageHandlers;
    std::function<void(int)> m_timerHandler;
    int m_lastDoubleClickRow = -1;
    int m_focusId = 0;
    bool m_moveFocusQuietly = false;
};

// Closes every open window, top first, for the end of the program: message boxes with the
// answer their close box gives (No where they have none), dialogs with IDCANCEL; every
// later modal run and prompt returns at once.
void closeAllWindows(UiContext& ui);

/*
 * Runs a modal screen: it registers the window, lets the screen initialise, spins Qt's modal loop
 * and cleans up when the loop ends. Operator actions and data exchange reach controls through
 * their ids, and notifications pass through notify(), which runs a bound handler or the default
 * for the OK and Cancel buttons. Focus is tracked in m_focusId by the event filter and by
 * setFocusTo(); m_moveFocusQuietly keeps focus moves made by the program from running focus-lost
 * handling inside the filter. The shared quitting flag cuts modal runs and pauses short when the
 * program closes.
 */
#include "platform/dialog.h"

#include "domain/core/valuehelpers.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/kioskkeyboard.h"
#include "platform/messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <stdexcept>

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

// Spends the press whose focus change opened a window: it eats the presses that reach any
// widget until the event loop next turns, that is, the rest of the press being delivered.
class SpentPress : public QObject {
public:
    // The zero timer fires when control returns to the event loop, and deleting the object also
    // removes its filter. Arm it after the opened window has closed: armed earlier, that window's
    // own modal loop would fire the timer and the rest of the press would get through.
    static void arm() {
        auto* spender = new SpentPress();
        qApp->installEventFilter(spender);
        QTimer::singleShot(0, spender, [spender] { spender->deleteLater(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
            // Accepting the event and returning true ends its delivery here, so neither the target
            // widget nor its parents see the press.
            event->accept();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};
} // namespace

Dialog::Dialog(const DialogTemplate& tpl, UiContext& ui)
    : QDialog(nullptr), m_template(tpl), m_ui(ui), m_timerOwner(ui.timers.newOwner()) {
    setObjectName(tpl.className);
    setWindowFlag(Qt::FramelessWindowHint, true);
    setWindowTitle(QString::fromUtf8(tpl.caption));
    build();
}

Dialog::~Dialog() {
    // Timer callbacks may hold this dialog's pointer, so none may outlive it. doModal() already
    // kills them when a run ends; this also covers timers started outside a run.
    m_ui.timers.killAll(m_timerOwner);
}

std::string Dialog::caption() const {
    return windowTitle().toStdString();
}

void Dialog::setCaption(const std::string& caption) {
    setWindowTitle(qs(caption));
    // The caption is painted by paintEvent(), so the strip it occupies has to be repainted for the
    // new text to show.
    update(0, 0, width(), kCaptionHeight);
}

void Dialog::placeWindow() {
    if (m_template.frame == DialogFrame::FullScreen) {
        move(m_ui.screenLeft, m_ui.screenTop);
        return;
    }
    // Centres the window in an 800 by 480 area: one of 400 by 300 lands 200 to the right of and 90
    // below the screen's origin.
    move(m_ui.screenLeft + (800 - width()) / 2, m_ui.screenTop + (480 - height()) / 2);
}

int Dialog::doModal() {
    if (m_ui.quitting)
        return IDCANCEL;
    // Registration comes before onInitDialog(), so handle() is already valid there and
    // closeAllWindows() can find this window.
    m_registration.emplace(m_ui.windows, this);
    placeWindow();
    onInitDialog();
    if (m_ui.keyboard)
        keepFocusOffFields();
    int result = IDCANCEL;
    // Initialisation may itself run windows during which the program starts to quit. The flag is
    // therefore tested again, since entering exec() now would open a screen that should no longer
    // run.
    if (!m_ui.quitting)
        result = exec();
    // The screen's own cleanup runs while its timers and window handle still exist; both go right
    // after it.
    onDestroy();
    m_ui.timers.killAll(m_timerOwner);
    m_registration.reset();
    // Results other than IDOK count as cancel, so a screen that calls endDialog() with another
    // number still returns IDCANCEL.
    return result == IDOK ? IDOK : IDCANCEL;
}

void Dialog::keepFocusOffFields() {
    // With the on-screen keyboard no field holds the focus when a screen first appears: the
    // keyboard comes with the operator's first touch on a field, the moment it takes the focus.
    QWidget* field = focusWidget();
    // A focused control that takes no text, such as a button, keeps the focus.
    if (field && !KioskKeyboard::takesText(field))
        return;
    m_moveFocusQuietly = true;
    setFocus(Qt::OtherFocusReason);
    m_moveFocusQuietly = false;
    // The quiet flag makes the event filter skip the focus loss, so the recorded id is cleared by
    // hand.
    m_focusId = 0;
}

void Dialog::endDialog(int result) {
    done(result);
}

// Takes the same route as the Cancel button, so a bound handler or onCancel() decides whether the
// screen closes. While quitting, the screen is not asked and the run ends directly.
void Dialog::reject() {
    if (m_ui.quitting) {
        done(IDCANCEL);
        return;
    }
    notify(IDCANCEL, Notify::Clicked);
}

void Dialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

QWidget* Dialog::control(int id) const {
    auto it = m_byId.find(id);
    return it == m_byId.end() ? nullptr : it->second;
}

const ControlTemplate* Dialog::controlTemplate(int id) const {
    for (const auto& [tpl, widget] : m_controls)
        if (tpl->id == id)
            return tpl;
    return nullptr;
}

QWidget* Dialog::required(int id) const {
    QWidget* w = control(id);
    if (!w)
        throw std::logic_error(std::string(m_template.className) + ": no control " + formatInteger(id));
    return w;
}

// Tries the control kinds in turn. A combo box that is not editable ignores the text, as does a
// control of a kind not tried here.
void Dialog::setText(int id, const std::string& text) {
    QWidget* w = required(id);
    const QString t = qs(text);
    if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(t);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (c->isEditable())
            c->setEditText(t);
    } else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(t);
    // The face comes from the screen's own painting code, so a repaint is requested even if the
    // text stays the same.
    if (w && qobject_cast<OwnerDrawButton*>(w))
        w->update();
}

std::string Dialog::text(int id) const {
    QWidget* w = required(id);
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().toStdString();
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        return b->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentText().toStdString();
    if (auto* g = qobject_cast<QGroupBox*>(w))
        return g->title().toStdString();
    return {};
}

void Dialog::enable(int id, bool on) {
    QWidget* w = required(id);
    // A control that loses the focus because it is disabled has not been left by the
    // operator: its focus-lost handling does not run.
    const bool quiet = m_moveFocusQuietly;
    // The earlier value is restored rather than reset to false, because this may be called while
    // another quiet focus move is under way.
    m_moveFocusQuietly = true;
    w->setEnabled(on);
    m_moveFocusQuietly = quiet;
    // The quiet focus loss left m_focusId untouched. If Qt passed the focus on to another control,
    // the filter has already recorded that one and the comparison leaves it alone.
    if (!on && m_focusId == id && !w->hasFocus())
        m_focusId = 0;
}

void Dialog::show(int id, bool on) {
    required(id)->setVisible(on);
}

bool Dialog::isShown(int id) const {
    return !required(id)->isHidden();
}

bool Dialog::isEnabledControl(int id) const {
    return required(id)->isEnabled();
}

void Dialog::setChecked(int id, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(required(id)))
        b->setChecked(on);
}

bool Dialog::isChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(required(id));
    return b && b->isChecked();
}

// Never returns null: a missing id or a control of another kind throws, so callers use the pointer
// unchecked.
template <typename T> T* Dialog::typed(int id, const char* kind) const {
    QWidget* w = required(id);
    T* typedControl = qobject_cast<T*>(w);
    if (!typedControl)
        throw std::logic_error(std::string(m_template.className) + ": control " + formatInteger(id) +
                               " is not " + kind);
    return typedControl;
}

ListView* Dialog::list(int id) const {
    return typed<ListView>(id, "a list view");
}
TabControl* Dialog::tab(int id) const {
    return typed<TabControl>(id, "a tab control");
}
QComboBox* Dialog::combo(int id) const {
    return typed<QComboBox>(id, "a combo box");
}
QProgressBar* Dialog::progress(int id) const {
    return typed<QProgressBar>(id, "a progress bar");
}
DateTimePicker* Dialog::dateTimePicker(int id) const {
    return typed<DateTimePicker>(id, "a date-time picker");
}
QScrollBar* Dialog::scrollBar(int id) const {
    return typed<QScrollBar>(id, "a scroll bar");
}
OwnerDrawButton* Dialog::ownerButton(int id) const {
    return typed<OwnerDrawButton>(id, "an owner-drawn button");
}
QRadioButton* Dialog::radio(int id) const {
    return typed<QRadioButton>(id, "a radio button");
}

QRect Dialog::controlRect(int id) const {
    return required(id)->geometry();
}

int Dialog::focusId() const {
    return m_focusId;
}

void Dialog::setFocusTo(int id) {
    QWidget* w = required(id);
    const int previous = m_focusId;
    // Silences the event filter so that the old control's handling runs once, from the call below.
    // By then m_focusId names the new control, which is what a handler asking focusId() sees.
    m_moveFocusQuietly = true;
    w->setFocus(Qt::OtherFocusReason);
    m_moveFocusQuietly = false;
    m_focusId = id;
    if (previous && previous != id)
        focusLost(previous);
}

bool Dialog::focusLost(int id) {
    // Comparing the count before and after the handler tells callers that a window opened, even
    // though notify() returns nothing.
    const std::uint32_t opened = m_ui.windows.openedCount();
    notify(id, Notify::KillFocus);
    return m_ui.windows.openedCount() != opened;
}

void Dialog::press(int id) {
    QWidget* w = required(id);
    auto* button = qobject_cast<QAbstractButton*>(w);
    // Hidden buttons and controls that are not buttons cannot be clicked through Qt here, so their
    // notification is run directly.
    if (!button || w->isHidden()) {
        notify(id, Notify::Clicked);
        return;
    }
    if (button->focusPolicy() != Qt::NoFocus) {
        const std::uint32_t opened = m_ui.windows.openedCount();
        setFocusTo(id);
        if (m_ui.windows.openedCount() != opened)
            return; // the press is spent on the window the old field opened
    }
    // The focus-lost handling of the previous control may have disabled or hidden this button, so
    // its state is read after the focus move.
    if (w->isEnabled() && !w->isHidden())
        button->click();
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);
    bool ok = false;
    // The object name doubles as the control id; objects whose name is not a number are passed on
    // untouched.
    const int id = watched->objectName().toInt(&ok);
    if (!ok)
        return QDialog::eventFilter(watched, event);
    if (type == QEvent::FocusIn) {
        m_focusId = id;
    } else if (!m_moveFocusQuietly && m_focusId == id) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus leaving the whole window (another window on top) is no loss to a field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Cleared before the handler runs: if the handler calls setFocusTo(), no previous
            // control is found and this field's handling does not run a second time.
            m_focusId = 0;
            // A press (mouse or touch) that moved the focus is spent when leaving the field
            // opened a window, as on the instrument's own screen.
            if (focusLost(id) && reason == Qt::MouseFocusReason)
                SpentPress::arm();
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog::bind(int id, Notify code, std::function<void()> handler) {
    // Binding the same id and code again replaces the earlier handler.
    m_handlers[{id, code}] = std::move(handler);
}

void Dialog::bindMessage(unsigned message, std::function<void(std::intptr_t, std::intptr_t)> handler) {
    m_messageHandlers[message] = std::move(handler);
}

void Dialog::notify(int id, Notify code) {
    auto it = m_handlers.find({id, code});
    if (it != m_handlers.end()) {
        // Calling the stored function directly would destroy it while it runs if it rebinds
        // itself. A bound handler also replaces the default, so one bound to IDOK must end the run
        // itself.
        auto handler = it->second; // the handler may rebind itself
        handler();
        return;
    }
    if (code == Notify::Clicked && id == IDOK)
        onOK();
    else if (code == Notify::Clicked && id == IDCANCEL)
        onCancel();
}

void Dialog::handleMessage(unsigned message, std::intptr_t wParam, std::intptr_t lParam) {
    // A message without a bound handler is ignored.
    auto it = m_messageHandlers.find(message);
    if (it != m_messageHandlers.end()) {
        auto handler = it->second;
        handler(wParam, lParam);
    }
}

void Dialog::startTimer(int id, int periodMs, HostCadence cadence) {
    m_ui.timers.start(
        m_timerOwner, id, periodMs,
        [this](int timerId) {
            // The handler is looked up at each tick, so onTimer() may be called after the timer
            // has started, and ticks before that do nothing.
            if (m_timerHandler)
                m_timerHandler(timerId);
        },
        cadence);
}

void Dialog::startTimer(int id, int periodMs, std::function<void()> tick, HostCadence cadence) {
    m_ui.timers.start(
        m_timerOwner, id, periodMs, [tick = std::move(tick)](int) { tick(); }, cadence);
}

void Dialog::killTimer(int id) {
    m_ui.timers.kill(m_timerOwner, id);
}

bool Dialog::isTimerRunning(int id) const {
    return m_ui.timers.isRunning(m_timerOwner, id);
}

void Dialog::pause(int ms) {
    if (m_ui.quitting)
        return;
    if (m_ui.pauseObserver)
        m_ui.pauseObserver(*this, ms);
    // repaint() paints at once, whereas update() would wait for an event loop that does not turn
    // while the thread is held. A virtual clock skips this.
    if (!m_ui.clock.isVirtual())
        repaint();
    m_ui.clock.pause(ms);
}

int Dialog::messageBox(const std::string& text, Buttons buttons) {
    return showMessageBox(m_ui, text, buttons);
}

// False means a read stopped part way: fields exchanged before the failing one have already
// reached their members, the later ones keep their old values.
bool Dialog::updateData(Exchange direction) {
    DataExchange dx(*this, direction);
    exchange(dx);
    return !dx.failed();
}

const ChartContext* Dialog::chartAt(int) const {
    return nullptr;
}

void Dialog::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    if (m_client) {
        p.save();
        p.translate(m_client->pos());
        // Moves the dirty rectangle into client coordinates to match the translated painter: with
        // the client at (5, 25), a rectangle at (5, 30) arrives as (0, 5).
        onPaint(p, event->rect().translated(-m_client->pos()));
        p.restore();
    }
    // A captioned window draws its caption bar even when its caption text is empty; only a
    // null text means no bar.
    const bool captioned = m_template.frame == DialogFrame::Captioned;
    const QString title = windowTitle();
    const QString caption = !captioned ? QString() : title.isNull() ? QStringLiteral("") : title;
    // Drawn last, so the frame and caption lie over whatever onPaint() put there.
    paintWindowFrame(p, *this, caption, width() - 10 - kCaptionHeight,
                     m_template.frame != DialogFrame::FullScreen);
}

void closeAllWindows(UiContext& ui) {
    // Set before any window is closed, so code that resumes as the runs unwind cannot start
    // another modal run.
    ui.quitting = true;
    // Works on a copy, so windows leaving the registry do not disturb the walk.
    const auto stack = ui.windows.stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (auto* box = dynamic_cast<MessageBoxDlg*>(it->second))
            box->done(box->closeResult() ? box->closeResult() : IDNO);
        else if (auto* dialog = dynamic_cast<Dialog*>(it->second))
            dialog->done(IDCANCEL);
    }
}

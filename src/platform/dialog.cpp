#include "platform/dialog.h"

#include "platform/artwork.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/messagebox.h"
#include "platform/timerservice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QToolButton>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
QString qs(const std::string& s) {
    return QString::fromStdString(s);
}

QRect pixelRect(const ControlTemplate& c) {
    const int left = duToPixelsX(c.x);
    const int top = duToPixelsY(c.y);
    return QRect(left, top, duToPixelsX(c.x + c.w) - left, duToPixelsY(c.y + c.h) - top);
}
} // namespace

// ---------------------------------------------------------------- data exchange

bool readWholeInteger(const std::string& text, int& value) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(begin, &end, 10);
    bool ok = end != begin && errno == 0 && v >= INT32_MIN && v <= INT32_MAX;
    for (const char* p = end; ok && *p; ++p)
        ok = *p == ' ' || *p == '\t';
    if (ok)
        value = static_cast<int>(v);
    return ok;
}

void DataExchange::fail(int id, const char* prompt) {
    m_failed = true;
    m_dialog.messageBox(prompt);
    m_dialog.setFocusTo(id);
}

void DataExchange::text(int id, std::string& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Read)
        value = m_dialog.text(id);
    else
        m_dialog.setText(id, value);
}

void DataExchange::integer(int id, int& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Write) {
        m_dialog.setText(id, std::to_string(value));
        return;
    }
    if (!readWholeInteger(m_dialog.text(id), value))
        fail(id, "Please enter an integer.");
}

void DataExchange::decimal(int id, float& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Write) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*g", 6, static_cast<double>(value));
        m_dialog.setText(id, buf);
        return;
    }
    const std::string s = m_dialog.text(id);
    const char* begin = s.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    bool ok = end != begin && std::isfinite(v) && std::fabs(v) <= 3.4028234663852886e38;
    for (const char* p = end; ok && p && *p; ++p)
        ok = *p == ' ' || *p == '\t';
    if (!ok) {
        fail(id, "Please enter a number.");
        return;
    }
    value = static_cast<float>(v);
}

void DataExchange::check(int id, int& value) {
    if (m_failed)
        return;
    if (m_direction == Exchange::Read)
        value = m_dialog.isChecked(id) ? 1 : 0;
    else
        m_dialog.setChecked(id, value != 0);
}

void DataExchange::radio(int firstId, int& value) {
    if (m_failed)
        return;
    // The group runs from firstId through the following radio controls up to the next group start.
    const auto& controls = m_dialog.controls();
    int index = -1;
    bool inGroup = false;
    int position = 0;
    for (const auto& [tpl, widget] : controls) {
        if (tpl->id == firstId)
            inGroup = true;
        else if (inGroup && (tpl->kind != ControlKind::Radio || (tpl->style & Style::Group)))
            break;
        if (!inGroup)
            continue;
        auto* button = static_cast<QRadioButton*>(widget);
        if (m_direction == Exchange::Read) {
            if (button->isChecked())
                index = position;
        } else {
            button->setChecked(position == value);
        }
        ++position;
    }
    if (m_direction == Exchange::Read)
        value = index;
}

void DataExchange::comboIndex(int id, int& value) {
    if (m_failed)
        return;
    QComboBox* c = m_dialog.combo(id);
    if (!c)
        return;
    if (m_direction == Exchange::Read)
        value = c->currentIndex();
    else
        c->setCurrentIndex(value < c->count() ? value : -1);
}

void DataExchange::comboText(int id, std::string& value) {
    if (m_failed)
        return;
    QComboBox* c = m_dialog.combo(id);
    if (!c)
        return;
    if (m_direction == Exchange::Read) {
        value = c->currentText().toStdString();
        return;
    }
    // Setting by text selects the first entry that begins with it, case ignored.
    const QString v = qs(value);
    int found = -1;
    for (int i = 0; i < c->count() && found < 0; ++i)
        if (c->itemText(i).startsWith(v, Qt::CaseInsensitive))
            found = i;
    if (found >= 0)
        c->setCurrentIndex(found);
    else if (c->isEditable())
        c->setEditText(v);
    else
        c->setCurrentIndex(-1);
}

void DataExchange::dateTime(int id, std::int64_t& seconds) {
    if (m_failed)
        return;
    QDateTimeEdit* d = m_dialog.dateTimePicker(id);
    if (!d)
        return;
    if (m_direction == Exchange::Read)
        seconds = d->dateTime().toSecsSinceEpoch();
    else
        d->setDateTime(QDateTime::fromSecsSinceEpoch(seconds));
}

// ---------------------------------------------------------------- dialog

Dialog::Dialog(const DialogTemplate& tpl, UiContext& ui) : QDialog(nullptr), m_template(tpl), m_ui(ui) {
    setObjectName(tpl.className);
    setWindowFlag(Qt::FramelessWindowHint, true);
    setWindowTitle(tpl.caption);
}

Dialog::~Dialog() {
    if (m_handle) {
        m_ui.timers.killAll(m_handle);
        m_ui.windows.remove(m_handle);
    }
}

void Dialog::build() {
    if (m_built)
        return;
    m_built = true;
    const int captionHeight = m_template.frame == DialogFrame::Captioned ? kCaptionHeight : 0;
    const int w = std::min(800, duToPixelsX(m_template.w));
    const int h = std::min(480, duToPixelsY(m_template.h));
    setFixedSize(w, h + captionHeight);
    m_client = new QWidget(this);
    m_client->setObjectName("client");
    m_client->setGeometry(0, captionHeight, w, h);
    if (m_template.frame == DialogFrame::Captioned) {
        auto* close = new QToolButton(this);
        close->setObjectName("closeBox");
        close->setText(QString::fromUtf8("\u2715"));
        close->setAutoRaise(true);
        close->setFocusPolicy(Qt::NoFocus);
        close->setGeometry(w - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
        close->setStyleSheet("QToolButton { color: white; border: none; font-size: 14px; }"
                             "QToolButton:hover { background: #c0392b; }");
        connect(close, &QToolButton::clicked, this, [this] { reject(); });
    }
    QButtonGroup* radioGroup = nullptr;
    for (const ControlTemplate& c : m_template.controls) {
        QWidget* widget = createControl(c, radioGroup);
        widget->setObjectName(QString::number(c.id));
        widget->setGeometry(pixelRect(c));
        if (c.style & Style::Hidden)
            widget->hide();
        else
            widget->show();
        if (c.style & Style::Disabled)
            widget->setEnabled(false);
        m_controls.emplace_back(&c, widget);
        m_byId.emplace(c.id, widget); // the first control of an id wins
        if (widget->focusPolicy() != Qt::NoFocus)
            widget->installEventFilter(this);
    }
}

QWidget* Dialog::createControl(const ControlTemplate& c, QButtonGroup*& radioGroup) {
    const int id = c.id;
    const QString text = c.text ? QString::fromUtf8(c.text) : QString();
    if (c.kind != ControlKind::Radio)
        radioGroup = nullptr;
    switch (c.kind) {
    case ControlKind::Button: {
        auto* b = new QPushButton(text, m_client);
        b->setAutoDefault(false);
        b->setDefault(c.style & Style::Default);
        connect(b, &QPushButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return b;
    }
    case ControlKind::OwnerButton: {
        auto* b = new OwnerDrawButton(m_client);
        b->setText(text);
        b->isDefault = c.style & Style::Default;
        b->setFocusPolicy(Qt::StrongFocus);
        connect(b, &QAbstractButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return b;
    }
    case ControlKind::Static: {
        auto* l = new ClickLabel(text, m_client);
        Qt::Alignment a = (c.style & Style::Centre)  ? Qt::AlignHCenter
                          : (c.style & Style::Right) ? Qt::AlignRight
                                                     : Qt::AlignLeft;
        a |= (c.style & Style::VCentre) ? Qt::AlignVCenter : Qt::AlignTop;
        l->setAlignment(a);
        l->setWordWrap(!(c.style & Style::VCentre));
        l->setTextFormat(Qt::PlainText);
        if (c.style & Style::Border)
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        if (c.style & Style::Large) {
            QFont f = l->font();
            f.setPixelSize(17);
            f.setBold(true);
            l->setFont(f);
        }
        l->notify = c.style & Style::Notify;
        if (c.style & Style::Transparent)
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(l, &ClickLabel::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return l;
    }
    case ControlKind::Picture: {
        auto* l = new ClickLabel(m_client);
        l->setProperty("artwork", text);
        const QRect r = pixelRect(c);
        l->setPixmap(artwork::pixmap(text, r.size()));
        l->setScaledContents(false);
        l->notify = c.style & Style::Notify;
        if (l->notify)
            l->setCursor(Qt::PointingHandCursor);
        connect(l, &ClickLabel::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return l;
    }
    case ControlKind::Group:
        return new QGroupBox(text, m_client);
    case ControlKind::Check: {
        auto* b = new QCheckBox(text, m_client);
        connect(b, &QCheckBox::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return b;
    }
    case ControlKind::Radio: {
        auto* b = new QRadioButton(text, m_client);
        if (!radioGroup || (c.style & Style::Group)) {
            radioGroup = new QButtonGroup(this);
            radioGroup->setExclusive(true);
        }
        radioGroup->addButton(b);
        connect(b, &QRadioButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return b;
    }
    case ControlKind::Edit: {
        auto* e = new QLineEdit(text, m_client);
        if (c.style & Style::ReadOnly)
            e->setReadOnly(true);
        if (c.style & Style::Digits)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
        if (c.limit > 0)
            e->setMaxLength(c.limit);
        if (c.style & Style::Password)
            e->setEchoMode(QLineEdit::Password);
        connect(e, &QLineEdit::textEdited, this, [this, id] { notify(id, Notify::Changed); });
        return e;
    }
    case ControlKind::Combo:
    case ControlKind::ComboList: {
        auto* cb = new QComboBox(m_client);
        cb->setEditable(c.kind == ControlKind::Combo);
        if (cb->isEditable()) {
            cb->setInsertPolicy(QComboBox::NoInsert);
            if (c.limit > 0)
                cb->lineEdit()->setMaxLength(c.limit);
        }
        connect(cb, &QComboBox::activated, this, [this, id] { notify(id, Notify::SelChange); });
        return cb;
    }
    case ControlKind::List: {
        auto* l = new ListView(m_client);
        if (c.style & Style::ListMode)
            l->setHeaderHidden(true);
        if (c.style & Style::NoHeader)
            l->setHeaderHidden(true);
        l->setCheckBoxes(c.style & Style::CheckBoxes);
        l->setSelectionMode((c.style & Style::SingleSel) ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
        l->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(l, &ListView::selectionChangedByUser, this, [this, id] { notify(id, Notify::SelChange); });
        connect(l, &ListView::rowDoubleClicked, this, [this, id](int row) {
            m_lastDoubleClickRow = row;
            notify(id, Notify::DoubleClicked);
        });
        return l;
    }
    case ControlKind::Tab: {
        auto* t = new TabControl(m_client);
        connect(t, &QTabWidget::currentChanged, this, [this, id] { notify(id, Notify::SelChange); });
        return t;
    }
    case ControlKind::DateTime: {
        auto* d = new QDateTimeEdit(m_client);
        d->setDisplayFormat(text.isEmpty() ? QStringLiteral("MM-dd-yyyy HH:mm:ss") : text);
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, id] { notify(id, Notify::Changed); });
        return d;
    }
    case ControlKind::Progress: {
        auto* p = new QProgressBar(m_client);
        p->setTextVisible(false);
        p->setRange(0, 100);
        p->setValue(0);
        return p;
    }
    case ControlKind::HScrollBar:
    case ControlKind::VScrollBar: {
        auto* s = new QScrollBar(c.kind == ControlKind::HScrollBar ? Qt::Horizontal : Qt::Vertical, m_client);
        connect(s, &QScrollBar::actionTriggered, this, [this, id] { notify(id, Notify::Scroll); });
        return s;
    }
    }
    return new QWidget(m_client);
}

void Dialog::placeWindow() {
    if (m_template.frame == DialogFrame::FullScreen) {
        move(m_ui.screenLeft, m_ui.screenTop);
        return;
    }
    move(m_ui.screenLeft + (800 - width()) / 2, m_ui.screenTop + (480 - height()) / 2);
}

int Dialog::doModal() {
    if (m_ui.quitting)
        return IDCANCEL;
    build();
    m_handle = m_ui.windows.add(this);
    placeWindow();
    onInitDialog();
    int result = IDCANCEL;
    if (!m_ui.quitting)
        result = exec();
    onDestroy();
    m_ui.timers.killAll(m_handle);
    m_ui.windows.remove(m_handle);
    m_handle = 0;
    return result == IDOK ? IDOK : IDCANCEL;
}

void Dialog::endDialog(int result) {
    done(result);
}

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

void Dialog::setText(int id, const std::string& text) {
    QWidget* w = control(id);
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
    if (w && qobject_cast<OwnerDrawButton*>(w))
        w->update();
}

std::string Dialog::text(int id) const {
    QWidget* w = control(id);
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
    QWidget* w = control(id);
    if (!w)
        return;
    // A control that loses the focus because it is disabled has not been left by the
    // operator: its focus-lost handling does not run.
    const bool quiet = m_moveFocusQuietly;
    m_moveFocusQuietly = true;
    w->setEnabled(on);
    m_moveFocusQuietly = quiet;
    if (!on && m_focusId == id && !w->hasFocus())
        m_focusId = 0;
}

void Dialog::show(int id, bool on) {
    if (QWidget* w = control(id))
        w->setVisible(on);
}

bool Dialog::isShown(int id) const {
    QWidget* w = control(id);
    return w && !w->isHidden();
}

bool Dialog::isEnabledControl(int id) const {
    QWidget* w = control(id);
    return w && w->isEnabled();
}

void Dialog::setChecked(int id, bool on) {
    if (auto* b = qobject_cast<QAbstractButton*>(control(id)))
        b->setChecked(on);
}

bool Dialog::isChecked(int id) const {
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    return b && b->isChecked();
}

void Dialog::setPicture(int id, const char* name) {
    if (auto* l = qobject_cast<QLabel*>(control(id))) {
        l->setProperty("artwork", QString::fromUtf8(name));
        l->setPixmap(artwork::pixmap(QString::fromUtf8(name), l->size()));
    }
}

ListView* Dialog::list(int id) const {
    return qobject_cast<ListView*>(control(id));
}
TabControl* Dialog::tab(int id) const {
    return qobject_cast<TabControl*>(control(id));
}
QComboBox* Dialog::combo(int id) const {
    return qobject_cast<QComboBox*>(control(id));
}
QProgressBar* Dialog::progress(int id) const {
    return qobject_cast<QProgressBar*>(control(id));
}
QDateTimeEdit* Dialog::dateTimePicker(int id) const {
    return qobject_cast<QDateTimeEdit*>(control(id));
}
QScrollBar* Dialog::scrollBar(int id) const {
    return qobject_cast<QScrollBar*>(control(id));
}
OwnerDrawButton* Dialog::ownerButton(int id) const {
    return qobject_cast<OwnerDrawButton*>(control(id));
}

QRect Dialog::controlRect(int id) const {
    QWidget* w = control(id);
    return w ? w->geometry() : QRect();
}

int Dialog::focusId() const {
    return m_focusId;
}

void Dialog::setFocusTo(int id) {
    QWidget* w = control(id);
    if (!w)
        return;
    const int previous = m_focusId;
    m_moveFocusQuietly = true;
    w->setFocus(Qt::OtherFocusReason);
    m_moveFocusQuietly = false;
    m_focusId = id;
    if (previous && previous != id)
        notify(previous, Notify::KillFocus);
}

bool Dialog::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QDialog::eventFilter(watched, event);
    bool ok = false;
    const int id = watched->objectName().toInt(&ok);
    if (!ok)
        return QDialog::eventFilter(watched, event);
    if (type == QEvent::FocusIn) {
        m_focusId = id;
    } else if (!m_moveFocusQuietly && m_focusId == id) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus leaving the whole window (another window on top) is no loss to a field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            m_focusId = 0;
            notify(id, Notify::KillFocus);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Dialog::bind(int id, Notify code, std::function<void()> handler) {
    m_handlers[{id, code}] = std::move(handler);
}

void Dialog::bindMessage(unsigned message, std::function<void(std::intptr_t, std::intptr_t)> handler) {
    m_messageHandlers[message] = std::move(handler);
}

void Dialog::notify(int id, Notify code) {
    auto it = m_handlers.find({id, code});
    if (it != m_handlers.end()) {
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
    auto it = m_messageHandlers.find(message);
    if (it != m_messageHandlers.end()) {
        auto handler = it->second;
        handler(wParam, lParam);
    }
}

void Dialog::startTimer(int id, int periodMs) {
    m_ui.timers.start(m_handle, id, periodMs, [this](int timerId) {
        if (m_timerHandler)
            m_timerHandler(timerId);
    });
}

void Dialog::killTimer(int id) {
    m_ui.timers.kill(m_handle, id);
}

void Dialog::pause(int ms) {
    if (m_ui.quitting)
        return;
    if (m_ui.pauseObserver)
        m_ui.pauseObserver(*this, ms);
    if (!m_ui.clock.isVirtual())
        repaint();
    m_ui.clock.pause(ms);
}

int Dialog::messageBox(const std::string& text, Buttons buttons) {
    return showMessageBox(m_ui, text, buttons);
}

bool Dialog::updateData(Exchange direction) {
    DataExchange dx(*this, direction);
    exchange(dx);
    return !dx.failed();
}

const ChartContext* Dialog::chartAt(int) const {
    return nullptr;
}

void paintWindowFrame(QPainter& p, const QWidget& window, const QString& caption, int captionRight,
                      bool framed) {
    const QColor blue(0x1f, 0x5f, 0xa8);
    if (!caption.isNull()) {
        p.fillRect(QRect(0, 0, window.width(), kCaptionHeight), blue);
        p.setPen(Qt::white);
        QFont f = window.font();
        f.setBold(true);
        f.setPixelSize(13);
        p.setFont(f);
        p.drawText(QRect(10, 0, captionRight - 10, kCaptionHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   caption);
    }
    if (framed) {
        p.setPen(blue);
        p.drawRect(window.rect().adjusted(0, 0, -1, -1));
    }
}

void Dialog::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    p.fillRect(event->rect(), palette().window());
    if (m_client) {
        p.save();
        p.translate(m_client->pos());
        onPaint(p, event->rect().translated(-m_client->pos()));
        p.restore();
    }
    const bool captioned = m_template.frame == DialogFrame::Captioned;
    paintWindowFrame(p, *this, captioned ? QString::fromUtf8(m_template.caption) : QString(),
                     width() - 10 - kCaptionHeight, m_template.frame != DialogFrame::FullScreen);
}

// Builds a dialog's controls from its template.
#include "platform/artwork.h"
#include "platform/controls.h"
#include "platform/dialog.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>

namespace {
// The close box of a caption strip: a white cross, on red while the pointer is over it.
// Painted here rather than through a style sheet, which would cost every captioned window
// a style sheet style of its own.
class CloseBox : public QAbstractButton {
public:
    // A hand-painted button: Qt's button class handles the press and click, and paintEvent()
    // supplies the whole look.
    explicit CloseBox(QWidget* parent) : QAbstractButton(parent) {
        // Hover tracking makes Qt repaint the box when the pointer enters or leaves; without it
        // the red ground would not follow the pointer.
        setAttribute(Qt::WA_Hover);
        // A click here leaves the keyboard focus on the control that had it.
        setFocusPolicy(Qt::NoFocus);
        setText(QString::fromUtf8("\u2715"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (underMouse())
            p.fillRect(rect(), QColor(0xc0, 0x39, 0x2b));
        QFont f = font();
        f.setPixelSize(14);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

// Converts both edges and subtracts, rather than converting the width itself, so that controls
// which touch in dialog units also touch in pixels. With x = 10 and w = 10 the edges fall at 17
// and 35, giving a width of 18; converting the width alone gives 17 and leaves a one-pixel gap
// before a neighbour at 20.
QRect pixelRect(const ControlTemplate& c) {
    const int left = duToPixelsX(c.x);
    const int top = duToPixelsY(c.y);
    return QRect(left, top, duToPixelsX(c.x + c.w) - left, duToPixelsY(c.y + c.h) - top);
}
} // namespace

void Dialog::build() {
    const int captionHeight = m_template.frame == DialogFrame::Captioned ? kCaptionHeight : 0;
    // A template of 459 x 273 units converts to exactly 800 x 480, so the caps take effect only
    // for larger ones.
    const int w = std::min(800, duToPixelsX(m_template.w));
    const int h = std::min(480, duToPixelsY(m_template.h));
    setFixedSize(w, h + captionHeight);
    // The controls are children of this widget, which starts below the caption strip, so their
    // template coordinates need no caption offset.
    m_client = new QWidget(this);
    m_client->setObjectName("client");
    m_client->setGeometry(0, captionHeight, w, h);
    if (m_template.frame == DialogFrame::Captioned) {
        auto* close = new CloseBox(this);
        close->setObjectName("closeBox");
        close->setGeometry(w - kCaptionHeight, 0, kCaptionHeight, kCaptionHeight);
        // The close box ends the dialog through reject(), the same call a cancel would use.
        connect(close, &QAbstractButton::clicked, this, [this] { reject(); });
    }
    // The open radio group is carried from one control to the next; createControl() reads and
    // replaces it through the reference.
    QButtonGroup* radioGroup = nullptr;
    // Template order matters: Qt stacks later children above earlier ones and by default tabs
    // through them in order of creation. A tab control must therefore come before the controls
    // that lie over its page.
    for (const ControlTemplate& c : m_template.controls) {
        QWidget* widget = createControl(c, radioGroup);
        widget->setObjectName(QString::number(c.id));
        QRect r = pixelRect(c);
        // Static labels are ClickLabels too, hence the extra test of the kind. Only the size is
        // replaced, the position stays the template's: a bitmap of 100 x 60 pixels at a ratio of
        // 1.25 gets a size of 80 x 48.
        if (auto* picture = qobject_cast<ClickLabel*>(widget); picture && c.kind == ControlKind::Picture)
            // A picture control takes its bitmap's size, in the screen's own units: on a scaled
            // display the bitmap holds more pixels than it covers.
            r.setSize(picture->pixmap().deviceIndependentSize().toSize());
        widget->setGeometry(r);
        // An explicit hide() keeps the control hidden when the dialog itself is shown later; the
        // explicit show() is needed for children created after their parent became visible.
        if (c.style & Style::Hidden)
            widget->hide();
        else
            widget->show();
        if (c.style & Style::Disabled)
            widget->setEnabled(false);
        // The address is that of the entry in the template's own array, not of a copy, so that
        // array must outlive its use through m_controls.
        m_controls.emplace_back(&c, widget);
        m_byId.emplace(c.id, widget); // the first control of an id wins
        // Must follow createControl(), which settles the focus policy. Plain labels take no focus
        // and so get no filter.
        if (widget->focusPolicy() != Qt::NoFocus)
            widget->installEventFilter(this);
    }
}

// Creates the widget for one template entry as a child of m_client, which then owns it, and routes
// its user signals to notify() with the control's id. Geometry, visibility and enabling are left
// to build().
QWidget* Dialog::createControl(const ControlTemplate& c, QButtonGroup*& radioGroup) {
    const int id = c.id;
    // A null text becomes an empty string, so the cases below need no null check.
    const QString text = c.text ? QString::fromUtf8(c.text) : QString();
    // Any other kind of control ends the open radio group. Radio, Radio, Static, Radio thus yields
    // two groups even without Style::Group.
    if (c.kind != ControlKind::Radio)
        radioGroup = nullptr;
    switch (c.kind) {
    case ControlKind::Button: {
        auto* b = new QPushButton(text, m_client);
        // In a QDialog, push buttons are auto-default unless told otherwise, and the focused one
        // would take over the Enter key. Switched off, Style::Default alone decides.
        b->setAutoDefault(false);
        b->setDefault(c.style & Style::Default);
        connect(b, &QPushButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return b;
    }
    case ControlKind::OwnerButton: {
        auto* b = new OwnerDrawButton(m_client);
        b->setText(text);
        b->isDefault = c.style & Style::Default;
        // Also makes build() install the dialog's event filter on this button.
        b->setFocusPolicy(Qt::StrongFocus);
        connect(b, &QAbstractButton::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return b;
    }
    case ControlKind::Static: {
        auto* l = new ClickLabel(text, m_client);
        // Centre takes precedence when Centre and Right are both set.
        Qt::Alignment a = (c.style & Style::Centre)  ? Qt::AlignHCenter
                          : (c.style & Style::Right) ? Qt::AlignRight
                                                     : Qt::AlignLeft;
        a |= (c.style & Style::VCentre) ? Qt::AlignVCenter : Qt::AlignTop;
        l->setAlignment(a);
        // Vertically centred labels stay on one line; all others wrap within their rectangle.
        l->setWordWrap(!(c.style & Style::VCentre));
        // Otherwise QLabel would guess the format, and a text containing tags could be shown as
        // rich text.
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
        // The mouse then reaches the widget below, so such a label gets no clicks of its own, even
        // with Style::Notify.
        if (c.style & Style::Transparent)
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(l, &ClickLabel::clicked, this, [this, id] { notify(id, Notify::Clicked); });
        return l;
    }
    case ControlKind::Picture: {
        // Shown at the bitmap's own size, whatever the template's rectangle.
        auto* l = new ClickLabel(m_client);
        // Keeps the artwork name readable from the widget, since the pixmap does not carry it.
        l->setProperty("artwork", text);
        l->setPixmap(artwork::pixmap(text));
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
        // All radio buttons share the parent m_client, so without separate groups Qt would treat
        // them as one exclusive set. Style::Group starts a new set even directly after another
        // radio button.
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
        if (c.style & Style::Digits) {
            // The pattern also accepts an empty field. A validator restrains typing only;
            // setText() from code bypasses it. The edit owns the validator.
            e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
            e->setInputMethodHints(Qt::ImhDigitsOnly); // the on-screen keyboard's number pad
        }
        // The limit also cuts the template's text if that is longer; with 0, QLineEdit's own
        // default limit stays.
        if (c.limit > 0)
            e->setMaxLength(c.limit);
        if (c.style & Style::Password)
            e->setEchoMode(QLineEdit::Password);
        // textEdited reports typing only, so filling the field with setText() sends no
        // notification.
        connect(e, &QLineEdit::textEdited, this, [this, id] { notify(id, Notify::Changed); });
        return e;
    }
    case ControlKind::Combo:
    case ControlKind::ComboList: {
        auto* cb = new QComboBox(m_client);
        // Has to come before lineEdit() is used, which is null while the box is not editable.
        cb->setEditable(c.kind == ControlKind::Combo);
        if (cb->isEditable()) {
            // Otherwise pressing Enter would add the typed text to the list.
            cb->setInsertPolicy(QComboBox::NoInsert);
            if (c.limit > 0)
                cb->lineEdit()->setMaxLength(c.limit);
        }
        // Sent for a choice by the user, even of the item already current, but not when code sets
        // the index.
        connect(cb, &QComboBox::activated, this, [this, id] { notify(id, Notify::SelChange); });
        return cb;
    }
    case ControlKind::List: {
        auto* l = new ListView(m_client);
        // Hiding the header is all that list mode changes here; Style::NoHeader does the same for
        // a report.
        if (c.style & Style::ListMode)
            l->setHeaderHidden(true);
        if (c.style & Style::NoHeader)
            l->setHeaderHidden(true);
        l->setCheckBoxes(c.style & Style::CheckBoxes);
        l->setSelectionMode((c.style & Style::SingleSel) ? QAbstractItemView::SingleSelection
                                                         : QAbstractItemView::ExtendedSelection);
        l->setSelectionBehavior(QAbstractItemView::SelectRows);
        connect(l, &ListView::selectionChangedByUser, this, [this, id] { notify(id, Notify::SelChange); });
        // notify() carries only the id and the code, so the row is stored first for the handler to
        // read.
        connect(l, &ListView::rowDoubleClicked, this, [this, id](int row) {
            m_lastDoubleClickRow = row;
            notify(id, Notify::DoubleClicked);
        });
        return l;
    }
    case ControlKind::Tab: {
        auto* t = new TabControl(m_client);
        connect(t, &TabControl::currentChangedByUser, this, [this, id] { notify(id, Notify::SelChange); });
        return t;
    }
    case ControlKind::DateTime: {
        auto* d = new DateTimePicker(m_client);
        // For this kind the template's text is the display format, not a caption.
        d->setDisplayFormat(text.isEmpty() ? QStringLiteral("MM-dd-yyyy HH:mm:ss") : text);
        connect(d, &DateTimePicker::dateTimeChangedByUser, this, [this, id] { notify(id, Notify::Changed); });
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
        // Sent for user actions, not for setValue(). At that moment sliderPosition() already holds
        // the new position while value() still holds the old one.
        connect(s, &QScrollBar::actionTriggered, this, [this, id] { notify(id, Notify::Scroll); });
        return s;
    }
    }
    // A kind not handled above gives an empty widget, so build() never receives null.
    return new QWidget(m_client);
}

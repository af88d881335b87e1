/*
 * Builds a modal box whose buttons and closing rule both follow from the chosen button set. The
 * constructor turns the set into caption and result pairs, which make the buttons and which
 * press() searches. Clicks, press() and an allowed close all end in done(), whose value exec()
 * returns through run().
 */
#include "platform/messagebox.h"

#include "platform/dialogtemplate.h"
#include "platform/windowframe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

MessageBoxDlg::MessageBoxDlg(UiContext& ui, const std::string& text, Buttons buttons, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), m_ui(ui), m_text(text), m_buttons(buttons) {
    setObjectName("MessageBox");
    switch (buttons) {
    case Buttons::Ok:
        m_answers = {{"OK", IDOK}};
        break;
    case Buttons::OkCancel:
        m_answers = {{"OK", IDOK}, {"Cancel", IDCANCEL}};
        break;
    case Buttons::YesNo:
        m_answers = {{"Yes", IDYES}, {"No", IDNO}};
        break;
    }
    auto* layout = new QVBoxLayout(this);
    // The window is frameless, so the top margin leaves room for the caption that paintEvent()
    // draws.
    layout->setContentsMargins(24, kCaptionHeight + 18, 24, 16);
    layout->setSpacing(18);
    auto* label = new QLabel(QString::fromStdString(text), this);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(260);
    label->setMaximumWidth(520);
    QFont f = label->font();
    f.setPixelSize(15);
    label->setFont(f);
    layout->addWidget(label);
    auto* row = new QHBoxLayout();
    row->addStretch();
    for (const auto& [caption, result] : m_answers) {
        auto* b = new QPushButton(QString::fromStdString(caption), this);
        b->setObjectName(QString::fromStdString(caption));
        b->setMinimumSize(96, 34);
        // Enter then goes to the default button, the first answer, even when another one has the
        // focus.
        b->setAutoDefault(false);
        if (result == m_answers.front().second)
            b->setDefault(true);
        const int r = result;
        connect(b, &QPushButton::clicked, this, [this, r] { done(r); });
        row->addWidget(b);
    }
    row->addStretch();
    layout->addLayout(row);
}

MessageBoxDlg::~MessageBoxDlg() = default;

int MessageBoxDlg::run() {
    // While quitting nothing is shown: Ok gives IDOK, OkCancel IDCANCEL, and YesNo, with no close
    // answer, its last one, IDNO.
    if (m_ui.quitting)
        return closeResult() ? closeResult() : m_answers.back().second;
    const WindowRegistration registration(m_ui.windows, this);
    // Sized first, because centring needs the final width and height. In an area of 800 x 480 at
    // 0, 0 the centre is 399, 239, so a 300 x 140 box goes to 249, 169.
    adjustSize();
    QRect area(m_ui.screenLeft, m_ui.screenTop, 800, 480);
    if (QWidget* owner = parentWidget())
        area = owner->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
    return exec();
}

std::vector<std::string> MessageBoxDlg::buttonTexts() const {
    std::vector<std::string> texts;
    for (const auto& a : m_answers)
        texts.push_back(a.first);
    return texts;
}

bool MessageBoxDlg::press(const std::string& buttonText) {
    for (const auto& [caption, result] : m_answers)
        if (caption == buttonText) {
            done(result);
            return true;
        }
    return false;
}

int MessageBoxDlg::closeResult() const {
    switch (m_buttons) {
    case Buttons::Ok:
        return IDOK;
    case Buttons::OkCancel:
        return IDCANCEL;
    case Buttons::YesNo:
        return 0; // must be answered
    }
    return 0;
}

// QDialog comes here on Escape and on a window close; with a result of 0 nothing happens and a
// Yes/No box stays open.
void MessageBoxDlg::reject() {
    if (const int r = closeResult())
        done(r);
}

void MessageBoxDlg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    paintWindowFrame(p, *this, QStringLiteral("Quorin"), width() - 10, true);
}

int showMessageBox(UiContext& ui, const std::string& text, MessageBoxDlg::Buttons buttons) {
    Window* top = ui.windows.top();
    // Looked up before run() registers the box, so the owner is the window beneath it; without one
    // the box is centred on the screen area.
    MessageBoxDlg box(ui, text, buttons, top ? top->windowWidget() : nullptr);
    return box.run();
}

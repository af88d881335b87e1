#include "screens/widgets/screenheader.h"

#include "ids/common.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "screens/widgets/aboutdlg.h"

#include <QPalette>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <utility>

ScreenHeader::ScreenHeader(Dialog& dialog, ReturnButton returnButton, LogoClick logoClick)
    : m_dialog(dialog), m_return(returnButton), m_logo(logoClick) {}

ScreenHeader::~ScreenHeader() = default;

void ScreenHeader::setUp(StatusTexts statusTexts) {
    const std::string blanks = statusTexts == StatusTexts::Blanks ? "       " : "";
    m_dialog.setText(header::Keyboard, "");
    m_dialog.setText(header::Return, "");
    m_dialog.setText(header::Lamp, "");
    m_dialog.setText(header::ClockButton, blanks);
    m_dialog.setText(header::Thermometer, blanks);
    const bool returnEnabled = m_return == ReturnButton::Enabled;
    const std::pair<int, int> faces[] = {
        {header::Keyboard, art::KeyboardIcon},
        {header::Lamp, art::LampIcon},
        {header::Thermometer, art::ThermometerIcon},
        {header::ClockButton, art::ClockIcon},
        {header::Return, returnEnabled ? art::ReturnIcon : art::ReturnIconGrey}};
    for (std::size_t i = 0; i < std::size(faces); ++i) {
        m_buttons[i] = std::make_unique<BitmapButton>(m_dialog, faces[i].first);
        m_buttons[i]->assignIcon(faces[i].second, 32, 32);
        m_buttons[i]->setFlatLook(BitmapButton::Look::Raised, BitmapButton::Repaint::Yes);
    }
    m_dialog.enable(header::Lamp, false);
    m_dialog.enable(header::ClockButton, false);
    m_dialog.enable(header::Thermometer, false);
    m_dialog.enable(header::Return, returnEnabled);
    m_dialog.enable(header::Logo, m_logo == LogoClick::About);
    m_dialog.bind(header::Keyboard, Notify::Clicked, [] {});
    if (returnEnabled)
        m_dialog.bind(header::Return, Notify::Clicked, [this] { m_dialog.endDialog(IDCANCEL); });
    if (m_logo == LogoClick::About)
        m_dialog.bind(header::Logo, Notify::Clicked, [this] {
            AboutDlg about(m_dialog.ui());
            about.doModal();
        });
    m_dialog.setText(header::Temperature, "R.T.");
    // The time and temperature labels lie on the flat face of their buttons. Painting that
    // face themselves, they repaint alone when their text changes, instead of having every
    // control beneath them repainted once a second. Over a centred icon they stay transparent,
    // so that the icon shows beneath their text.
    for (const auto& [label, face] : {std::pair{header::Time, header::ClockButton},
                                      std::pair{header::Temperature, header::Thermometer}}) {
        if (statusTexts == StatusTexts::Empty)
            break;
        QWidget* text = m_dialog.control(label);
        const QWidget* button = m_dialog.control(face);
        if (!text || !button)
            continue;
        QPalette palette = text->palette();
        palette.setBrush(QPalette::Window,
                         button->palette().brush(button->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                 QPalette::Button));
        text->setPalette(palette);
        text->setAutoFillBackground(true);
    }
    tickTimeOnly();
}

void ScreenHeader::startClock() {
    // The labels show whole seconds: on the computer's clock the timer wakes as each second
    // turns instead of ten times between; under virtual time it ticks every 100 ms.
    m_dialog.startTimer(
        header::ClockTimer, 100, [this] { tick(); }, HostCadence::OnTheSecond);
}

void ScreenHeader::stopClock() {
    m_dialog.killTimer(header::ClockTimer);
}

void ScreenHeader::tick() {
    // Between two seconds neither label has anything new to show.
    if (tickTimeOnly())
        m_dialog.setText(header::Temperature, "R.T.");
    if (m_follower)
        m_follower();
}

bool ScreenHeader::tickTimeOnly() {
    // The label shows whole seconds: between two of them a tick has nothing to change.
    const std::int64_t second = m_dialog.ui().clock.nowSeconds();
    if (second == m_shownSecond)
        return false;
    m_shownSecond = second;
    const std::time_t now = static_cast<std::time_t>(second);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", local.tm_hour, local.tm_min, local.tm_sec);
    m_dialog.setText(header::Time, text);
    return true;
}

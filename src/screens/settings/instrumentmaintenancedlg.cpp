/*
 * Shows a simulated reading, the accumulated time and three coefficients, whose values stay in
 * this object's members. Setting the wavelength starts a timer that calls readAbs() at each tick,
 * and changing the wavelength stops it and empties the reading. Edit, Save and Cancel switch one
 * group of fields on and off together. Handlers that change a single field update both its member
 * and its control, because a later full write puts all members on the screen.
 */
#include "screens/settings/instrumentmaintenancedlg.h"

#include "dialogs/settings/settings.h"

#include <QComboBox>

using namespace instrmaint;

namespace {
constexpr int kCoefficientFields[] = {Pump, Temperature, Absorbance, Save, Cancel};
constexpr int kReadingPeriodMs = 500;

int fieldId(CoefficientField field) {
    switch (field) {
    case CoefficientField::Pump:
        return Pump;
    case CoefficientField::Temperature:
        return Temperature;
    case CoefficientField::Absorbance:
        return Absorbance;
    case CoefficientField::None:
        break;
    }
    // With no field to blame the focus goes to Edit, so the caller gets a usable control id in
    // every case.
    return Edit;
}
} // namespace

InstrumentMaintenanceDlg::InstrumentMaintenanceDlg(UiContext& ui)
    : Dialog(kInstrumentMaintenanceTemplate, ui) {
    bind(SetWavelength, Notify::Clicked, [this] { setWavelength(); });
    bind(ReadAbs, Notify::Clicked, [this] { readAbs(); });
    bind(Wavelength, Notify::SelChange, [this] { wavelengthChanged(); });
    bind(TimeZero, Notify::Clicked, [this] { timeZero(); });
    bind(instrmaint::Edit, Notify::Clicked, [this] { editCoefficients(); });
    bind(Save, Notify::Clicked, [this] { saveCoefficients(); });
    bind(instrmaint::Cancel, Notify::Clicked, [this] { cancelCoefficients(); });
    bind(Key, Notify::Clicked, [] {});
    bind(Admin, Notify::Clicked, [] {});
    onTimer([this](int id) {
        if (id == ReadingTimer)
            readAbs();
    });
}

InstrumentMaintenanceDlg::~InstrumentMaintenanceDlg() = default;

void InstrumentMaintenanceDlg::exchange(DataExchange& dx) {
    dx.comboIndex(Wavelength, m_wavelength);
    dx.text(Reading, m_reading);
    dx.text(AccumulatedTime, m_accumulatedTime);
    dx.text(Pump, m_coefficients.pump);
    dx.text(Temperature, m_coefficients.temperature);
    dx.text(Absorbance, m_coefficients.absorbance);
}

void InstrumentMaintenanceDlg::onInitDialog() {
    m_key = std::make_unique<BitmapButton>(*this, Key);
    m_key->assignIcon(art::KeyboardIcon, 32, 32);
    m_key->setFlatLook(BitmapButton::Look::Flat, BitmapButton::Repaint::Yes);
    m_key->setFocusWhenFlat(true, BitmapButton::Repaint::Yes);
    // The entries have to exist before the write below, which sets the combo from m_wavelength;
    // that starts at -1, no selection.
    QComboBox* wavelengths = combo(Wavelength);
    for (const char* nm : kMaintenanceWavelengths)
        wavelengths->addItem(nm);
    updateData(Exchange::Write);
}

void InstrumentMaintenanceDlg::setWavelength() {
    updateData(Exchange::Read);
    // A second click while the timer runs stops it first, so the 500 ms period starts anew.
    if (m_readingTimer)
        killTimer(ReadingTimer);
    enable(ReadAbs, true);
    startTimer(ReadingTimer, kReadingPeriodMs);
    m_readingTimer = true;
}

void InstrumentMaintenanceDlg::readAbs() {
    // The next reading is worked out from the text on display, so the control holds the state of
    // the alternation. The timer and the button both come through here, and a click therefore
    // advances the same sequence.
    m_reading = nextReading(text(Reading));
    setText(Reading, m_reading);
}

void InstrumentMaintenanceDlg::wavelengthChanged() {
    // The new selection and any typed coefficients are read first; otherwise the write at the end
    // would put the old values back over them.
    updateData(Exchange::Read);
    enable(ReadAbs, false);
    killTimer(ReadingTimer);
    m_reading.clear();
    updateData(Exchange::Write);
}

void InstrumentMaintenanceDlg::timeZero() {
    if (messageBox("Sure to clear the time?", Buttons::YesNo) != IDYES)
        return;
    // cancelCoefficients() writes all members without reading first, so the member has to change
    // along with the control or the old time would return.
    m_accumulatedTime = kAccumulatedTimeCleared;
    setText(AccumulatedTime, m_accumulatedTime);
}

void InstrumentMaintenanceDlg::editCoefficients() {
    for (int id : kCoefficientFields)
        enable(id, true);
}

void InstrumentMaintenanceDlg::saveCoefficients() {
    // An unreadable field or a refused value leaves the fields enabled, so the operator can
    // correct the entry and save again.
    if (!updateData(Exchange::Read))
        return;
    if (const CoefficientRefusal refusal = coefficientRefusal(m_coefficients); !refusal.message.empty()) {
        messageBox(refusal.message);
        setFocusTo(fieldId(refusal.field));
        return;
    }
    endCoefficientEditing();
}

void InstrumentMaintenanceDlg::cancelCoefficients() {
    m_coefficients = Coefficients{};
    endCoefficientEditing();
    updateData(Exchange::Write);
}

void InstrumentMaintenanceDlg::endCoefficientEditing() {
    for (int id : kCoefficientFields)
        enable(id, false);
    // Save and Cancel have just been disabled, so the focus moves to a button that still works.
    setFocusTo(instrmaint::Edit);
}

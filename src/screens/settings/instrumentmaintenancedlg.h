#pragma once
#include "platform/dialog.h"
#include "domain/settings/maintenance.h"
#include "screens/widgets/bitmapbutton.h"

#include <memory>
#include <string>

// Instrument maintenance: a reading at a chosen wavelength that alternates every 500 ms
// once "Set wavelength" has started it, the lamp's accumulated time with "Time zero", and
// the three correction coefficients, checked on Save and kept only while it is open.
class InstrumentMaintenanceDlg : public Dialog {
    Q_OBJECT
public:
    explicit InstrumentMaintenanceDlg(UiContext& ui);
    ~InstrumentMaintenanceDlg() override;

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;

private:
    void setWavelength();
    void readAbs();
    void wavelengthChanged();
    void timeZero();
    void editCoefficients();
    void saveCoefficients();
    void cancelCoefficients();
    void endCoefficientEditing();

    int m_wavelength = -1;
    std::string m_reading;
    std::string m_accumulatedTime = kAccumulatedTime;
    Coefficients m_coefficients;
    bool m_readingTimer = false;
    std::unique_ptr<BitmapButton> m_key;
};

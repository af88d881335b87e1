#pragma once
#include "platform/dialog.h"
#include "domain/settings/maintenance.h"
#include "domain/settings/systemsettingrules.h"
#include "screens/widgets/screenheader.h"

// The System Setting screen: the general settings (edited between Edit and Save or Cancel;
// Save keeps the hospital name, the printer and "Print In Series" in settings), the
// program's clock, the three value lists of settings, and the two maintenance panels.
// Every opening starts from the fixed general values, or, when data are kept, from those of
// the last Save. The header's return button closes it.
class SystemSettingDlg : public Dialog {
    Q_OBJECT
public:
    // data: the kept data that the data maintenance panel works on; keptGeneral: the general
    // values that each opening starts from and Save updates. Both null when nothing is kept:
    // then every opening starts from the fixed values.
    SystemSettingDlg(UiContext& ui, SystemSettings& settings, DataMaintenance* data = nullptr,
                     GeneralSettings* keptGeneral = nullptr);
    ~SystemSettingDlg() override;

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;

private:
    void editGeneral();
    void saveGeneral();
    void cancelGeneral();
    void endGeneralEditing();
    void printerChanged();
    void astmChanged();
    void showServiceControls();

    void editTime();
    void saveTime();
    void endTimeEditing();
    void showCurrentTime();

    ValueParameter parameter() const;
    ValueList& currentList();
    void parameterChanged();
    void fillValues();
    void valueSelectionChanged();
    void runItemValue(ValueAction action);
    void deleteValueRow();

    // While the time is not being edited, the picker shows the clock's second.
    void showClockOnPicker();

    SystemSettings& m_settings;
    DataMaintenance* m_data = nullptr;
    GeneralSettings* m_keptGeneral = nullptr;
    ScreenHeader m_header;
    GeneralSettings m_general;
    int m_parameter = 0;
    // The second the picker shows while it follows the clock.
    std::int64_t m_pickerSecond = -1;
};

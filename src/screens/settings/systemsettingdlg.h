#pragma once
#include "platform/dialog.h"
#include "domain/settings/maintenance.h"
#include "domain/settings/systemsettingrules.h"
#include "screens/widgets/screenheader.h"

// The System Setting screen: the general settings (edited between Edit and Save or Cancel;
// Save keeps the hospital name, the printer and "Print In Series" in settings), the
// program's clock, the three value lists of settings, and the two maintenance panels.
// Every opening starts from the fixed general values. The header's return button closes it.
class SystemSettingDlg : public Dialog {
    Q_OBJECT
public:
    // data: the kept data that the data maintenance panel works on; null when nothing is kept.
    SystemSettingDlg(UiContext& ui, SystemSettings& settings, DataMaintenance* data = nullptr);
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

    void clockTick();

    SystemSettings& m_settings;
    DataMaintenance* m_data = nullptr;
    ScreenHeader m_header;
    GeneralSettings m_general;
    int m_parameter = 0;
    // The second the picker shows while it follows the clock.
    std::int64_t m_pickerSecond = -1;
};

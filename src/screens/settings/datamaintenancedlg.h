#pragma once
#include "domain/settings/maintenance.h"
#include "platform/dialog.h"

#include <cstdint>
#include <string>

// Data maintenance: backup, import, deleting old records and transmission to a host, each
// with its confirmations, status texts and messages. With kept data, backup, import and
// deletion work on them, a success message follows only a success and a failure gets a
// message that says what failed; without, nothing is read, written or deleted. Nothing is
// ever sent. The caption's close box closes it, also during a transmission.
class DataMaintenanceDlg : public Dialog {
    Q_OBJECT
public:
    // data: the kept data; null when the program keeps none.
    explicit DataMaintenanceDlg(UiContext& ui, DataMaintenance* data = nullptr);
    ~DataMaintenanceDlg() override;

protected:
    void onInitDialog() override;
    void exchange(DataExchange& dx) override;

private:
    void optionChosen();
    void start();
    void backup();
    void import();
    void deleteRecords();
    void transmission();
    void showStatus(const std::string& text);

    // Shows the success message when failure is empty, otherwise "<failed>: <failure>!";
    // true on success.
    bool report(const std::string& failure, const char* success, const char* failed);

    DataMaintenance* m_data = nullptr;
    int m_option = -1;
    std::string m_status;
    std::string m_count;
    std::int64_t m_date = 0;
};

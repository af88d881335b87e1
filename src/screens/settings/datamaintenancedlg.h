#pragma once
#include "platform/dialog.h"
#include "domain/settings/maintenance.h"

#include <cstdint>
#include <string>

// Data maintenance: backup, import, deleting old records and transmission to a host, each
// with its confirmations, status texts and messages. Nothing is read, written, deleted or
// sent. The caption's close box closes it, also during a transmission.
class DataMaintenanceDlg : public Dialog {
    Q_OBJECT
public:
    explicit DataMaintenanceDlg(UiContext& ui);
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

    int m_option = -1;
    std::string m_status;
    std::string m_count;
    std::int64_t m_date = 0;
};
